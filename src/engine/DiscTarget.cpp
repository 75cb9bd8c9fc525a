/*
 * Chooses PAL or NTSC for a disc target and fills the task's unset output options from a table of
 * VCD, SVCD and DVD settings. ApplyDiscTarget works on a copy of the options and calls DiscNorm to
 * pick the picture size, rate and GOP. It then clamps the video bit rates to the standard. The DV
 * helpers answer two separate questions: which of the encoder's pixel formats to use, and how many
 * sound samples go with each picture.
 */
#include "engine/DiscTarget.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/dv_profile.h>
}

TDiscNorm DiscNorm(int targetNorm, AVRational sourceRate)
{
    // Norms 1 and 2 force the standard. Any other value falls through to the automatic choice.
    if (targetNorm == 1)
        return TDiscNorm::Pal;
    if (targetNorm == 2)
        return TDiscNorm::Ntsc;
    // A missing or invalid rate cannot be compared and counts as PAL.
    if (sourceRate.num <= 0 || sourceRate.den <= 0)
        return TDiscNorm::Pal;
    const double fps = av_q2d(sourceRate);
    // A rate within 0.01 of one of these is NTSC. 25, 50 and every other rate fall through to PAL.
    for (double ntsc : {30000.0 / 1001, 30.0, 24000.0 / 1001, 60000.0 / 1001})
        if (std::abs(fps - ntsc) < 0.01)
            return TDiscNorm::Ntsc;
    return TDiscNorm::Pal;
}

namespace {

// One disc standard's settings; sizes are PAL / NTSC.
struct DiscSettings
{
    const char *container, *video, *audio, *palSize, *ntscSize;
    int videoRate, maxRate, minRate, bufferBits;
    bool scanOffset;
    int audioRate, sampleRate, channels; // channels -1: as the task says
    int packetSize, muxRate;             // muxRate -1: the muxer's own
    double preload;                      // -1: the muxer's own
};

// The table is indexed by TargetKind - 1: VCD, SVCD, DVD. The VCD multiplex rate works out to 3528
// × 50 × 8 = 1411200.
const DiscSettings kDiscs[] = {
    {"vcd", "mpeg1video", "mp2", "352x288", "352x240", 1150000, 1150000, 1150000, 327680, false, 224000, 44100, 2, 2324,
     3528 * 50 * 8, 0.44},
    {"svcd", "mpeg2video", "mp2", "480x576", "480x480", 2040000, 2516000, 0, 1835008, true, 224000, 44100, -1, 2324, -1,
     -1},
    {"dvd", "mpeg2video", "ac3", "720x576", "720x480", 6000000, 9000000, 0, 1835008, false, 448000, 48000, -1, 2048,
     25200 * 50 * 8, -1},
};

// The field is set only while it still holds the unset marker and the standard has a value. So the
// table's -1 entries, such as the SVCD and DVD channel counts, leave the task's -1 in place.
template <typename T> void Default(T &field, T value, T unset)
{
    if (field == unset && value != unset)
        field = value;
}

// A blank or whitespace-only text counts as unset.
void Default(QString &field, const char *value)
{
    if (field.trimmed().isEmpty())
        field = QString::fromLatin1(value);
}

} // namespace

TOutputOptions ApplyDiscTarget(const TOutputOptions &options, AVRational sourceRate)
{
    TOutputOptions o = options;
    // Kind 0 and out-of-range kinds return before kDiscs is indexed.
    if (o.TargetKind < 1 || o.TargetKind > 3)
        return o;
    const DiscSettings &d = kDiscs[o.TargetKind - 1];
    const bool pal = DiscNorm(o.TargetNorm, sourceRate) == TDiscNorm::Pal;
    Default(o.FrameRateText, pal ? "25" : "30000/1001");
    Default(o.GopSize, pal ? 15 : 18, -1);
    Default(o.OutFormat, d.container);
    Default(o.VideoCodecName, d.video);
    Default(o.AudioCodecName, d.audio);
    Default(o.FrameSizeText, pal ? d.palSize : d.ntscSize);
    Default(o.VideoBitsPerSec, d.videoRate, -1);
    Default(o.MaxRate, d.maxRate, -1);
    Default(o.MinRate, d.minRate, -1);
    Default(o.BufferSize, d.bufferBits, -1);
    // The flag can only be turned on, which SVCD does; a task's own true is kept.
    o.ScanOffset = o.ScanOffset || d.scanOffset;
    Default(o.AudioBitsPerSec, d.audioRate, -1);
    Default(o.SampleRateHz, d.sampleRate, -1);
    Default(o.ChannelCount, d.channels, -1);
    Default(o.PacketSize, d.packetSize, -1);
    Default(o.MuxRate, d.muxRate, -1);
    Default(o.MuxPreload, d.preload, -1.0);
    // The standard's picture rates hold over the task's, so that no disc fails for its
    // rate: a VCD's is constant (its players read nothing else), SVCD and DVD take the
    // task's rate up to the standard's maximum.
    if (o.TargetKind == 1) {
        o.VideoBitsPerSec = o.MaxRate = o.MinRate = d.videoRate;
        o.BufferSize = d.bufferBits;
    } else {
        // Example: a DVD task asking for 12000000 with no maximum gets a maximum of 9000000, then
        // a video rate of min(12000000, 9000000) = 9000000, and a minimum of min(0, 9000000) = 0.
        o.MaxRate = std::min(o.MaxRate, d.maxRate);
        o.VideoBitsPerSec = std::min(o.VideoBitsPerSec, o.MaxRate);
        o.MinRate = std::min(o.MinRate, o.VideoBitsPerSec);
    }
    return o;
}

std::optional<AVPixelFormat> DvPixelFormatFor(const AVCodec *encoder, int width, int height, AVPixelFormat chosen,
                                              AVRational rate)
{
    // Nothing is chosen without the encoder's list, or when a DV profile already exists for the
    // chosen format at this size and rate.
    if (!encoder->pix_fmts || av_dv_codec_profile2(width, height, chosen, rate))
        return std::nullopt;
    for (const AVPixelFormat *f = encoder->pix_fmts; *f != AV_PIX_FMT_NONE; ++f) {
        const AVDVProfile *profile = av_dv_codec_profile2(width, height, *f, rate);
        // A profile is accepted only when its own pixel format is the one being tried.
        if (profile && profile->pix_fmt == *f)
            return *f;
    }
    return std::nullopt;
}

int DvSoundSamples(AVRational pictureRate, int64_t n)
{
    // At 25 frames a second, 48000 / 25 = 1920 exactly. Every other rate is treated as 29.97,
    // where 48000 × 1001 / 30000 = 1601.6 samples per picture. That is made whole by giving
    // pictures 0, 5, 10… 1600 samples and the others 1602: 1600 + 4 × 1602 = 8008.
    if (av_cmp_q(pictureRate, AVRational{25, 1}) == 0)
        return 1920;
    return n % 5 == 0 ? 1600 : 1602;
}
