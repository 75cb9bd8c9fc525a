/*
 * Makes test media on demand with the ffmpeg program and reads facts about files back with ffprobe
 * and ffmpeg, each program started through launcher::Run. Fixture is the entry point. It looks for
 * the named file in a shared directory, and when the file is absent it takes a file lock and has
 * Make write the file under a temporary name, which is renamed into place only on success. Make
 * maps a name to ffmpeg arguments: fixed names first, then the table in AwkwardRecipes (which
 * AwkwardSources also reads), then name patterns, then files written byte by byte. The other
 * functions run ffprobe or ffmpeg and parse their JSON, CSV or raw output.
 */
#include "Media.h"

#include "Launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace media {

namespace {

// The directory is $VINTRA_FIXTURE_DIR, or a fixed folder under the system temp path when that is
// unset. It is created on every call, and the result of mkpath is not checked.
QString FixtureDir()
{
    QString dir = qEnvironmentVariable("VINTRA_FIXTURE_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/vintra-fixtures");
    QDir().mkpath(dir);
    return dir;
}

// Through the launcher, so that starting the program is safe in a test whose threads run.
bool Run(const QString &program, const QStringList &args, QByteArray *output)
{
    // Uses the launcher's default timeout and environment and keeps only standard output. The
    // output is stored even when the program fails; success means it ended in time with exit
    // status 0.
    const launcher::Result r = launcher::Run(program, args);
    if (output)
        *output = r.out;
    return r.finished && r.exitCode == 0;
}

// 3 s at 25 fps is 75 pictures.
const QString kTestsrc = QStringLiteral("testsrc2=size=320x240:rate=25:duration=3");

// The awkward sources: what each is and the ffmpeg arguments that make it (before the
// output name). Sound whose time stamps jitter by up to ±6 ms is what WebM files from
// the web carry (they store milliseconds, and their Vorbis and Opus packets overlap).
struct AwkwardRecipe
{
    AwkwardSource source;
    // The ffmpeg arguments without the output name, which Make appends.
    QStringList args;
};

const QString kPicture2s = QStringLiteral("testsrc2=size=320x240:rate=25:duration=2");
const QString kTone2s = QStringLiteral("sine=frequency=440:sample_rate=44100:duration=2");
// Each sample's time is its index N over the sample rate plus 0.012 × (random − 0.5) seconds, an
// offset in [−6 ms, +6 ms), divided by TB to get time-base units. For example, N = 44100 at 44100
// Hz lands at 1 s ± 6 ms.
const QString kJitter = QStringLiteral("asetpts='N/SR/TB+0.012*(random(0)-0.5)/TB'");

const std::vector<AwkwardRecipe> &AwkwardRecipes()
{
    // Built once on first use; its order is the order AwkwardSources reports. For sound-late.mkv
    // the seconds field is 0.3 s of offset plus 2 s of tone, 2.3.
    static const std::vector<AwkwardRecipe> recipes = {
        {{"web-vorbis.webm", "WebM, VP8 + Vorbis with jittering time stamps", 2.0, true},
         {"-f",  "lavfi", "-i",   kPicture2s, "-f",        "lavfi",    "-i",   kTone2s, "-ac",  "2",
          "-af", kJitter, "-c:v", "libvpx",   "-deadline", "realtime", "-b:v", "300k",  "-c:a", "libvorbis"}},
        {{"web-opus.webm", "WebM, VP8 + Opus (48 kHz, starts before 0) with jittering time stamps", 2.0, true},
         {"-f",   "lavfi",  "-i",        kPicture2s,
          "-f",   "lavfi",  "-i",        "sine=frequency=440:sample_rate=48000:duration=2",
          "-ac",  "2",      "-af",       kJitter,
          "-c:v", "libvpx", "-deadline", "realtime",
          "-b:v", "300k",   "-c:a",      "libopus"}},
        {{"sound-late.mkv", "Matroska whose sound starts 0.3 s after the picture", 2.3, true},
         {"-f", "lavfi", "-i", kPicture2s, "-itsoffset", "0.3", "-f", "lavfi", "-i", kTone2s, "-ac", "2", "-c:v",
          "libx264", "-preset", "ultrafast", "-c:a", "aac"}},
        {{"picture-late.mkv", "Matroska whose picture starts 0.3 s after the sound", 2.34, true},
         {"-itsoffset", "0.3", "-f", "lavfi", "-i", kPicture2s, "-f", "lavfi", "-i", kTone2s, "-ac", "2", "-c:v",
          "libx264", "-preset", "ultrafast", "-c:a", "aac"}},
        {{"phone.mp4", "MP4, H.264 with B-frames + AAC: edit lists, AAC priming", 2.0, true},
         {"-f", "lavfi", "-i", kPicture2s, "-f", "lavfi", "-i", kTone2s, "-ac", "2", "-c:v", "libx264", "-preset",
          "veryfast", "-bf", "2", "-c:a", "aac"}},
        {{"vfr.mp4", "MP4 with a variable frame rate (30 fps with pictures dropped at random)", 2.0, true},
         {"-f",        "lavfi",     "-i",   "testsrc2=size=320x240:rate=30:duration=2",
          "-f",        "lavfi",     "-i",   kTone2s,
          "-ac",       "2",         "-vf",  "select='not(mod(n\\,4))+lt(random(0)\\,0.5)'",
          "-fps_mode", "vfr",       "-c:v", "libx264",
          "-preset",   "ultrafast", "-c:a", "aac"}},
        {{"raw.h264", "raw H.264 stream without time stamps or sound", 2.0, false},
         {"-f", "lavfi", "-i", kPicture2s, "-c:v", "libx264", "-preset", "ultrafast", "-f", "h264"}},
        {{"surround.mkv", "Matroska with 5.1 AC-3 sound", 2.0, true},
         {"-f", "lavfi", "-i", kPicture2s, "-f", "lavfi", "-i", kTone2s, "-af",
          "pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "ac3"}},
        {{"camera-8k.avi", "AVI, Motion JPEG 176x144 at 15 fps + 8 kHz mono 8-bit PCM", 2.0, true},
         {"-f", "lavfi", "-i", "testsrc2=size=176x144:rate=15:duration=2", "-f", "lavfi", "-i",
          "sine=frequency=440:sample_rate=8000:duration=2", "-ac", "1", "-c:v", "mjpeg", "-q:v", "5", "-c:a",
          "pcm_u8"}},
        {{"one-picture.mkv", "Matroska with one picture and 2 s of sound", 2.0, true},
         {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=0.04", "-f", "lavfi", "-i", kTone2s, "-ac", "2",
          "-c:v", "mjpeg", "-c:a", "aac"}},
        {{"sound-longer.mkv", "Matroska whose sound lasts 2 s longer than its picture", 3.0, true},
         {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=1", "-f", "lavfi", "-i",
          "sine=frequency=440:sample_rate=44100:duration=3", "-ac", "2", "-c:v", "libx264", "-preset", "ultrafast",
          "-c:a", "aac"}},
    };
    return recipes;
}
const QString kSine = QStringLiteral("sine=frequency=440:sample_rate=44100:duration=3");

// Writes the named file to target and returns false for names it does not know. Exact names are
// checked before the patterns, so a fixed name always wins.
bool Make(const QString &name, const QString &target)
{
    const QString dir = QFileInfo(target).absolutePath();
    // Each call adds one ffmpeg input, numbered in the order added.
    auto lavfi = [](const QString &graph) { return QStringList{"-f", "lavfi", "-i", graph}; };
    if (name == "clip.mkv")
        return RunFFmpeg(lavfi(kTestsrc) + lavfi(kSine) +
                         QStringList{"-ac", "2", "-c:v", "ffv1", "-c:a", "pcm_s16le", target});
    if (name == "clip.mp4")
        return RunFFmpeg(lavfi(kTestsrc) + lavfi(kSine) +
                         QStringList{"-ac", "2", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                                     "-c:a", "aac", "-b:a", "128k", target});
    // geq sets the luma of picture n to 3n, so the last of the 75 pictures, n = 74, has 222 and
    // every picture's luma stays distinct below 255.
    if (name == "counter.mkv")
        return RunFFmpeg(
            lavfi("color=c=black:size=64x48:rate=25:duration=3,format=yuv420p,geq=lum='3*N':cb=128:cr=128") +
            lavfi(kSine) + QStringList{"-ac", "2", "-c:v", "ffv1", "-c:a", "pcm_s16le", target});
    // -qp 0 makes it lossless, and a GOP of 250 is longer than the 75 pictures, so only the first
    // picture is a key frame.
    if (name == "counter.mp4") // the same, as lossless H.264 with B-frames and one key frame
        return RunFFmpeg(
            lavfi("color=c=black:size=64x48:rate=25:duration=3,format=yuv420p,geq=lum='3*N':cb=128:cr=128") +
            QStringList{"-c:v", "libx264", "-qp", "0", "-bf", "3", "-g", "250", target});
    // A picture is kept when n mod 3 = 0 or n mod 7 = 2, so 0, 2, 3, 6, 9, 12, 15, 16 … survive
    // and the gaps vary. Luma 2n stays at most 178 for n = 89.
    if (name == "vfrcount.mkv") // picture n of 30 fps has luma 2n; pictures dropped unevenly
        return RunFFmpeg(lavfi("color=c=black:size=64x48:rate=30:duration=3,format=yuv420p,"
                               "geq=lum='2*N':cb=128:cr=128,"
                               "select='not(mod(n\\,3))+eq(mod(n\\,7)\\,2)'") +
                         lavfi(kSine) +
                         QStringList{"-fps_mode", "vfr", "-ac", "2", "-c:v", "ffv1", "-c:a", "pcm_s16le", target});
    // Padding 180 rows to 240 at y = 30 leaves rows 0–29 and 210–239 black.
    if (name == "letterbox.mkv") // 30 black rows above and below the picture
        return RunFFmpeg(lavfi("testsrc2=size=320x180:rate=25:duration=3,pad=320:240:0:30:black") + lavfi(kSine) +
                         QStringList{"-ac", "2", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                                     "-c:a", "aac", target});
    // The blue box is drawn after the red one, so the top-left 16×16 corner is blue. yuv444p keeps
    // full chroma resolution, so the bar edges stay sharp.
    if (name == "border.mkv")
        return RunFFmpeg(lavfi("color=c=green:size=320x240:rate=25:duration=2,format=yuv444p,"
                               "drawbox=x=0:y=0:w=16:h=240:color=red:t=fill,"
                               "drawbox=x=0:y=0:w=320:h=16:color=blue:t=fill") +
                         lavfi("sine=frequency=440:sample_rate=44100:duration=2") +
                         QStringList{"-c:v", "ffv1", "-c:a", "pcm_s16le", target});
    if (name == "tone.wav")
        return RunFFmpeg(lavfi("sine=frequency=1000:sample_rate=44100:duration=3") + QStringList{"-ac", "2", target});
    if (name == "tone.mp3")
        return RunFFmpeg(lavfi("sine=frequency=1000:sample_rate=44100:duration=3") +
                         QStringList{"-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k", target});
    // Writes a SubRip file beside the target with cues at 0.5–1.5 s and 2.0–2.8 s. It then muxes
    // it with clip.mkv, which Fixture may have to make first from inside this call.
    if (name == "subs.mkv") {
        const QString srt = dir + "/subs-source.srt";
        QFile f(srt);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write("1\n00:00:00,500 --> 00:00:01,500\nHello\n\n2\n00:00:02,000 --> 00:00:02,800\nWorld\n");
        f.close();
        // -map 0 -map 1 keeps every stream of both inputs. The streams are copied, and the
        // subtitles are written as SubRip.
        return RunFFmpeg(QStringList{"-i", Fixture("clip.mkv"), "-i", srt, "-map", "0", "-map", "1", "-c", "copy",
                                     "-c:s", "srt", target});
    }
    // The first recipe whose name equals the requested name supplies the arguments.
    for (const AwkwardRecipe &r : AwkwardRecipes())
        if (name == QLatin1String(r.source.name))
            return RunFFmpeg(r.args + QStringList{target});
    if (name == "long.mkv")
        return RunFFmpeg(lavfi("testsrc2=size=640x360:rate=25:duration=30") +
                         lavfi("sine=frequency=440:sample_rate=44100:duration=30") +
                         QStringList{"-c:v", "mpeg4", "-q:v", "4", "-c:a", "aac", target});
    // The 3.8 s tone delayed by 200 ms ends at 4.0 s, together with the picture.
    if (name == "grain.webm")
        return RunFFmpeg(lavfi("testsrc2=size=480x270:rate=30:duration=4,noise=alls=12:allf=t") +
                         lavfi("sine=frequency=440:sample_rate=44100:duration=3.8,adelay=200:all=1") +
                         QStringList{"-c:v", "libvpx", "-b:v", "600k", "-deadline", "realtime", "-cpu-used", "8",
                                     "-c:a", "libvorbis", target});
    // -itsoffset shifts the input that follows it, the tone, so 0.25 s + 1.75 s ends at 2 s. -ac 6
    // gives six channels.
    if (name == "phone51.mp4")
        return RunFFmpeg(lavfi("testsrc2=size=640x360:rate=30000/1001:duration=2") + QStringList{"-itsoffset", "0.25"} +
                         lavfi("sine=frequency=440:sample_rate=48000:duration=1.75") +
                         QStringList{"-ac", "6", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                                     "-c:a", "aac", "-b:a", "256k", target});
    // "v<W>x<H>.mkv": 1 s of testsrc2 at that size with a tone; "a<rate>k.mp3": 1 s tone
    // as MP3 at that bit rate; "s<hz>.wav": 1 s tone at that sample rate.
    static const QRegularExpression sized("^v(\\d+)x(\\d+)\\.mkv$"), mp3("^a(\\d+)k\\.mp3$"), wav("^s(\\d+)\\.wav$");
    static const QRegularExpression green(QStringLiteral("^green(\\d+)x(\\d+)\\.mkv$"));
    // The captured numbers are used as written; "green64x48.mkv" gives size=64x48.
    if (const auto m = green.match(name); m.hasMatch())
        return RunFFmpeg(
            lavfi(QStringLiteral("color=c=green:size=%1x%2:rate=25:duration=1").arg(m.captured(1), m.captured(2))) +
            lavfi("sine=frequency=440:sample_rate=44100:duration=1") +
            QStringList{"-ac", "2", "-c:v", "ffv1", "-c:a", "pcm_s16le", target});
    if (const auto m = sized.match(name); m.hasMatch())
        return RunFFmpeg(
            lavfi(QStringLiteral("testsrc2=size=%1x%2:rate=25:duration=1").arg(m.captured(1), m.captured(2))) +
            lavfi("sine=frequency=440:sample_rate=44100:duration=1") +
            QStringList{"-c:v", "ffv1", "-c:a", "pcm_s16le", target});
    // "a96k.mp3" gives a bit rate of 96k.
    if (const auto m = mp3.match(name); m.hasMatch())
        return RunFFmpeg(lavfi("sine=frequency=440:sample_rate=44100:duration=1") +
                         QStringList{"-ac", "2", "-c:a", "libmp3lame", "-b:a", m.captured(1) + "k", target});
    // "s8000.wav" gives a sample rate of 8000.
    if (const auto m = wav.match(name); m.hasMatch())
        return RunFFmpeg(lavfi(QStringLiteral("sine=frequency=440:sample_rate=%1:duration=1").arg(m.captured(1))) +
                         QStringList{target});
    // True only when the file opens and every byte is written; for empty bytes a successful open
    // is enough, since 0 == 0.
    auto writeBytes = [&](const QByteArray &bytes) {
        QFile f(target);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    // Reads another fixture, making it first if needed, and keeps the leading fraction of it,
    // rounded down. A 1000-byte clip.mp4 at 0.5 keeps 500 bytes.
    auto prefix = [&](const QString &from, double part) {
        QFile f(Fixture(from));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray all = f.readAll();
        return writeBytes(all.left(qsizetype(all.size() * part)));
    };
    if (name == "text.txt")
        return writeBytes("This is not a video.\nJust some words.\n");
    if (name == "empty.mp4")
        return writeBytes(QByteArray());
    if (name == "truncated.mp4")
        return prefix("clip.mp4", 0.5);
    if (name == "truncated.mkv")
        return prefix("clip.mkv", 0.6);
    // Fixture still returns the path for an unknown name, but no file exists there.
    return false;
}

} // namespace

bool RunFFmpeg(const QStringList &args, QByteArray *output)
{
    // -nostdin keeps ffmpeg off the terminal's input, and -y lets it overwrite an existing output.
    return Run(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-v", "error", "-y"} + args, output);
}

// Equal -g and -keyint_min, with scene-cut detection off, put key frames only at the fixed
// interval; 25 gives pictures 0, 25, 50 and 75, one per second.
bool MakeKeyFrameClip(const QString &path, int keyFrameEvery)
{
    const QString gop = QString::number(keyFrameEvery);
    return RunFFmpeg({"-f",
                      "lavfi",
                      "-i",
                      "testsrc2=s=320x240:r=25:d=4",
                      "-f",
                      "lavfi",
                      "-i",
                      "sine=d=4",
                      "-c:v",
                      "libx264",
                      "-preset",
                      "ultrafast",
                      "-g",
                      gop,
                      "-keyint_min",
                      gop,
                      "-sc_threshold",
                      "0",
                      "-c:a",
                      "aac",
                      "-shortest",
                      path});
}

// A file appears at the path only by renaming a finished temporary file, so an existing path is
// used without taking the lock.
QString Fixture(const QString &name)
{
    const QString dir = FixtureDir();
    const QString path = dir + QLatin1Char('/') + name;
    if (QFileInfo::exists(path))
        return path;
    // Tests run in parallel processes: one makes the file, the others wait for it. A
    // fixture made from another one takes the lock only once (flock does not nest).
    static thread_local int depth = 0;
    int lock = -1;
    if (depth++ == 0) {
        lock = open(QFile::encodeName(dir + "/.lock").constData(), O_CREAT | O_RDWR, 0644);
        flock(lock, LOCK_EX);
    }
    // Checked again under the lock, because another process may have made the file while this one
    // waited.
    if (!QFileInfo::exists(path)) {
        // The name's suffix is appended again so ffmpeg picks the container from it: clip.mkv is
        // made as ".making-clip.mkv.mkv".
        const QString temp = dir + "/.making-" + name;
        QFile::remove(temp);
        if (Make(name, temp + "." + QFileInfo(name).suffix()))
            QFile::rename(temp + "." + QFileInfo(name).suffix(), path);
        // Removes what a failed make or rename left behind; after a successful rename nothing is
        // left to remove.
        QFile::remove(temp + "." + QFileInfo(name).suffix());
    }
    if (--depth == 0) {
        flock(lock, LOCK_UN);
        close(lock);
    }
    return path;
}

const std::vector<AwkwardSource> &AwkwardSources()
{
    // Copies the source half of each recipe, in table order, once.
    static const std::vector<AwkwardSource> sources = [] {
        std::vector<AwkwardSource> list;
        for (const AwkwardRecipe &r : AwkwardRecipes())
            list.push_back(r.source);
        return list;
    }();
    return sources;
}

QJsonObject Probe(const QString &path)
{
    QByteArray out;
    // Empty when ffprobe fails; output that does not parse as JSON also yields an empty object.
    if (!Run(QStringLiteral("ffprobe"), {"-v", "error", "-show_format", "-show_streams", "-of", "json", path}, &out))
        return {};
    return QJsonDocument::fromJson(out).object();
}

QJsonObject StreamOf(const QJsonObject &probe, const QString &type)
{
    // Returns the first match in ffprobe's stream order.
    for (const QJsonValue &s : probe.value("streams").toArray())
        if (s.toObject().value("codec_type").toString() == type)
            return s.toObject();
    return {};
}

int CountStreams(const QJsonObject &probe, const QString &type)
{
    int n = 0;
    for (const QJsonValue &s : probe.value("streams").toArray())
        n += s.toObject().value("codec_type").toString() == type;
    return n;
}

double DurationOf(const QJsonObject &probe)
{
    // ffprobe writes the duration as a JSON string. A missing one falls back to "-1" and so gives
    // −1.
    return probe.value("format").toObject().value("duration").toString("-1").toDouble();
}

double StreamDuration(const QJsonObject &probe, const QString &type)
{
    const QJsonObject stream = StreamOf(probe, type);
    // A stream's own duration is used when ffprobe reports one.
    if (stream.contains("duration"))
        return stream.value("duration").toString().toDouble();
    // Matroska keeps stream durations as tags: "00:00:02.000000000".
    const QString tag = stream.value("tags").toObject().value("DURATION").toString();
    const QStringList hms = tag.split(':');
    if (hms.size() != 3)
        return -1;
    // "00:00:02.000000000" gives 0·3600 + 0·60 + 2.0 = 2.0; a missing tag splits into one part and
    // gives −1.
    return hms[0].toDouble() * 3600 + hms[1].toDouble() * 60 + hms[2].toDouble();
}

std::vector<Packet> Packets(const QString &path, const QString &type)
{
    std::vector<Packet> packets;
    QByteArray out;
    // "a:0" or "v:0" selects the first stream of that kind. Each CSV line holds pts, duration and
    // size without a section name.
    if (!Run(QStringLiteral("ffprobe"),
             {"-v", "error", "-select_streams", type.left(1) + ":0", "-show_entries",
              "packet=pts_time,duration_time,size", "-of", "csv=p=0", path},
             &out))
        return packets;
    for (const QByteArray &line : out.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        bool ok = false;
        const double pts = fields.value(0).toDouble(&ok);
        // Lines whose first field does not parse, such as the empty last line, are skipped; a
        // missing duration or size reads as 0.
        if (ok)
            packets.push_back(Packet{pts, fields.value(1).toDouble(), fields.value(2).toInt()});
    }
    return packets;
}

Span PacketSpan(const QString &path, const QString &type)
{
    Span span;
    // Starts from the ±1e300 sentinels, so with no packets end stays below start and isNull is
    // true. Packets at 0.0 and 1.96, each 0.04 long, give 0.0–2.0.
    for (const Packet &p : Packets(path, type)) {
        span.start = std::min(span.start, p.pts);
        span.end = std::max(span.end, p.pts + p.duration);
    }
    return span;
}

Picture Frame(const QString &path, int n)
{
    Picture pic;
    // Probed first so that the decoded bytes can be checked against the picture size.
    const QJsonObject video = StreamOf(Probe(path), "video");
    pic.width = video.value("width").toInt();
    pic.height = video.value("height").toInt();
    QByteArray out;
    // The comma inside select is escaped for the filter syntax. The output must be exactly width ×
    // height × 3 bytes (230400 for 320×240); otherwise, as when n is past the last picture, a null
    // Picture is returned.
    if (pic.width <= 0 ||
        !RunFFmpeg({"-i", path, "-vf", QStringLiteral("select=eq(n\\,%1)").arg(n), "-frames:v", "1", "-f", "rawvideo",
                    "-pix_fmt", "rgb24", "-"},
                   &out) ||
        out.size() != qsizetype(pic.width) * pic.height * 3)
        return Picture{};
    pic.rgb = out;
    return pic;
}

std::vector<int16_t> Samples(const QString &path)
{
    QByteArray out;
    if (!RunFFmpeg({"-i", path, "-vn", "-ac", "1", "-f", "s16le", "-"}, &out))
        return {};
    // Two bytes per mono sample; an odd trailing byte is dropped.
    std::vector<int16_t> samples(size_t(out.size()) / 2);
    memcpy(samples.data(), out.constData(), samples.size() * 2);
    return samples;
}

double Rms(const std::vector<int16_t> &samples)
{
    // Empty input gives 0 rather than dividing by zero. {3, −4} gives √((9 + 16) / 2) ≈ 3.54.
    if (samples.empty())
        return 0;
    double sum = 0;
    for (int16_t s : samples)
        sum += double(s) * s;
    return std::sqrt(sum / double(samples.size()));
}

} // namespace media
