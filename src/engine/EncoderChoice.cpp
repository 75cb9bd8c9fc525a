/*
 * Picks an encoder and the stream settings it accepts. FindEncoder resolves a named encoder, or
 * the container's default; on failure it returns null with a translated message in *why. Each
 * Choose function keeps the given value when the encoder lists it, or lists nothing at all.
 * Otherwise it picks from the encoder's list: the best pixel format, the nearest rate, or the
 * closest sample format and channel layout.
 */
#include "engine/EncoderChoice.h"

#include "engine/EncoderNames.h"

#include <QByteArray>
#include <QCoreApplication>
#include <cstdlib>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/pixdesc.h>
}

const AVCodec *FindEncoder(const QString &name, const AVOutputFormat *container, AVMediaType type, QString *why)
{
    // A blank name asks for the container's default. A given name passes through
    // ResolveEncoderName, while the messages quote the name as typed.
    if (!name.trimmed().isEmpty()) {
        const QString resolved = ResolveEncoderName(name.trimmed());
        const AVCodec *codec = avcodec_find_encoder_by_name(resolved.toUtf8().constData());
        if (!codec) {
            *why = QCoreApplication::translate(
                       "EncoderChoice",
                       "the encoder \"%1\" is not available here; choose another one in the format's settings")
                       .arg(name.trimmed());
            return nullptr;
        }
        // A name that resolves to an encoder of the other media type is refused rather than used.
        if (codec->type != type) {
            *why = (type == AVMEDIA_TYPE_VIDEO
                        ? QCoreApplication::translate(
                              "EncoderChoice",
                              "\"%1\" is not a video encoder; choose another one in the format's settings")
                        : QCoreApplication::translate(
                              "EncoderChoice",
                              "\"%1\" is not an audio encoder; choose another one in the format's settings"))
                       .arg(name.trimmed());
            return nullptr;
        }
        return codec;
    }
    // The container is asked for its default codec id of this type. Getting no id, or no encoder
    // for that id, gives null and a message naming the container.
    const AVCodecID id = av_guess_codec(container, nullptr, nullptr, nullptr, type);
    const AVCodec *codec = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_encoder(id);
    if (!codec)
        *why = (type == AVMEDIA_TYPE_VIDEO
                    ? QCoreApplication::translate(
                          "EncoderChoice",
                          "the container \"%1\" has no default video encoder here; name one in the format's settings")
                    : QCoreApplication::translate(
                          "EncoderChoice",
                          "the container \"%1\" has no default audio encoder here; name one in the format's settings"))
                   .arg(QString::fromUtf8(container->name));
    return codec;
}

AVPixelFormat ChooseVideoFormat(const AVCodec *encoder, AVPixelFormat source)
{
    const AVPixelFormat *list = encoder->pix_fmts;
    // Without a list any format is taken, so the source's is kept.
    if (!list)
        return source;
    // Copies the list up to its AV_PIX_FMT_NONE terminator, which the lambda counts.
    std::vector<AVPixelFormat> allowed(
        list, list + [list] {
            int n = 0;
            while (list[n] != AV_PIX_FMT_NONE)
                ++n;
            return n;
        }());
    if (encoder->id == AV_CODEC_ID_MJPEG || encoder->id == AV_CODEC_ID_LJPEG) {
        // The JPEG encoders take limited-range YUV only in unofficial streams: offer them
        // the full-range (J) formats and RGB, as FFmpeg's own tool does.
        std::erase_if(allowed, [](AVPixelFormat f) {
            const AVPixFmtDescriptor *d = av_pix_fmt_desc_get(f);
            // Keeps RGB formats and formats whose names begin with "yuvj"; every other format is
            // erased.
            return !(d->flags & AV_PIX_FMT_FLAG_RGB) && !QByteArray(d->name).startsWith("yuvj");
        });
    }
    for (AVPixelFormat f : allowed)
        if (f == source)
            return source;
    // The terminator is put back because avcodec_find_best_pix_fmt_of_list reads up to it. It
    // returns the allowed format that loses least from the source, with alpha not weighed and no
    // loss reported.
    allowed.push_back(AV_PIX_FMT_NONE);
    return avcodec_find_best_pix_fmt_of_list(allowed.data(), source, 0, nullptr);
}

AVRational ChooseFrameRate(const AVCodec *encoder, AVRational wanted)
{
    // MPEG-1 takes only the eight rates of its standard: its encoder lists a few more
    // "unofficial" ones (15 among them) that it then refuses. MPEG-2 also takes fractions
    // of them, which its encoder finds itself.
    static const AVRational mpeg1Rates[] = {{24000, 1001}, {24, 1},       {25, 1}, {30000, 1001}, {30, 1},
                                            {50, 1},       {60000, 1001}, {60, 1}, {0, 0}};
    // For MPEG-1 the table above replaces the encoder's own list. Its {0, 0} entry ends the list
    // as av_find_nearest_q_idx expects. Example: 15 frames a second maps to 24000/1001, the
    // nearest standard rate.
    const AVRational *rates = encoder->id == AV_CODEC_ID_MPEG1VIDEO ? mpeg1Rates : encoder->supported_framerates;
    if (!rates)
        return wanted;
    return rates[av_find_nearest_q_idx(wanted, rates)];
}

AVSampleFormat ChooseSampleFormat(const AVCodec *encoder, AVSampleFormat source)
{
    const AVSampleFormat *list = encoder->sample_fmts;
    if (!list)
        return source;
    for (const AVSampleFormat *p = list; *p != AV_SAMPLE_FMT_NONE; ++p)
        if (*p == source)
            return source;
    // Prefer a format at least as precise as the source's, else the encoder's first.
    const int bytes = av_get_bytes_per_sample(source);
    // The source's byte size is the only test. With a list of s16 then fltp and an s32 source, s16
    // (2 bytes) is skipped and fltp (4 bytes) is chosen. When no format is that wide, the first is
    // used.
    for (const AVSampleFormat *p = list; *p != AV_SAMPLE_FMT_NONE; ++p)
        if (av_get_bytes_per_sample(*p) >= bytes)
            return *p;
    return list[0];
}

int ChooseSampleRate(const AVCodec *encoder, int wanted)
{
    const int *list = encoder->supported_samplerates;
    if (!list)
        return wanted;
    // The list ends at 0, and an exact match returns at once. Otherwise the nearest rate wins,
    // with ties keeping the earlier one. For example, 22050 wanted from 44100, 48000, 32000 gives
    // 32000.
    int best = list[0];
    for (const int *p = list; *p; ++p) {
        if (*p == wanted)
            return wanted;
        if (std::abs(*p - wanted) < std::abs(best - wanted))
            best = *p;
    }
    return best;
}

void ChooseChannelLayout(const AVCodec *encoder, const AVChannelLayout &wanted, AVChannelLayout *out)
{
    const AVChannelLayout *list = encoder->ch_layouts;
    if (!list) {
        av_channel_layout_copy(out, &wanted);
        return;
    }
    const AVChannelLayout *best = nullptr;
    // The list ends at a layout with zero channels. An exact layout match is copied at once.
    // Otherwise a layout with the wished channel count is preferred; failing that, the most
    // channels not above the wish. Example: 5.1 wanted from mono, stereo, 5.1(side) settles on
    // 5.1(side), the one with six channels.
    for (const AVChannelLayout *p = list; p->nb_channels; ++p) {
        if (!av_channel_layout_compare(p, &wanted)) {
            av_channel_layout_copy(out, p);
            return;
        }
        // Same count first; otherwise the most channels that do not exceed the wish.
        if (p->nb_channels == wanted.nb_channels && (!best || best->nb_channels != wanted.nb_channels))
            best = p;
        else if (!best || (best->nb_channels != wanted.nb_channels && p->nb_channels <= wanted.nb_channels &&
                           p->nb_channels > best->nb_channels))
            best = p;
    }
    // The chosen layout, or the list's first entry, is copied into *out.
    av_channel_layout_copy(out, best ? best : &list[0]);
}
