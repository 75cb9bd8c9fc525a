#include "engine/EncoderTuning.h"

#include <QByteArray>
#include <cstdlib>

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace {

// Constant-quality values per level. The medium level is near each encoder's own
// default; high and small sit a visible step either side of it.
struct QualityScale
{
    const char *encoder;
    const char *option; // the constant-quality option of the encoder
    int high, medium, small;
};

constexpr QualityScale kScales[] = {
    {"libx264", "crf", 20, 23, 27},    // 0..51
    {"libx265", "crf", 24, 28, 32},    // 0..51, its 28 looks like x264's 23
    {"libsvtav1", "crf", 30, 35, 42},  // 0..63
    {"libvpx-vp9", "crf", 28, 33, 40}, // 0..63
};

// Speed presets: chosen so that a 720p clip takes at most about three times as long as
// the H.264 format (libx264 at its medium preset); see the benchmark in bench/.
struct Speed
{
    const char *encoder;
    const char *option;
    const char *value;
};

constexpr Speed kSpeeds[] = {
    {"libx265", "preset", "superfast"},
    {"libsvtav1", "preset", "10"},
    {"libvpx-vp9", "deadline", "realtime"},
};

const QualityScale *ScaleOf(const QString &encoder)
{
    for (const QualityScale &s : kScales)
        if (encoder == QLatin1String(s.encoder))
            return &s;
    return nullptr;
}

} // namespace

std::optional<int> QualityValue(const QString &encoder, TQualityLevel level)
{
    const QualityScale *scale = ScaleOf(encoder);
    if (!scale)
        return std::nullopt;
    switch (level) {
    case TQualityLevel::High:
        return scale->high;
    case TQualityLevel::Medium:
        return scale->medium;
    case TQualityLevel::Small:
        return scale->small;
    case TQualityLevel::None:
        break;
    }
    return std::nullopt;
}

QString SpeedPreset(const QString &encoder)
{
    for (const Speed &s : kSpeeds)
        if (encoder == QLatin1String(s.encoder))
            return QString::fromLatin1(s.value);
    return QString();
}

void ApplyEncoderTuning(const AVCodec *codec, TQualityLevel level, AVCodecContext *enc, AVDictionary **options)
{
    const QString name = QString::fromUtf8(codec->name);
    for (const Speed &s : kSpeeds)
        if (name == QLatin1String(s.encoder))
            av_dict_set(options, s.option, s.value, AV_DICT_DONT_OVERWRITE);
    if (name == QLatin1String("libvpx-vp9")) {
        // Real-time mode at its fastest speed that still keeps detail, rows in parallel.
        av_dict_set(options, "cpu-used", "8", AV_DICT_DONT_OVERWRITE);
        av_dict_set(options, "row-mt", "1", AV_DICT_DONT_OVERWRITE);
    }
    if (name == QLatin1String("libx265"))
        av_dict_set(options, "x265-params", "log-level=error", AV_DICT_DONT_OVERWRITE);

    const std::optional<int> value = QualityValue(name, level);
    if (!value)
        return;
    // A bit rate would turn these encoders back to average-bit-rate mode.
    enc->bit_rate = 0;
    av_dict_set_int(options, ScaleOf(name)->option, *value, 0);
}

AVPixelFormat PlayablePixelFormat(const AVCodec *codec, AVPixelFormat chosen)
{
    const QByteArray name(codec->name);
    if (name != "libx265" && name != "libvpx-vp9" && name != "libsvtav1")
        return chosen;
    if (chosen == AV_PIX_FMT_YUV420P || chosen == AV_PIX_FMT_YUV420P10LE)
        return chosen;
    const AVPixFmtDescriptor *d = av_pix_fmt_desc_get(chosen);
    const bool deep = d && d->comp[0].depth > 8;
    return deep && name != "libvpx-vp9" ? AV_PIX_FMT_YUV420P10LE : AV_PIX_FMT_YUV420P;
}

void QuietEncoderLogs()
{
    setenv("SVT_LOG", "1", 0); // 1: errors only
}

void TagForPlayers(AVCodecParameters *par, const AVOutputFormat *container)
{
    const QByteArray muxer(container->name);
    if (par->codec_id == AV_CODEC_ID_HEVC && (muxer == "mp4" || muxer == "mov" || muxer == "ipod"))
        par->codec_tag = MKTAG('h', 'v', 'c', '1');
}
