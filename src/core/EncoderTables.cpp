/*
 * Maps the settings dialog's display entries to the values stored in the format file. Encoder and
 * channel entries go through fixed name tables searched in order, volume percentages through
 * arithmetic, zoom box indexes through a four-entry list, and quality entries by their prefix.
 * Each mapping gives an empty optional for an entry it does not know, so callers can tell that
 * case from a stored value.
 */
#include "core/EncoderTables.h"

#include <array>
#include <utility>

namespace {

using Pair = std::pair<const char *, const char *>;

// The left side is the lower-cased display entry and the right side the stored encoder name. The
// copy entry stores "copy" in this table and in the audio table.
constexpr std::array kVideoEncoders = {
    Pair{"mpeg-4", "mpeg4"},
    Pair{"3gp", "3gp"},
    Pair{"3g2", "3g2"},
    Pair{"xvid", "libxvid"},
    Pair{"mov", "mov"},
    Pair{"wmv1", "wmv1"},
    Pair{"wmv2", "wmv2"},
    Pair{"wmv3", "wmv3"},
    Pair{"flv", "flv"},
    Pair{"swf", "swf"},
    Pair{"msmpeg4", "msmpeg4"},
    Pair{"msmpeg4v1", "msmpeg4v1"},
    Pair{"msmpeg4v2", "msmpeg4v2"},
    Pair{"mpeg1video", "mpeg1video"},
    Pair{"mpeg2video", "mpeg2video"},
    Pair{"h263", "h263"},
    Pair{"h263p", "h263p"},
    Pair{"rawvideo", "rawvideo"},
    Pair{"rv10", "rv10"},
    Pair{"rv20", "rv20"},
    Pair{"dvvideo", "dvvideo"},
    Pair{"huffyuv", "huffyuv"},
    Pair{"ljpeg", "ljpeg"},
    Pair{"mjpeg", "mjpeg"},
    Pair{"svq1", "svq1"},
    Pair{"zlib", "zlib"},
    Pair{"h264", "libx264"},
    Pair{"h265", "libx265"},
    Pair{"av1", "libsvtav1"},
    Pair{"vp9", "libvpx-vp9"},
    Pair{"copy (no re-encoding)", "copy"},
};

// Two display entries can give the same stored value: "ccitt a-law(8-bit)" and "pcm_alaw" both
// give pcm_alaw. A stored value therefore does not name a single entry.
constexpr std::array kAudioEncoders = {
    Pair{"mp3", "libmp3lame"},
    Pair{"ogg", "vorbis"},
    Pair{"mp2", "mp2"},
    Pair{"aac", "libfaac"},
    Pair{"ac-3", "ac3"},
    Pair{"flac", "flac"},
    Pair{"alac", "alac"},
    Pair{"libamr_nb", "libopencore_amrnb"},
    Pair{"adpcm_swf", "adpcm_swf"},
    Pair{"adpcm_yamaha", "adpcm_yamaha"},
    Pair{"pcm-8bit", "pcm_s8"},
    Pair{"pcm-16bit", "pcm_s16be"},
    Pair{"pcm-24bit", "pcm_s24be"},
    Pair{"pcm-32bit", "pcm_s32be"},
    Pair{"pcm-32bit float", "pcm_f32be"},
    Pair{"pcm-64bit float", "pcm_f64be"},
    Pair{"ccitt a-law(8-bit)", "pcm_alaw"},
    Pair{"ccitt mu-law(8-bit)", "pcm_mulaw"},
    Pair{"ima adpcm(4-bit)", "adpcm_ima_qt"},
    Pair{"gsm", "libgsm"},
    Pair{"pcm_s16", "pcm_s16le"},
    Pair{"pcm_u16", "pcm_u16le"},
    Pair{"pcm_alaw", "pcm_alaw"},
    Pair{"pcm_mulaw ", "pcm_mulaw"}, // the entry really ends in a blank
    Pair{"adpcm_ms", "adpcm_ms"},
    Pair{"adpcm_ima_wav", "adpcm_ima_wav"},
    Pair{"wma1", "wmav1"},
    Pair{"wma2", "wmav2"},
    Pair{"opus", "libopus"},
    Pair{"copy (no re-encoding)", "copy"},
};

// Matched exactly, with no lower-casing, so "Stereo 2 channels" finds nothing.
constexpr std::array kChannels = {
    Pair{"as source", "as source"},
    Pair{"mono 1 channel", "1"},
    Pair{"stereo 2 channels", "2"},
};

constexpr std::array kZoom = {"full", "lbox", "pan", "center"};

// A linear search in which the first matching row wins. The key must already be in the table's
// letter case.
template <size_t N> std::optional<QString> lookup(const std::array<Pair, N> &table, const QString &key)
{
    for (const Pair &p : table)
        if (key == QLatin1String(p.first))
            return QString::fromLatin1(p.second);
    return std::nullopt;
}

} // namespace

std::optional<QString> StoredVideoEncoder(const QString &entry)
{
    return lookup(kVideoEncoders, entry.toLower());
}

std::optional<QString> StoredAudioEncoder(const QString &entry)
{
    // Lower-casing keeps a trailing blank, so only "pcm_mulaw " with its blank finds that row.
    return lookup(kAudioEncoders, entry.toLower());
}

std::optional<QString> StoredChannel(const QString &entry)
{
    return lookup(kChannels, entry);
}

std::optional<QString> StoredVolume(int percent)
{
    // Only these twelve values map to anything. For example, 150 gives 150 × 256 / 100 = 384, 25
    // gives 64, and 30 gives nothing.
    constexpr std::array kPercents = {25, 50, 75, 100, 125, 150, 175, 200, 250, 300, 350, 400};
    for (int p : kPercents)
        if (p == percent)
            return QString::number(p * 256 / 100);
    return std::nullopt;
}

std::optional<QString> StoredZoom(int index)
{
    // Indexes outside 0 to 3, such as -1, store nothing.
    if (index < 0 || index >= int(kZoom.size()))
        return std::nullopt;
    return QString::fromLatin1(kZoom[size_t(index)]);
}

int ZoomIndex(const QString &stored)
{
    // The inverse of StoredZoom. Only the exact, case-sensitive text gives its index.
    for (size_t i = 0; i < kZoom.size(); ++i)
        if (stored == QLatin1String(kZoom[i]))
            return int(i);
    return -1;
}

bool IsQualityEntry(const QString &entry)
{
    // Leading blanks and letter case are ignored, so "  QUALITY: huge" still counts as a quality
    // entry.
    return entry.trimmed().startsWith(QLatin1String("quality:"), Qt::CaseInsensitive);
}

std::optional<TQualityLevel> QualityLevelOf(const QString &entry)
{
    if (!IsQualityEntry(entry))
        return std::nullopt;
    // mid(8) drops the eight characters of "quality:". For example, " Quality:  High " trims to
    // "Quality:  High", mid leaves "  High", and trimming and lower-casing give "high".
    const QString level = entry.trimmed().mid(8).trimmed().toLower();
    if (level == QLatin1String("high"))
        return TQualityLevel::High;
    if (level == QLatin1String("medium"))
        return TQualityLevel::Medium;
    if (level == QLatin1String("small"))
        return TQualityLevel::Small;
    return std::nullopt;
}
