/*
 * Turns the vintra-convert command line into a TConvertArgs, checking each value against its fixed
 * range as it is read, and then serves the batch that follows. ParseFileList and ShardOf decide
 * which files this process converts. ApplyEdits copies the parsed edits onto one conversion item
 * after the checks that need that file's duration and picture size. JobText prints a task's input
 * and output options as Name=Value lines. ParseConvertArgs must run first: ApplyEdits relies on
 * its checks (even crop values, START below END, opacity 0..255) and adds only the per-file ones.
 */
#include "ConvertArgs.h"

#include "core/FormatCatalog.h"
#include "editing/WaterMark.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

namespace {

// Trims first, so " 5" parses as 5. On failure QString::toInt leaves value at 0, so callers must
// test the result, not the value.
bool ToInt(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

// "a,b,c" → numbers; exactly n of them.
bool Numbers(const QString &text, int n, std::vector<int> &values)
{
    // An empty part fails ToInt, so "1,,2" is rejected. "10,20" gives {10,20} for n=2 and fails
    // for n=1; on failure values may hold a partial list.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != n)
        return false;
    values.clear();
    for (const QString &p : parts) {
        int v = 0;
        if (!ToInt(p, v))
            return false;
        values.push_back(v);
    }
    return true;
}

// Inclusive bounds; an empty result means in range. For example, Range("opacity", 300, 0, 255)
// gives "opacity 300 is outside 0..255".
QString Range(const char *what, int value, int low, int high)
{
    if (value >= low && value <= high)
        return QString();
    return QStringLiteral("%1 %2 is outside %3..%4").arg(QLatin1String(what)).arg(value).arg(low).arg(high);
}

} // namespace

QString ConvertUsage()
{
    return QStringLiteral(
        "Usage: vintra-convert [options] FILE...\n"
        "Converts the files in one batch with the settings of the chosen output format.\n"
        "\n"
        "  --format CODE            output format (default: the one chosen in the program); see --list-formats\n"
        "  --output-dir DIR         write into DIR for this run\n"
        "  --trim START[,LENGTH]    convert from START seconds, LENGTH seconds long\n"
        "  --crop TOP,LEFT,BOTTOM,RIGHT   cut video pixels (even numbers) from each edge\n"
        "  --brightness N           0..512, 255 unchanged\n"
        "  --contrast N             -100..100, 0 unchanged\n"
        "  --saturation N           0..512, 255 unchanged\n"
        "  --exposure N             -255..512, 0 unchanged\n"
        "  --watermark-text X,Y,OPACITY,START,END,TEXT\n"
        "  --watermark-image X,Y,OPACITY,START,END,PICTURE\n"
        "                           place at X,Y (pixels), opacity 0..255, from START to END seconds\n"
        "  --size-question yes|no   the answer when the format's frame size is unusable (default yes: 320x240)\n"
        "  --jobs N                 convert up to N files at once (default 1; 0: one per core)\n"
        "  --files-from LIST        also convert the files listed in LIST, one a line (- reads standard input)\n"
        "  --shard K/N              convert only every N-th file, starting with file K (0 to N-1), so that N\n"
        "                           processes share one list and its output folder\n"
        "  --print-job              show the conversion options of each file; convert nothing\n"
        "  --list-formats           list the output formats\n"
        "  --info FILE              show the media information of FILE\n"
        "  --version                show the program's version\n"
        "  --help                   show this text\n");
}

QString ParseConvertArgs(const QStringList &args, TConvertArgs &out)
{
    // Anything not starting with "--" is a file, including a lone "-". A repeated option
    // overwrites the earlier value, except watermarks, which accumulate.
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (!a.startsWith(QLatin1String("--"))) {
            out.files << a;
            continue;
        }
        if (a == QLatin1String("--help")) {
            out.help = true;
            continue;
        }
        if (a == QLatin1String("--version")) {
            out.version = true;
            continue;
        }
        if (a == QLatin1String("--print-job")) {
            out.printJob = true;
            continue;
        }
        if (a == QLatin1String("--list-formats")) {
            out.listFormats = true;
            continue;
        }
        // Only these options take a value; any other "--" word fails here. This is also why the
        // final else branch below can only be one of the four picture adjustments.
        static const QStringList valued = {"--format",         "--output-dir",      "--trim",          "--crop",
                                           "--brightness",     "--contrast",        "--saturation",    "--exposure",
                                           "--watermark-text", "--watermark-image", "--size-question", "--info",
                                           "--jobs",           "--files-from",      "--shard"};
        if (!valued.contains(a))
            return QStringLiteral("Unknown option %1").arg(a);
        if (i + 1 >= args.size())
            return QStringLiteral("%1 needs a value").arg(a);
        // The pre-increment consumes the value so the loop does not read it as a file. A value
        // starting with "--", as in "--output-dir --help", is taken as the value.
        const QString v = args[++i];
        std::vector<int> n;
        int number = 0;
        if (a == QLatin1String("--format")) {
            // An empty catalog text marks a code that the catalog does not know.
            if (!ToInt(v, number) || CatalogFormatText(number).isEmpty())
                return QStringLiteral("Unknown format code %1 (see --list-formats)").arg(v);
            out.format = number;
        } else if (a == QLatin1String("--output-dir")) {
            out.outputDir = v;
        } else if (a == QLatin1String("--trim")) {
            // One number is tried before two. "30" becomes (30,0), meaning to the end; "30,10"
            // becomes (30,10).
            if (Numbers(v, 1, n))
                out.trim = std::pair{n[0], 0};
            else if (Numbers(v, 2, n))
                out.trim = std::pair{n[0], n[1]};
            else
                return QStringLiteral("--trim takes START or START,LENGTH in whole seconds");
            // The n.size() test rejects only an explicit zero length: "30,0" fails, while "30"
            // still means to the end.
            if (out.trim->first < 0 || out.trim->second < 0 || (n.size() == 2 && n[1] == 0))
                return QStringLiteral("--trim needs a start of 0 or more and a length of 1 or more");
        } else if (a == QLatin1String("--crop")) {
            if (!Numbers(v, 4, n))
                return QStringLiteral("--crop takes TOP,LEFT,BOTTOM,RIGHT");
            // The c % 2 test catches odd values; negative ones are already caught by c < 0.
            for (int c : n)
                if (c < 0 || c % 2)
                    return QStringLiteral("--crop values must be even numbers of 0 or more");
            out.crop = std::array<int, 4>{n[0], n[1], n[2], n[3]};
        } else if (a == QLatin1String("--size-question")) {
            if (v != QLatin1String("yes") && v != QLatin1String("no"))
                return QStringLiteral("--size-question takes yes or no");
            out.sizeQuestionYes = v == QLatin1String("yes");
        } else if (a == QLatin1String("--info")) {
            out.infoFile = v;
        } else if (a == QLatin1String("--jobs")) {
            if (!ToInt(v, number) || number < 0)
                return QStringLiteral("--jobs takes a number of 0 or more");
            out.jobs = number;
        } else if (a == QLatin1String("--files-from")) {
            out.filesFrom = v;
        } else if (a == QLatin1String("--shard")) {
            static const QRegularExpression form(QStringLiteral("^(\\d+)/(\\d+)$"));
            const auto m = form.match(v);
            // The pattern allows digits only, so no signs. N must be at least 1 and K below N:
            // "2/3" passes, "3/3" fails.
            if (!m.hasMatch() || m.captured(2).toInt() < 1 || m.captured(1).toInt() >= m.captured(2).toInt())
                return QStringLiteral("--shard takes K/N with 0 <= K < N");
            out.shard = m.captured(1).toInt();
            out.shards = m.captured(2).toInt();
        } else if (a.startsWith(QLatin1String("--watermark-"))) {
            // X,Y,OPACITY,START,END, then the rest of the argument (a text may hold commas).
            const QStringList parts = v.split(QLatin1Char(','));
            // Only the first five fields must be numbers; the rest is rejoined.
            // "10,20,128,0,5,Hello, world" gives the payload "Hello, world". A trailing comma
            // after END gives six parts with an empty payload, which is rejected further down.
            if (parts.size() < 6 || !Numbers(parts.mid(0, 5).join(QLatin1Char(',')), 5, n))
                return QStringLiteral("%1 takes X,Y,OPACITY,START,END,%2")
                    .arg(a, a.endsWith(QLatin1String("text")) ? QStringLiteral("TEXT") : QStringLiteral("PICTURE"));
            // The kind comes from the option's suffix. The five numbers fill x, y, opacity, start
            // and end in that order.
            TConvertArgs::Watermark w{a.endsWith(QLatin1String("image")) ? TWmKind::Image : TWmKind::Text,
                                      n[0],
                                      n[1],
                                      n[2],
                                      n[3],
                                      n[4],
                                      parts.mid(5).join(QLatin1Char(','))};
            if (QString e = Range("opacity", w.opacity, 0, 255); !e.isEmpty())
                return e;
            // END must be strictly greater than START, so a zero-length watermark is rejected.
            if (w.start < 0 || w.end <= w.start)
                return QStringLiteral("A watermark's START must be 0 or more and less than its END");
            if (w.payload.isEmpty())
                return QStringLiteral("%1 needs a %2")
                    .arg(a, w.kind == TWmKind::Image ? QStringLiteral("picture file") : QStringLiteral("text"));
            // The picture is checked once at parse time, so an unreadable file stops the run
            // before any file is opened.
            if (w.kind == TWmKind::Image && !QImageReader(w.payload).canRead())
                return QStringLiteral("%1 is not a readable picture").arg(w.payload);
            out.watermarks.push_back(w);
        } else {
            // Table-driven: each row pairs an option with its range and a pointer-to-member into
            // TConvertArgs. For example, "--contrast 150" gives "contrast 150 is outside
            // -100..100".
            struct Adjustment
            {
                const char *option, *name;
                int low, high;
                std::optional<int> TConvertArgs::*field;
            };
            static const Adjustment adjustments[] = {
                {"--brightness", "brightness", 0, 512, &TConvertArgs::brightness},
                {"--contrast", "contrast", -100, 100, &TConvertArgs::contrast},
                {"--saturation", "saturation", 0, 512, &TConvertArgs::saturation},
                {"--exposure", "exposure", -255, 512, &TConvertArgs::exposure},
            };
            for (const Adjustment &adj : adjustments) {
                if (a != QLatin1String(adj.option))
                    continue;
                if (!ToInt(v, number))
                    return QStringLiteral("%1 takes a whole number").arg(a);
                if (QString e = Range(adj.name, number, adj.low, adj.high); !e.isEmpty())
                    return e;
                out.*adj.field = number;
            }
        }
    }
    // Without a file, a list, or one of --list-formats, --info, --help or --version there is
    // nothing to do. --print-job alone is not enough.
    if (out.files.isEmpty() && out.filesFrom.isEmpty() && !out.listFormats && out.infoFile.isEmpty() && !out.help &&
        !out.version)
        return QStringLiteral("No files to convert");
    return QString();
}

// Splitting on '\n' and chopping a trailing '\r' accepts both LF and CRLF lists. Lines that are
// only whitespace are skipped, but other lines keep their spaces. Each line is decoded with
// QFile's local file-name encoding.
QStringList ParseFileList(const QByteArray &text)
{
    QStringList files;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            files << QFile::decodeName(line);
    }
    return files;
}

// A strided pick, for example 7 files with shard 1 of 3 gives indices 1 and 4. shards must be at
// least 1, which ParseConvertArgs ensures; shard 0 of 1 returns every file.
QStringList ShardOf(const QStringList &files, int shard, int shards)
{
    QStringList mine;
    for (qsizetype i = shard; i < files.size(); i += shards)
        mine << files[i];
    return mine;
}

// The item is changed field by field as checks pass. An error returned midway can leave the trim
// and adjustments already set.
QString ApplyEdits(const TConvertArgs &args, TlvFilesRecord &item, QSize picture)
{
    const QString name = item.SourceFile;
    if (args.trim) {
        const auto [start, length] = *args.trim;
        // With a 60 s file, "30" (length 0) fits, "60" fails because the start is not inside the
        // file, and "30,40" fails because 70 > 60.
        if (start >= item.DurationSec || start + length > item.DurationSec)
            return QStringLiteral("--trim %1,%2 does not fit %3 (%4 s long)")
                .arg(start)
                .arg(length)
                .arg(name)
                .arg(item.DurationSec);
        // Seconds become microseconds in int64_t, so large starts do not overflow int.
        item.TrimStart = int64_t(start) * 1000000;
        item.TrimLength = int64_t(length) * 1000000;
    }
    // Only adjustments given on the command line overwrite; the rest keep the item's own values.
    if (args.brightness)
        item.Brightness = *args.brightness;
    if (args.contrast)
        item.Contrast = *args.contrast;
    if (args.saturation)
        item.Saturation = *args.saturation;
    if (args.exposure)
        item.Exposure = *args.exposure;
    if (picture.isEmpty())
        return QString(); // no picture: crop and watermarks have nothing to act on
    if (args.crop) {
        const auto [top, left, bottom, right] = *args.crop;
        // At least 16 pixels must remain each way. On a 640x480 picture, top+bottom up to 464
        // passes and 466 fails.
        if (top + bottom > picture.height() - 16 || left + right > picture.width() - 16)
            return QStringLiteral("--crop leaves less than 16x16 of the %1x%2 picture of %3")
                .arg(picture.width())
                .arg(picture.height())
                .arg(name);
        item.CropTop = top;
        item.CropLeft = left;
        item.CropBottom = bottom;
        item.CropRight = right;
    }
    for (const TConvertArgs::Watermark &w : args.watermarks) {
        if (w.x > picture.width() || w.y > picture.height())
            return QStringLiteral("A watermark at %1,%2 lies outside the %3x%4 picture of %5")
                .arg(w.x)
                .arg(w.y)
                .arg(picture.width())
                .arg(picture.height())
                .arg(name);
        // The watermark's END is checked against the whole source duration, not the trimmed
        // length.
        if (w.end > item.DurationSec)
            return QStringLiteral("A watermark ending at %1 s outlasts %2 (%3 s long)")
                .arg(w.end)
                .arg(name)
                .arg(item.DurationSec);
        // Each record is owned by a unique_ptr and moved into item.WaterMarks, keeping the
        // command-line order.
        auto rec = std::make_unique<TWmRec>();
        rec->Kind = w.kind;
        rec->StartSec = w.start;
        rec->EndSec = w.end;
        if (w.kind == TWmKind::Text) {
            // The watermark editor's defaults: its first font face, 26 points, blue,
            // on a transparent background.
            rec->Text = w.payload;
            rec->Font.Name = FirstFontFace();
            rec->Font.Size = 26;
            rec->Font.Color = platform::clBlue;
            rec->OpaqueBack = false;
            rec->BackColor = 0x008000; // clGreen
            // The text is measured in the font just chosen, so the stored box matches what will be
            // drawn.
            const QSize size = MeasureWmText(rec->Text, rec->Font);
            rec->TextWidth = size.width();
            rec->TextHeight = size.height();
            rec->TextLeft = w.x;
            rec->TextTop = w.y;
            rec->TextOpacity = w.opacity;
        } else {
            // An absolute path keeps the picture findable whatever the conversion's working
            // folder.
            rec->ImageFile = QFileInfo(w.payload).absoluteFilePath();
            // The size is read from the picture itself; canRead was already checked during
            // parsing.
            const QSize size = QImageReader(w.payload).size();
            rec->ImageWidth = size.width();
            rec->ImageHeight = size.height();
            rec->ImageLeft = w.x;
            rec->ImageTop = w.y;
            rec->ImageOpacity = w.opacity;
        }
        item.WaterMarks.push_back(std::move(rec));
    }
    return QString();
}

// Out adds its own line end, so consecutive jobs printed by PrintJobs end up separated by a blank
// line.
QString JobText(const QString &source, const TInputOptions &in, const TOutputOptions &out)
{
    QStringList lines{QStringLiteral("# ") + source};
    auto add = [&](const char *name, const QString &value) { lines << QLatin1String(name) + QLatin1Char('=') + value; };
    auto num = [](int64_t v) { return QString::number(v); };
    auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    // An unset optional prints as an empty value, for example "DurationLimit=".
    auto opt = [](const std::optional<int64_t> &v) { return v ? QString::number(*v) : QString(); };
    add("InFileName", in.InFileName);
    add("InFormat", in.InFormat);
    add("StartOffset", opt(in.StartOffset));
    // Multi-line options are folded into one '|'-joined value so each field stays on one line.
    // Blank lines and CRLF endings are dropped.
    add("ExtraOptions",
        in.ExtraOptions.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts).join('|'));
    add("OutFileName", out.OutFileName);
    add("OutFormat", out.OutFormat);
    add("AudioCodecName", out.AudioCodecName);
    add("NoAudio", flag(out.NoAudio));
    add("VolumeLevel", num(out.VolumeLevel));
    add("ChannelCount", num(out.ChannelCount));
    add("SampleRateHz", num(out.SampleRateHz));
    add("AudioBitsPerSec", num(out.AudioBitsPerSec));
    add("VideoCodecName", out.VideoCodecName);
    add("EncoderPreset", out.EncoderPreset);
    add("NoVideo", flag(out.NoVideo));
    add("FrameRateText", out.FrameRateText);
    add("FrameSizeText", out.FrameSizeText);
    add("AspectText", out.AspectText);
    add("CropTopRows", num(out.CropTopRows));
    add("CropBottomRows", num(out.CropBottomRows));
    add("CropLeftCols", num(out.CropLeftCols));
    add("CropRightCols", num(out.CropRightCols));
    add("VideoBitsPerSec", num(out.VideoBitsPerSec));
    add("FilterChain", out.FilterChain);
    add("NoSubtitles", flag(out.NoSubtitles));
    add("DurationLimit", opt(out.DurationLimit));
    add("TargetKind", num(out.TargetKind));
    add("TargetNorm", num(out.TargetNorm));
    add("HookFrames", flag(out.HookFrames));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
