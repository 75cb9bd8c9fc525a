#include "engine/StreamCopy.h"

#include "engine/FFmpegPtr.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <new>

namespace {

constexpr AVRational kMicroseconds{1, AV_TIME_BASE};

QString ContainerName(const AVOutputFormat *container)
{
    const QByteArray name(container->name);
    if (name == "mp4" || name == "ipod" || name == "psp")
        return QStringLiteral("MP4");
    if (name == "mov")
        return QStringLiteral("MOV");
    if (name == "matroska")
        return QStringLiteral("Matroska");
    if (name == "webm")
        return QStringLiteral("WebM");
    if (name == "adts")
        return QStringLiteral("AAC");
    return QString::fromUtf8(name).toUpper();
}

QString CodecName(AVCodecID id)
{
    struct Known
    {
        AVCodecID id;
        const char *name;
    };
    static constexpr Known known[] = {
        {AV_CODEC_ID_H264, "H.264"},    {AV_CODEC_ID_HEVC, "H.265"}, {AV_CODEC_ID_AV1, "AV1"},
        {AV_CODEC_ID_VP8, "VP8"},       {AV_CODEC_ID_VP9, "VP9"},    {AV_CODEC_ID_MPEG4, "MPEG-4"},
        {AV_CODEC_ID_THEORA, "Theora"}, {AV_CODEC_ID_AAC, "AAC"},    {AV_CODEC_ID_MP3, "MP3"},
        {AV_CODEC_ID_VORBIS, "Vorbis"}, {AV_CODEC_ID_OPUS, "Opus"},  {AV_CODEC_ID_FLAC, "FLAC"},
        {AV_CODEC_ID_AC3, "AC-3"},      {AV_CODEC_ID_ALAC, "ALAC"},
    };
    for (const Known &k : known)
        if (k.id == id)
            return QString::fromLatin1(k.name);
    const AVCodecDescriptor *d = avcodec_descriptor_get(id);
    return d ? QString::fromUtf8(d->name) : QStringLiteral("this");
}

// Codecs FFmpeg writes into the MP4 family but that the players of MP4 and MOV files
// (Apple's, the browsers', televisions') do not play.
bool UnplayableInMp4(AVCodecID id)
{
    return id == AV_CODEC_ID_VORBIS || id == AV_CODEC_ID_THEORA || id == AV_CODEC_ID_VP8;
}

} // namespace

bool IsTextSubtitle(const AVStream *st)
{
    const AVCodecDescriptor *d = avcodec_descriptor_get(st->codecpar->codec_id);
    return d && (d->props & AV_CODEC_PROP_TEXT_SUB);
}

QString CopyPictureRefusal(const TOutputOptions &o, int sourceWidth, int sourceHeight)
{
    const QString choose = QCoreApplication::translate("StreamCopy", "; choose a video encoder instead of Copy");
    if (o.HookFrames)
        return QCoreApplication::translate("StreamCopy", "copy: picture adjustments and watermarks need re-encoding") +
               choose;
    if (o.CropTopRows > 0 || o.CropBottomRows > 0 || o.CropLeftCols > 0 || o.CropRightCols > 0)
        return QCoreApplication::translate("StreamCopy", "copy: cropping needs re-encoding") + choose;
    const QString size = o.FrameSizeText.trimmed();
    if (!o.FilterChain.trimmed().isEmpty() ||
        (!size.isEmpty() && size != QStringLiteral("%1x%2").arg(sourceWidth).arg(sourceHeight)))
        return QCoreApplication::translate("StreamCopy", "copy: a different picture size needs re-encoding") + choose;
    return QString();
}

QString CopySoundRefusal(const TOutputOptions &o)
{
    if (o.VolumeLevel >= 0 && o.VolumeLevel != 256)
        return QCoreApplication::translate(
            "StreamCopy", "copy: a volume change needs re-encoding; choose an audio encoder instead of Copy");
    return QString();
}

QString CopyContainerRefusal(const AVOutputFormat *container, const AVCodecParameters *par)
{
    const QByteArray muxer(container->name);
    const bool mp4Family = muxer == "mp4" || muxer == "ipod" || muxer == "mov" || muxer == "psp";
    if (avformat_query_codec(container, par->codec_id, FF_COMPLIANCE_NORMAL) == 1 &&
        !(mp4Family && UnplayableInMp4(par->codec_id)))
        return QString();
    const bool sound = par->codec_type == AVMEDIA_TYPE_AUDIO;
    return (sound ? QCoreApplication::translate("StreamCopy",
                                                "copy: %1 cannot hold %2 sound; choose AAC or another format")
                  : QCoreApplication::translate("StreamCopy",
                                                "copy: %1 cannot hold %2 video; choose H.264 or another format"))
        .arg(ContainerName(container), CodecName(par->codec_id));
}

void OpenCopiedStream(TCopiedStream &copy, AVFormatContext *oc)
{
    copy.out = avformat_new_stream(oc, nullptr);
    if (!copy.out || avcodec_parameters_copy(copy.out->codecpar, copy.in->codecpar) < 0)
        throw std::bad_alloc();
    // The source container's tag means nothing in another container; the muxer picks one.
    copy.out->codecpar->codec_tag = 0;
    copy.out->time_base = copy.in->time_base;
    copy.out->sample_aspect_ratio = copy.in->sample_aspect_ratio;
    copy.out->avg_frame_rate = copy.in->avg_frame_rate;
    copy.out->disposition = copy.in->disposition;
    av_dict_copy(&copy.out->metadata, copy.in->metadata, 0);
}

bool TakeCopiedPacket(TCopiedStream &copy, AVPacket *pkt)
{
    if (copy.done)
        return false;
    const int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
    const bool subtitle = copy.in->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE;
    if (copy.fromKeyFrame) {
        if (!copy.started && !(pkt->flags & AV_PKT_FLAG_KEY))
            return false;
        // Pictures come in decoding order: the stream ends at the first key frame past
        // the limit, and pictures due after the limit before it are left out.
        if (ts != AV_NOPTS_VALUE && ts >= copy.limitTs) {
            copy.done = (pkt->flags & AV_PKT_FLAG_KEY) != 0;
            return false;
        }
    } else {
        if (ts == AV_NOPTS_VALUE)
            return false;
        if (ts >= copy.limitTs) {
            copy.done = !subtitle; // subtitles may come out of order
            return false;
        }
        // From the start on; a packet that began before it and still lasts is kept, so
        // the start is not silent. Untrimmed, every packet is kept, the priming of
        // the sound that comes before the picture's start too.
        if (copy.trimmed && ts + std::max<int64_t>(pkt->duration, 0) <= copy.startTs)
            return false;
    }
    copy.started = true;
    if (pkt->pts != AV_NOPTS_VALUE)
        pkt->pts -= copy.startTs;
    if (pkt->dts != AV_NOPTS_VALUE)
        pkt->dts -= copy.startTs;
    av_packet_rescale_ts(pkt, copy.in->time_base, copy.out->time_base);
    pkt->stream_index = copy.out->index;
    pkt->pos = -1;
    return true;
}

std::optional<int64_t> KeyFrameAtOrBefore(AVFormatContext *ic, const AVStream *video, int64_t us)
{
    // How far to read for the key frame before giving up: a whole GOP of most files.
    constexpr int kMaxPackets = 5000;
    if (avformat_seek_file(ic, -1, INT64_MIN, us, us, 0) < 0)
        return std::nullopt;
    PacketPtr pkt(av_packet_alloc());
    if (!pkt)
        throw std::bad_alloc();
    std::optional<int64_t> found;
    for (int n = 0; n < kMaxPackets && !found && av_read_frame(ic, pkt.get()) >= 0; ++n) {
        if (pkt->stream_index == video->index && (pkt->flags & AV_PKT_FLAG_KEY)) {
            const int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
            if (ts != AV_NOPTS_VALUE)
                found = av_rescale_q(ts, video->time_base, kMicroseconds);
        }
        av_packet_unref(pkt.get());
    }
    if (found && *found > us)
        return std::nullopt; // the seek went past the start: copy from where it was asked
    return found;
}

QString KeyFrameStartNote(int64_t earlyUs)
{
    if (earlyUs < 1000)
        return QString();
    return QCoreApplication::translate("StreamCopy",
                                       "Copied without re-encoding: starts at the key frame %1 s before the trim start")
        .arg(QLocale::c().toString(earlyUs / 1e6, 'f', 2));
}
