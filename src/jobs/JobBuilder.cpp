/*
 * Turns one list item, a format code, the pending settings and a probe of the source into the
 * engine's output and input options. BuildJob reads the format's profile section and its settings
 * section through Sections, where values still queued in TJobSettings::Pending win over the
 * settings file. It then takes one of two paths. Sound-only output returns early after the sound
 * steps. Video output passes through encoder, bit rate, frame rate, container, target size, crop
 * and zoom before the shared sound steps. The number checks (IsInteger, IsNumber, ToInteger,
 * ToReal) throw EConversionError for text that is no number, so a bad stored value stops the whole
 * build.
 */
#include "jobs/JobBuilder.h"

#include "core/EncoderTables.h"
#include "core/FormatCatalog.h"
#include "core/GlobalUnit.h"
#include "core/ProfileStore.h"
#include "engine/TAVProbe.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

namespace {

// The word a settings or profile value holds when the output should keep the source's own value.
const QString kAsSource = QStringLiteral("as source");

// Settings values are matched exactly and case-sensitively; profile fallbacks use
// IsAsSourceAnyCase instead.
bool IsAsSource(const QString &v)
{
    return v == kAsSource;
}

bool IsAsSourceAnyCase(const QString &v)
{
    return v.compare(kAsSource, Qt::CaseInsensitive) == 0;
}

// StrToFloat: the value or a conversion error.
long double ToReal(const QString &text)
{
    // Checking first turns text that is no number into an error instead of a silent zero.
    if (!IsNumber(text))
        throw EConversionError(
            QCoreApplication::translate("JobBuilder", "'%1' is not a valid floating point value").arg(text));
    // Trimmed because IsNumber accepts surrounding white space.
    return text.trimmed().toDouble(); // always a point, whatever the locale
}

QString Num(int64_t v)
{
    return QString::number(v);
}

// The reads of one BuildJob: P is the format's profile section, S its settings section
// (with the values not stored yet over it).
struct Sections
{
    // P is read directly from the profile file; s() goes through JobSettingValue, so a value
    // queued but not yet saved wins over the stored one.
    IniFile P;
    QString section;
    int code;
    const TJobSettings &settings;

    Sections(int formatCode, const TJobSettings &pending)
        : P(FormatProfile(formatCode))
        , section(FormatSection(formatCode))
        , code(formatCode)
        , settings(pending)
    {}
    QString p(const char *key, const char *def) const { return P.readString(section, key, def); }
    QString s(const char *key, const char *def) const { return JobSettingValue(code, key, def, settings); }
};

// The source rule: the source's value when it lies in the profile's range, else the
// profile's fallback (nothing for "as source").
std::optional<int32_t> SourceRule(int code, const Sections &ini, const TAVProbe &probe, TRangeKind kind)
{
    // -1 stands for a source with no stream of the needed kind.
    double value = -1;
    if (kind == TRangeKind::VideoBitRate) {
        if (probe.FirstVideoStreamIndex() >= 0)
            value = double(probe.FirstVideoStreamInfo().BitRate);
    } else if (probe.FirstAudioStreamIndex() >= 0) {
        const TAudioStreamInfo a = probe.FirstAudioStreamInfo();
        // Sample rates are compared in Hz; bit rates go to IsInProfileRange in bits per second,
        // which divides them by 1000.
        value = kind == TRangeKind::AudioSampleRate ? a.SampleRate : double(a.BitRate);
    }
    // The source value is truncated to an integer only after it passes the range check.
    if (IsInProfileRange(code, kind, value))
        return int32_t(value);

    switch (kind) {
    case TRangeKind::AudioSampleRate: {
        const QString f = ini.p("paraSampleRate", "44100");
        if (IsAsSourceAnyCase(f))
            return std::nullopt;
        // ToInteger throws for a fallback that is no integer; a zero or negative fallback gives
        // nothing.
        const int32_t v = ToInteger(f);
        return v > 0 ? std::optional<int32_t>(v) : std::nullopt;
    }
    case TRangeKind::VideoBitRate: {
        const QString f = ini.p("paraVideoBitRate", "256");
        if (IsAsSourceAnyCase(f))
            return std::nullopt;
        // The profile stores kbit/s. The product is computed in 64 bits and clamped, so "3000000"
        // gives 2147483647, not an overflowed value.
        const int64_t v = int64_t(ToInteger(f)) * 1000;
        return v > 0 ? std::optional<int32_t>(int32_t(std::min<int64_t>(v, std::numeric_limits<int32_t>::max())))
                     : std::nullopt;
    }
    case TRangeKind::AudioBitRate: {
        const QString f = ini.p("paraAudioBitRate", "128");
        // Only the audio bit rate fallback accepts an empty value as "nothing"; it is also read as
        // a real, so "96.5" gives 96500.
        if (IsAsSourceAnyCase(f) || f.trimmed().isEmpty())
            return std::nullopt;
        const int64_t v = int64_t(ToReal(f) * 1000);
        return v > 0 ? std::optional<int32_t>(int32_t(std::min<int64_t>(v, std::numeric_limits<int32_t>::max())))
                     : std::nullopt;
    }
    }
    return std::nullopt;
}

// positiveOnly is set for sound-only output, where 0 or a negative count is ignored; "as source"
// or a non-integer leaves ChannelCount as it was.
void SetChannels(const Sections &ini, TOutputOptions &out, bool positiveOnly)
{
    const QString v = ini.s("paraChannel", "2");
    if (!IsAsSource(v) && IsInteger(v) && (!positiveOnly || ToInteger(v) > 0))
        out.ChannelCount = ToInteger(v);
}

void SetSampleRate(int code, const Sections &ini, const TAVProbe &probe, TOutputOptions &out)
{
    const QString v = ini.s("paraSampleRate", "44100");
    // A zero or negative integer leaves the rate untouched without asking SourceRule; only "as
    // source" or text that is no integer falls back to the source rule.
    if (!IsAsSource(v) && IsInteger(v)) {
        if (ToInteger(v) > 0)
            out.SampleRateHz = ToInteger(v);
    } else if (const auto rate = SourceRule(code, ini, probe, TRangeKind::AudioSampleRate)) {
        out.SampleRateHz = *rate;
    }
}

void SetAudioBitRate(int code, const Sections &ini, const TAVProbe &probe, TOutputOptions &out)
{
    const QString v = ini.s("paraAudioBitRate", "128");
    // Reals are allowed here: "128" gives 128000 bit/s and "64.5" gives 64500, clamped to the
    // int32 range.
    if (!IsAsSource(v) && (IsNumber(v) || IsInteger(v))) {
        const long double x = ToReal(v) * 1000;
        if (x > 0)
            out.AudioBitsPerSec = int32_t(std::min<long double>(x, std::numeric_limits<int32_t>::max()));
    } else if (const auto rate = SourceRule(code, ini, probe, TRangeKind::AudioBitRate)) {
        out.AudioBitsPerSec = *rate;
    }
}

// Channels, sample rate and bit rate; a copied sound keeps its own.
void SetSoundFormat(int code, const Sections &ini, const TAVProbe &probe, TOutputOptions &out, bool positiveChannels)
{
    // Copy passes the sound through, so channels, rate and bit rate are left unset.
    if (IsCopyEncoder(out.AudioCodecName))
        return;
    SetChannels(ini, out, positiveChannels);
    SetSampleRate(code, ini, probe, out);
    SetAudioBitRate(code, ini, probe, out);
}

void SetVolume(const Sections &ini, TOutputOptions &out)
{
    // A missing key means the volume as it is. (Read as "3", a missing key turned every
    // conversion nearly silent.)
    const QString v = ini.s("paraVolume", "256");
    // Any value other than "256" must be an integer, or ToInteger throws and stops the build.
    if (v != QLatin1String("256"))
        out.VolumeLevel = ToInteger(v);
}

// The letterbox and centre arithmetic over target W × H and source Ws × Hs.
struct Frame
{
    // W × H is the target size and Ws × Hs the source size; T, B, L and R are the pads in pixels.
    int W, H, Ws, Hs;
    double rW, rH; // stored as 64-bit reals
    int T = 0, B = 0, L = 0, R = 0;

    Frame(int w, int h, int ws, int hs)
        : W(w)
        , H(h)
        , Ws(ws)
        , Hs(hs)
    {
        // A zero target side would divide by zero in the ratios, so it is refused with the
        // engine's usual error text.
        if (W == 0 || H == 0)
            throw EConversionError(QCoreApplication::translate("JobBuilder", "Division by zero"));
        // Source-to-target ratios: a 640x360 source into 320x240 gives rW = 2 and rH = 1.5.
        rW = double(static_cast<long double>(Ws) / W);
        rH = double(static_cast<long double>(Hs) / H);
    }
    // The quotients divide an integer by the stored ratio in extended precision.
    int VPad(double r) const
    {
        // The source height scaled by r, e.g. 360 / 2 = 180.
        const int64_t shrunk = int64_t(static_cast<long double>(Hs) / static_cast<long double>(r));
        // Half the space left over, rounded down to an even number: (240 − 180) / 4 * 2 = 30 for
        // both top and bottom.
        return int((H - 2 * (shrunk / 2)) / 4 * 2);
    }
    int HPad(double r) const
    {
        const int64_t shrunk = int64_t(static_cast<long double>(Ws) / static_cast<long double>(r));
        return int((W - 2 * (shrunk / 2)) / 4 * 2);
    }
};

QString Letterbox(const TlvFilesRecord &item, int W, int H, int Ws, int Hs, TOutputOptions &out)
{
    Frame f(W, H, Ws, Hs);
    auto vertical = [&] {
        f.T = f.B = f.VPad(f.rW);
        f.L = f.R = 0;
    };
    auto horizontal = [&] {
        f.L = f.R = f.HPad(f.rH);
        f.T = f.B = 0;
    };
    // The four size cases overlap when a side is equal, and later blocks overwrite earlier ones.
    // The equal-size case at the end clears all padding.
    if (W <= Ws && H >= Hs)
        vertical();
    if (W >= Ws && H <= Hs)
        horizontal();
    if (W >= Ws && H >= Hs) {
        if (f.rW > f.rH) {
            vertical();
        } else if (f.rW < f.rH) {
            horizontal();
        } else {
            f.T = f.B = f.VPad(f.rW);
            f.L = f.R = f.HPad(f.rH);
        }
    }
    if (W <= Ws && H <= Hs) {
        // Traced case: 640x360 into 320x240 has rW 2 > rH 1.5, so the picture becomes 320x180 with
        // 30 rows above and below.
        if (f.rW > f.rH)
            vertical();
        else
            horizontal(); // rW < rH, and rW = rH alike
    }
    if (W == Ws && H == Hs)
        f.T = f.B = f.L = f.R = 0;

    const int Wi = W - f.L - f.R, Hi = H - f.T - f.B;
    // The aspect is that of the picture inside the pads, e.g. "320:180".
    out.AspectText = Num(Wi) + QLatin1Char(':') + Num(Hi);
    const QString pad = QStringLiteral("pad=%1:%2:%3:%4").arg(W).arg(H).arg(f.L).arg(f.T);
    // With a crop, the crop and scale to the inner size come before the pad in one filter string,
    // and FrameSizeText is not set.
    if (item.CropTop > 0 || item.CropLeft > 0 || item.CropBottom > 0 || item.CropRight > 0)
        return QStringLiteral("crop=%1:%2:%3:%4,scale=%5:%6,")
                   .arg(item.CropLeft)
                   .arg(item.CropTop)
                   .arg(Ws - item.CropLeft - item.CropRight)
                   .arg(Hs - item.CropTop - item.CropBottom)
                   .arg(Wi)
                   .arg(Hi) +
               pad;
    // Without a crop the engine scales to the inner size itself, and only the pad is returned as a
    // filter.
    out.FrameSizeText = Num(Wi) + QLatin1Char('x') + Num(Hi);
    return pad;
}

QString Centre(int W, int H, int Ws, int Hs, TOutputOptions &out)
{
    Frame f(W, H, Ws, Hs);
    QString filter;
    // Every arrangement sets the encoded frame size, an aspect of the full target W:H, and a black
    // pad filter placed around the source with the given offset.
    auto set = [&](int w, int h, int pw, int ph, int px, int py) {
        out.FrameSizeText = Num(w) + QLatin1Char('x') + Num(h);
        out.AspectText = Num(W) + QLatin1Char(':') + Num(H);
        filter = QStringLiteral("pad=%1:%2:%3:%4:black").arg(pw).arg(ph).arg(px).arg(py);
    };
    auto tall = [&] {
        f.T = f.B = f.VPad(f.rW);
        set(W, H - 2 * f.R, Ws, Hs + f.T + f.B, 0, f.T);
    };
    auto wide = [&] {
        f.L = f.R = f.HPad(f.rH);
        set(W - f.L - f.R, H, Ws + f.L + f.R, Hs, f.L, 0);
    };
    auto both = [&] {
        f.T = f.B = f.VPad(f.rW);
        f.L = f.R = f.HPad(f.rH);
        set(W - f.L - f.R, H - 2 * f.R, Ws + f.L + f.R, Hs + f.T + f.B, f.L, f.T);
    };
    // As in Letterbox, the size cases overlap on equal sides and the last matching block wins.
    if (W <= Ws && H >= Hs)
        tall();
    if (W >= Ws && H <= Hs)
        wide();
    if (W >= Ws && H >= Hs)
        f.rW > f.rH ? tall() : f.rW < f.rH ? wide() : both();
    if (W <= Ws && H <= Hs) {
        if (f.rW > f.rH) {
            f.T = f.VPad(f.rW); // B stays as it was
            set(W, H - 2 * f.R, W, H, 0, f.T);
        } else {
            f.rW < f.rH ? wide() : both();
        }
    }
    // A source already at the target size keeps the target's frame size and aspect.
    if (W == Ws && H == Hs) {
        out.FrameSizeText = Num(W) + QLatin1Char('x') + Num(H);
        out.AspectText = Num(W) + QLatin1Char(':') + Num(H);
    }
    return filter;
}

void PanAndScan(const TlvFilesRecord &item, int W, int H, int Ws, int Hs, TOutputOptions &out)
{
    // Pan and scan cuts the picture toward 4:3.
    const long double k = 4.0L / 3.0L;
    // The source aspect after the item's own crop decides whether columns or rows are cut.
    const long double r = static_cast<long double>(Ws - item.CropLeft - item.CropRight) /
                          static_cast<long double>(Hs - item.CropTop - item.CropBottom);
    // These read the crop fields that step 10 of BuildJob has already set to 0 when the run left
    // them at -1, so this must run after that step.
    const int ow = Ws - out.CropLeftCols - out.CropRightCols;
    const int oh = Hs - out.CropTopRows - out.CropBottomRows;
    if (r > k) {
        const int64_t e = std::llabs(int64_t((static_cast<long double>(ow) / oh - k) * ow) / 2);
        // The item's own left crop is added, and the total is rounded down to an even count; left
        // and right get the same value.
        const int64_t left = (e + item.CropLeft) / 2 * 2;
        out.CropLeftCols = out.CropRightCols = int32_t(left);
    } else if (r < k) {
        const int64_t e = std::llabs(int64_t((static_cast<long double>(oh) / ow - k) * oh) / 2);
        const int64_t top = (e + item.CropTop) / 2 * 2;
        out.CropTopRows = out.CropBottomRows = int32_t(top);
    }
    // The frame size and aspect are the target's, whatever was cut.
    out.FrameSizeText = Num(W) + QLatin1Char('x') + Num(H);
    out.AspectText = Num(W) + QLatin1Char(':') + Num(H);
}

} // namespace

int32_t ToInteger(const QString &text)
{
    // Refuses text that is no integer, or one outside the int range, with a translated error
    // before converting.
    if (!IsInteger(text))
        throw EConversionError(
            QCoreApplication::translate("JobBuilder", "'%1' is not a valid integer value").arg(text));
    return text.trimmed().toInt();
}

QString JobSettingValue(int formatCode, const QString &key, const QString &defaultValue, const TJobSettings &settings)
{
    const QString section = FormatSection(formatCode);
    // Searched from the newest pending value back, so the last value queued for a section and key
    // wins. Section and key match in any case.
    for (auto v = settings.Pending.rbegin(); v != settings.Pending.rend(); ++v)
        if (v->Section.compare(section, Qt::CaseInsensitive) == 0 && v->Key.compare(key, Qt::CaseInsensitive) == 0)
            return IniFile::ReadBack(v->Value);
    // Nothing pending: the settings file, or defaultValue when the key is missing.
    return IniFile(GlobalObject->SettingsFile()).readString(section, key, defaultValue);
}

bool IsInteger(const QString &text)
{
    // Leading spaces are allowed but trailing ones are not, and neither are tabs.
    static const QRegularExpression re(QStringLiteral("^ *[+-]?[0-9]+$"));
    if (!re.match(text).hasMatch())
        return false;
    bool ok = false;
    // toInt rejects digit strings beyond the int range, so "99999999999" matches the pattern but
    // is no integer.
    text.trimmed().toInt(&ok);
    return ok;
}

bool IsNumber(const QString &text)
{
    // Accepts white space on both sides, forms like "5." and ".5", and an exponent.
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?\\s*$"));
    return re.match(text).hasMatch();
}

bool IsInProfileRange(int formatCode, TRangeKind kind, double value)
{
    const char *key = kind == TRangeKind::AudioSampleRate ? "SampleRate"
                      : kind == TRangeKind::AudioBitRate  ? "AudioBitRate"
                                                          : "VideoBitRate";
    QString L = FormatProfile(formatCode).readString(FormatSection(formatCode), key, "null");
    // A list that parses as choices loses its constant-quality entries, which are no bit rates,
    // before the bounds are taken.
    if (const auto entries = ParseChoiceList(L)) {
        // Constant-quality entries stand beside the bit rates, outside their range.
        QStringList rates = *entries;
        rates.removeIf(IsQualityEntry);
        if (rates.size() != entries->size())
            L = rates.join(QLatin1Char(','));
    }
    const qsizetype c1 = L.indexOf(QLatin1Char(','));
    const qsizetype cN = L.lastIndexOf(QLatin1Char(','));
    // A list with no comma has no range, so no source value is ever in it.
    if (c1 < 1) // no comma, or a comma first
        return false;
    const QString first = L.left(c1);
    QString low = first;
    const QString afterFirst = L.mid(c1 + 1);
    // A leading "as source" entry is skipped, and the low bound becomes the next entry.
    if (!afterFirst.isEmpty() && IsAsSourceAnyCase(first)) {
        const qsizetype next = afterFirst.indexOf(QLatin1Char(','));
        low = next < 0 ? afterFirst : afterFirst.left(next);
    }
    // The high bound is the last entry. For "as source,32,64,128" the range is 32 to 128, so a
    // source audio bit rate of 96000 (96 after the division below) lies in it.
    const QString high = cN > c1 ? L.mid(cN + 1) : low;
    long double v = value;
    if (kind != TRangeKind::AudioSampleRate)
        v /= 1000;
    // ToReal throws when a bound is no number.
    return ToReal(low) <= v && v <= ToReal(high);
}

void BuildJob(const TlvFilesRecord &item, int code, TOutputOptions &out, const TAVProbe &probe, TInputOptions &in,
              const TJobSettings &settings)
{
    const Sections ini(code, settings);

    // 1. Disc targets.
    const QString format = ini.p("Format", "null");
    // Lower case for the comparisons; the video container below stores the profile's own spelling,
    // the sound-only one this lower-case text.
    const QString fmt = format.toLower();
    const QString size = ini.s("paraVideoSize", "null");
    struct Disc
    {
        const char *name;
        int kind, norm;
        const char *wide; // the size that makes the picture 16:9
    };
    static const Disc discs[] = {{"ntsc-dvd", 3, 2, "720x480"}, {"pal-dvd", 3, 1, "720x576"},
                                 {"ntsc-vcd", 1, 2, nullptr},   {"pal-vcd", 1, 1, nullptr},
                                 {"ntsc-svcd", 2, 2, nullptr},  {"pal-svcd", 2, 1, nullptr}};
    // A matching disc name sets the target kind and norm. Only the DVD entries name a wide size,
    // so the VCD and SVCD outputs are always 4:3 here.
    for (const Disc &d : discs)
        if (fmt == QLatin1String(d.name)) {
            out.TargetKind = d.kind;
            out.TargetNorm = d.norm;
            out.AspectText = d.wide && size == QLatin1String(d.wide) ? QStringLiteral("16:9") : QStringLiteral("4:3");
        }

    // 2. No video encoder: sound only.
    const QString enc = ini.s("paraVideoEncoder", "");
    // A blank or missing video encoder makes the output sound only, whatever the source holds.
    if (enc.trimmed().isEmpty()) {
        // 3. Audio-only output.
        out.AudioCodecName = ini.s("paraAudioEncoder", "libfaac");
        static const QStringList audioContainers = {"amr",  "ac3", "asf", "aiff",     "au", "voc",
                                                    "flac", "flv", "avi", "matroska", "mmf"};
        // Other containers leave OutFormat as it was.
        if (audioContainers.contains(fmt))
            out.OutFormat = fmt;
        SetSoundFormat(code, ini, probe, out, true);
        SetVolume(ini, out);
        // The input is told to drop its video, and the output carries no video or subtitles.
        in.ExtraOptions = QStringLiteral("vn=1");
        out.NoVideo = true;
        out.NoSubtitles = true;
        return;
    }

    // 4. Video encoder.
    static const QStringList plainEncoders = {
        "mpeg4",    "libxvid", "mpeg1video", "msmpeg4", "msmpeg4v1", "msmpeg4v2",  "huffyuv", "dvvideo",
        "rawvideo", "h263p",   "h263",       "rv10",    "rv20",      "ljpeg",      "mjpeg",   "svq1",
        "zlib",     "wmv1",    "wmv2",       "libx265", "libsvtav1", "libvpx-vp9", "copy"};
    // An encoder name in none of these lists leaves VideoCodecName as it was.
    if (plainEncoders.contains(enc)) {
        out.VideoCodecName = enc;
    } else if (enc == QLatin1String("mpeg2video")) {
        out.VideoCodecName = enc;
        out.TargetKind = 3;
    } else if (enc == QLatin1String("libx264")) {
        out.VideoCodecName = enc;
        // The preset follows the format; any format without its own preset takes the mp4 one.
        out.EncoderPreset = fmt == QLatin1String("psp")    ? QStringLiteral("libx264-psp")
                            : fmt == QLatin1String("ipod") ? QStringLiteral("libx264-ipod")
                            : fmt == QLatin1String("ps3")  ? QStringLiteral("libx264-ps3")
                                                           : QStringLiteral("libx264-mp4");
    }

    // 5. No video in the source.
    if (probe.VideoStreamCount() <= 0) {
        // Without a source picture, all video steps are skipped; the sound steps below still run.
        out.NoVideo = true;
    } else {
        // 6. Video bit rate, or a constant-quality level.
        const QString vbr = ini.s("paraVideoBitRate", "512");
        // Copy is judged by the codec finally set, which also covers a codec name set before this
        // call.
        const bool copy = IsCopyEncoder(out.VideoCodecName);
        if (copy) {
            // A copied picture keeps its own bit rate.
        } else if (const auto level = QualityLevelOf(vbr)) {
            out.VideoQuality = *level;
        } else if (IsQualityEntry(vbr)) {
            // A quality word that is none of the known levels stops the build instead of being
            // read as a bit rate.
            throw EConversionError(
                QCoreApplication::translate("JobBuilder", "'%1' is no quality level (high, medium or small)").arg(vbr));
        } else if (!IsAsSource(vbr) && IsInteger(vbr)) {
            // An integer is kbit/s: "800" gives 800000 bit/s, clamped to the int32 range. "As
            // source" or text that is no integer falls to the source rule.
            const int64_t v = int64_t(ToInteger(vbr)) * 1000;
            if (v > 0)
                out.VideoBitsPerSec = int32_t(std::min<int64_t>(v, std::numeric_limits<int32_t>::max()));
        } else if (const auto rate = SourceRule(code, ini, probe, TRangeKind::VideoBitRate)) {
            out.VideoBitsPerSec = *rate;
        }

        // 7. Frame rate.
        const QString fr = ini.s("paraFrameRate", "29.97");
        // The rate is passed on as its text, e.g. "29.97"; copy, "as source", zero or a negative
        // value leave the engine's rate.
        if (!copy && !IsAsSource(fr) && (IsNumber(fr) || IsInteger(fr)) && ToReal(fr) > 0)
            out.FrameRateText = fr;

        // 8. Container.
        static const QStringList videoContainers = {"ipod", "3gp", "3g2",    "avi", "psp", "mov",
                                                    "vcd",  "flv", "mpegts", "vob", "asf", "dv"};
        if (videoContainers.contains(fmt))
            out.OutFormat = format;

        // 9. Target size.
        const TVideoStreamInfo source = probe.FirstVideoStreamInfo();
        const int Ws = source.Width, Hs = source.Height;
        int W = Ws, H = Hs;
        QString v = size;
        const qsizetype x = v.indexOf(QLatin1Char('x')); // p − 1
        // There must be at least one character on each side of the 'x'. "640x480" gives 640 × 480;
        // a side that is no integer, as in "640xabc", takes the source's side.
        if (!IsAsSource(v) && x >= 1 && x <= v.size() - 2) {
            const QString w = v.left(x), h = v.mid(x + 1);
            W = IsInteger(w) ? ToInteger(w) : Ws;
            H = IsInteger(h) ? ToInteger(h) : Hs;
            if (out.VideoCodecName.toLower() == QLatin1String("h263") &&
                !QStringLiteral("704x576,352x288,176x144,160x120,128x96").contains(v)) {
                // An H.263 output in a size outside the listed ones is raised to the next listed
                // one: a width of 400 becomes 704x576. Widths up to 176 are left as they are.
                if (W > 176 && W <= 352)
                    W = 352, H = 288;
                if (W > 352 && W <= 704)
                    W = 704, H = 576;
                if (W > 704)
                    W = 704, H = 576;
            }
        } else if (!IsAsSource(v)) {
            // A size with no usable 'x', such as the "null" a missing key gives, asks whether to
            // use 320x240. A set UseDefaultSize callback answers in place of the message box, and
            // "No" keeps the source size.
            const bool useDefault =
                settings.UseDefaultSize
                    ? settings.UseDefaultSize()
                    : platform::MessageBox(QCoreApplication::translate(
                                               "JobBuilder", "Error output Video Size.Use the default size 320x240?"),
                                           QCoreApplication::translate("JobBuilder", "Warning"),
                                           platform::MsgButtons::YesNo,
                                           platform::MsgIcon::Question) == platform::MsgAnswer::Yes;
            if (useDefault)
                W = 320, H = 240;
            else
                v = kAsSource;
        }
        if (IsAsSource(v))
            W = Ws, H = Hs;

        // 10. Crop fields not set by the run.
        for (int32_t *crop : {&out.CropTopRows, &out.CropBottomRows, &out.CropLeftCols, &out.CropRightCols})
            if (*crop == -1)
                *crop = 0;

        // 11. Zoom. A copied picture at the source's size has nothing to zoom; its crop
        // stays in the crop fields, where the engine refuses it with its reason.
        QString filter;
        const QString &zoom = item.ZoomMode;
        // A copied picture cannot be rescaled, so only its crop is passed on.
        if (copy && W == Ws && H == Hs) {
            if (item.CropTop > 0 || item.CropBottom > 0 || item.CropLeft > 0 || item.CropRight > 0) {
                out.CropTopRows = item.CropTop;
                out.CropBottomRows = item.CropBottom;
                out.CropLeftCols = item.CropLeft;
                out.CropRightCols = item.CropRight;
            }
        } else if (zoom == QLatin1String("full")) {
            if (item.CropTop > 0 || item.CropBottom > 0 || item.CropLeft > 0 || item.CropRight > 0) {
                out.CropTopRows = item.CropTop;
                out.CropBottomRows = item.CropBottom;
                out.CropLeftCols = item.CropLeft;
                out.CropRightCols = item.CropRight;
            }
            out.FrameSizeText = Num(W) + QLatin1Char('x') + Num(H);
            out.AspectText = Num(W) + QLatin1Char(':') + Num(H);
        } else if (zoom == QLatin1String("lbox")) {
            // Only letterbox and centre return a filter; full screen and pan and scan work through
            // the size and crop fields.
            filter = Letterbox(item, W, H, Ws, Hs, out);
        } else if (zoom == QLatin1String("pan")) {
            PanAndScan(item, W, H, Ws, Hs, out);
        } else if (zoom == QLatin1String("center")) {
            filter = Centre(W, H, Ws, Hs, out);
        }

        // 12. Filter chain.
        out.FilterChain = out.FilterChain.isEmpty() ? filter : out.FilterChain + QLatin1Char(',') + filter;
    }

    // 13. Sound of a video output.
    QString audio = ini.s("paraAudioEncoder", "");
    // The stored old name of the AMR-NB encoder is passed on as the name the engine uses.
    if (audio == QLatin1String("libamr_nb"))
        audio = QStringLiteral("libopencore_amrnb");
    out.AudioCodecName = audio;
    // A blank encoder drops the sound, and the codec name is still stored.
    if (audio.trimmed().isEmpty())
        out.NoAudio = true;
    // Volume is set before the sound format and applies even to copied sound, which SetSoundFormat
    // leaves alone.
    SetVolume(ini, out);
    SetSoundFormat(code, ini, probe, out, false);
    // All tracks only when the profile says "true", in any case.
    out.AllTracks = ini.p("paraAllTracks", "false").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
