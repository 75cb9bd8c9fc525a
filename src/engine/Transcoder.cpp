#include "engine/Transcoder.h"
#include "engine/TranscodeJob.h"

#include "engine/DiscTarget.h"
#include "engine/EngineLog.h"
#include "engine/OptionText.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <cstdio>
#include <stdexcept>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/pixdesc.h>
}

QString TranslateFilterChain(const QString &chain)
{
    // "crop=left:top:width:height", with four plain numbers, is the option records' order;
    // FFmpeg's crop takes width:height:x:y.
    static const QRegularExpression crop(QStringLiteral("^\\s*crop\\s*=\\s*(-?\\d+):(-?\\d+):(-?\\d+):(-?\\d+)\\s*$"));
    QStringList steps = chain.split(QLatin1Char(','));
    for (QString &step : steps) {
        const auto m = crop.match(step);
        if (m.hasMatch())
            step = QStringLiteral("crop=%1:%2:%3:%4").arg(m.captured(3), m.captured(4), m.captured(1), m.captured(2));
    }
    return steps.join(QLatin1Char(','));
}

QString VideoFilterDescription(const TOutputOptions &o, int sourceWidth, int sourceHeight, AVRational rate,
                               int outputFormat)
{
    QStringList steps;
    const int left = std::max(0, o.CropLeftCols);
    const int right = std::max(0, o.CropRightCols);
    const int top = std::max(0, o.CropTopRows);
    const int bottom = std::max(0, o.CropBottomRows);
    if (left || right || top || bottom)
        steps << QStringLiteral("crop=%1:%2:%3:%4")
                     .arg(sourceWidth - left - right)
                     .arg(sourceHeight - top - bottom)
                     .arg(left)
                     .arg(top);
    if (const auto size = ParseFrameSizeText(o.FrameSizeText))
        steps << QStringLiteral("scale=%1:%2").arg(size->width).arg(size->height);
    if (!o.FilterChain.trimmed().isEmpty())
        steps << TranslateFilterChain(o.FilterChain.trimmed());
    if (rate.num > 0 && rate.den > 0)
        steps << QStringLiteral("fps=%1/%2").arg(rate.num).arg(rate.den);
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(AVPixelFormat(outputFormat));
    if (desc && (desc->log2_chroma_w || desc->log2_chroma_h)) {
        // Subsampled formats need sizes in whole chroma samples; an odd source loses its
        // last row or column rather than failing the task.
        const int mw = 1 << desc->log2_chroma_w;
        const int mh = 1 << desc->log2_chroma_h;
        steps << QStringLiteral("crop=trunc(iw/%1)*%1:trunc(ih/%2)*%2:0:0").arg(mw).arg(mh);
    }
    if (const auto dar = ParseAspectText(o.AspectText))
        steps << QStringLiteral("setdar=%1/%2").arg(dar->num).arg(dar->den);
    if (desc)
        steps << QStringLiteral("format=%1").arg(QString::fromUtf8(desc->name));
    return steps.join(QLatin1Char(','));
}

namespace transcode {

namespace {

class Failure : public std::runtime_error
{
public:
    explicit Failure(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

} // namespace

[[noreturn]] void Fail(const QString &message)
{
    throw Failure(message);
}

[[noreturn]] void FailAV(const QString &what, int code)
{
    QString message = what;
    if (const QString plain = PlainSystemReason(code); !plain.isEmpty())
        message += QStringLiteral(": ") + plain;
    Fail(message + FFmpegWords(code));
}

TranscodeResult Job::run()
{
    TranscodeResult result;
    InstallFFmpegLog();
    ClearLastFFmpegError();
    try {
        if (!m_frame || !m_filtered || !m_packet)
            throw std::bad_alloc();
        openInput();
        openOutput();
        seekToStart();
        m_lastReport = std::chrono::steady_clock::now();
        readAll();
        if (m_control.aborted()) {
            result.aborted = true;
        } else {
            flush();
            if (m_packetsWritten == 0)
                Fail(QCoreApplication::translate(
                         "Transcoder",
                         "Nothing could be converted from %1: no sound or picture could be decoded in the "
                         "part to convert; the file may be damaged")
                         .arg(source()));
            const int ret = av_write_trailer(m_out.get());
            if (ret < 0)
                FailAV(QCoreApplication::translate("Transcoder", "Cannot finish writing %1").arg(m_dest), ret);
            reportProgress(true);
            m_out.reset(); // closes the file
            if (std::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_dest).constData()) != 0)
                Fail(QCoreApplication::translate("Transcoder", "Cannot save %1: %2")
                         .arg(m_dest, QString::fromLocal8Bit(strerror(errno))));
            result.ok = true;
            result.note = KeyFrameStartNote(m_copyEarlyUs);
        }
    } catch (const std::exception &e) {
        result.error = QString::fromUtf8(e.what());
    }
    if (!result.ok) {
        stopEncodeStages(); // before the file they write to goes
        m_out.reset();
        if (!m_temp.isEmpty())
            QFile::remove(m_temp);
    }
    m_part.Release();
    result.outputUs = m_outputUs;
    result.totalUs = m_total;
    return result;
}

// Every converted stream has all it needs, and so has every copied picture and sound
// stream (subtitles alone never keep the reading going).
bool Job::readingDone() const
{
    for (const auto &lane : m_lanes)
        if (!lane->done)
            return false;
    for (const TCopiedStream &copy : m_copies)
        if (!copy.done && copy.in->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
            return false;
    return true;
}

void Job::seekToStart()
{
    const int64_t offset = m_inOpt.StartOffset.value_or(0);
    if (offset <= 0)
        return;
    const int64_t ts = m_fileStart + offset;
    // Lands on the key frame before the start; decoding then drops up to the start.
    if (avformat_seek_file(m_in.get(), -1, INT64_MIN, ts, ts, 0) < 0)
        EngineLog(QStringLiteral("Cannot seek in %1; decoding from the beginning").arg(m_inOpt.InFileName));
}

Lane *Job::laneOf(int streamIndex)
{
    for (auto &lane : m_lanes)
        if (lane->in->index == streamIndex)
            return lane.get();
    return nullptr;
}

void Job::readAll()
{
    for (;;) {
        if (!m_control.waitWhilePaused())
            return;
        if (readingDone())
            return;
        AVPacket *pkt = m_packet.get();
        const int ret = av_read_frame(m_in.get(), pkt);
        if (ret == AVERROR(EAGAIN))
            continue;
        if (ret < 0) {
            // A damaged or cut-off file ends here; what was read so far is converted.
            if (ret != AVERROR_EOF)
                EngineLog(QStringLiteral("Reading %1 stopped: %2").arg(m_inOpt.InFileName, AVErrorText(ret)));
            return;
        }
        if (Lane *lane = laneOf(pkt->stream_index)) {
            if (!lane->done)
                decode(*lane, pkt);
        } else if (m_subIn && pkt->stream_index == m_subIn->index) {
            copySubtitle(pkt);
        } else {
            for (TCopiedStream &copy : m_copies)
                if (copy.in->index == pkt->stream_index && TakeCopiedPacket(copy, pkt))
                    write(pkt);
        }
        av_packet_unref(pkt);
        reportProgress(false);
    }
}

void Job::flush()
{
    // Sound and picture end together, at the end of the longer one (or the limit): the
    // frame rate step holds the last picture until then, and silence pads the sound. A
    // player then never runs out of one of them, and DV gets sound for every picture.
    int64_t endUs = 0;
    for (auto &lane : m_lanes) {
        decode(*lane, nullptr);
        endUs = std::max(endUs, endOf(*lane));
    }
    if (m_outOpt.DurationLimit)
        endUs = std::min(endUs, *m_outOpt.DurationLimit);
    for (auto &lane : m_lanes) {
        if (lane->type == AVMEDIA_TYPE_AUDIO)
            padWithSilence(*lane, endUs);
        const AVRational tb =
            lane->type == AVMEDIA_TYPE_AUDIO ? AVRational{1, lane->dec->sample_rate} : lane->videoInput.timeBase;
        const int ret = av_buffersrc_close(lane->graph.source, av_rescale_q(endUs, kMicroseconds, tb), 0);
        if (ret < 0 && ret != AVERROR_EOF)
            FailAV(
                QCoreApplication::translate("Transcoder", "Cannot convert %1: the filters cannot finish").arg(source()),
                ret);
        drain(*lane);
        encode(*lane, nullptr);
    }
}

// Where a lane's input ends, in µs from the start offset.
int64_t Job::endOf(const Lane &lane) const
{
    if (lane.type == AVMEDIA_TYPE_AUDIO)
        return av_rescale(lane.soundEnd, AV_TIME_BASE, lane.dec->sample_rate);
    if (lane.nextTs == AV_NOPTS_VALUE)
        return 0;
    return std::max<int64_t>(
        0, av_rescale_q(std::min(lane.nextTs, lane.limitTs) - lane.startTs, lane.in->time_base, kMicroseconds));
}

void Job::padWithSilence(Lane &lane, int64_t endUs)
{
    const AVCodecContext *dec = lane.dec.get();
    const int64_t end = av_rescale(endUs, dec->sample_rate, AV_TIME_BASE);
    for (int64_t at = lane.soundEnd; at < end;) {
        FramePtr silence(av_frame_alloc());
        if (!silence)
            throw std::bad_alloc();
        silence->format = dec->sample_fmt;
        silence->sample_rate = dec->sample_rate;
        silence->nb_samples = int(std::min<int64_t>(end - at, 4096));
        silence->pts = at;
        if (av_channel_layout_copy(&silence->ch_layout, &dec->ch_layout) < 0 ||
            av_frame_get_buffer(silence.get(), 0) < 0)
            throw std::bad_alloc();
        av_samples_set_silence(silence->extended_data, 0, silence->nb_samples, dec->ch_layout.nb_channels,
                               dec->sample_fmt);
        at += silence->nb_samples;
        const int ret = av_buffersrc_add_frame(lane.graph.source, silence.get());
        if (ret < 0)
            FailAV(QCoreApplication::translate("Transcoder", "Cannot convert the sound of %1").arg(source()), ret);
        drain(lane);
    }
    lane.soundEnd = std::max(lane.soundEnd, end);
}

void Job::decode(Lane &lane, const AVPacket *pkt)
{
    int ret = avcodec_send_packet(lane.dec.get(), pkt);
    if (ret < 0 && ret != AVERROR_EOF) {
        // One damaged packet costs one picture or a few milliseconds of sound, not the task.
        EngineLog(QStringLiteral("Decoding error in %1: %2").arg(m_inOpt.InFileName, AVErrorText(ret)));
        return;
    }
    AVFrame *frame = m_frame.get();
    while ((ret = avcodec_receive_frame(lane.dec.get(), frame)) >= 0) {
        if (lane.type == AVMEDIA_TYPE_VIDEO)
            takeVideoFrame(lane, frame);
        else
            takeAudioFrame(lane, frame);
        av_frame_unref(frame);
    }
    if (ret != AVERROR(EAGAIN) && ret != AVERROR_EOF)
        EngineLog(QStringLiteral("Decoding error in %1: %2").arg(m_inOpt.InFileName, AVErrorText(ret)));
}

void Job::takeVideoFrame(Lane &lane, AVFrame *frame)
{
    int64_t ts = frame->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE)
        ts = lane.nextTs != AV_NOPTS_VALUE ? lane.nextTs : lane.startTs;
    int64_t duration = frame->pkt_duration;
    if (duration <= 0) {
        const AVRational rate = av_guess_frame_rate(m_in.get(), lane.in, frame);
        duration = rate.num > 0 ? av_rescale_q(1, av_inv_q(rate), lane.in->time_base) : 1;
    }
    lane.nextTs = ts + std::max<int64_t>(duration, 1);
    if (lane.done)
        return;
    if (ts >= lane.limitTs) {
        lane.done = true;
        return;
    }
    if (ts < lane.startTs)
        return; // before the start offset: decoded only to reach it

    if (m_hooks.videoFrame) {
        const int64_t sourceUs = av_rescale_q(ts, lane.in->time_base, kMicroseconds) - m_fileStart;
        m_hooks.videoFrame(frame, lane.framesIn, sourceUs);
    }
    if (m_hooks.convertedFrame)
        m_hooks.convertedFrame(frame);

    // The first picture stands from the start, also where the source's picture begins
    // after its sound: the frame rate step repeats it until the next one is due.
    frame->pts = lane.framesIn == 0 ? 0 : ts - lane.startTs;
    ++lane.framesIn;
    const VideoInput &in = lane.videoInput;
    if (frame->width != in.width || frame->height != in.height || frame->format != in.format)
        rebuildVideoGraph(lane, frame);
    const int ret = av_buffersrc_add_frame_flags(lane.graph.source, frame, AV_BUFFERSRC_FLAG_KEEP_REF);
    if (ret < 0)
        FailAV(QCoreApplication::translate("Transcoder", "Cannot convert the picture of %1").arg(source()), ret);
    drain(lane);
}

void Job::rebuildVideoGraph(Lane &lane, const AVFrame *frame)
{
    // The source changed its picture size or format midway: filter the new pictures to
    // the size and format the encoder was opened with.
    drain(lane);
    lane.videoInput.width = frame->width;
    lane.videoInput.height = frame->height;
    lane.videoInput.format = AVPixelFormat(frame->format);
    const AVCodecContext *enc = lane.enc.get();
    const QString description = lane.description + QStringLiteral(",scale=%1:%2,setsar=%3/%4,format=%5")
                                                       .arg(enc->width)
                                                       .arg(enc->height)
                                                       .arg(std::max(1, enc->sample_aspect_ratio.num))
                                                       .arg(std::max(1, enc->sample_aspect_ratio.den))
                                                       .arg(QString::fromUtf8(av_get_pix_fmt_name(enc->pix_fmt)));
    try {
        lane.graph = BuildVideoGraph(lane.videoInput, description);
    } catch (const std::runtime_error &e) {
        Fail(QCoreApplication::translate("Transcoder", "Cannot convert the picture of %1: ").arg(source()) +
             QString::fromUtf8(e.what()));
    }
}

void Job::takeAudioFrame(Lane &lane, AVFrame *frame)
{
    const AVRational sampleBase{1, frame->sample_rate > 0 ? frame->sample_rate : lane.dec->sample_rate};
    int64_t ts = frame->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE)
        ts = lane.nextTs != AV_NOPTS_VALUE ? lane.nextTs : lane.startTs;
    lane.nextTs = ts + av_rescale_q(frame->nb_samples, sampleBase, lane.in->time_base);
    if (lane.done)
        return;
    if (ts >= lane.limitTs) {
        lane.done = true;
        return;
    }
    int64_t first = av_rescale_q(ts - lane.startTs, lane.in->time_base, sampleBase);
    if (first + frame->nb_samples <= 0)
        return; // wholly before the start offset
    // Most containers' sound time stamps jitter by a few milliseconds (Matroska and WebM
    // store milliseconds). A frame that starts within 0.1 s of where the sound so far
    // ends follows on from it: it goes to the resampler there, moved by the slowly
    // averaged difference between stamps and samples (the drift), which the resampler
    // then absorbs by stretching. A frame further away is a real gap or overlap, which
    // the resampler fills with silence or drops.
    if (lane.soundNext != AV_NOPTS_VALUE && std::abs(first - lane.soundNext) < sampleBase.den / 10) {
        lane.drift += (double(first - lane.soundNext) - lane.drift) / 16;
        lane.soundNext += frame->nb_samples;
        first = lane.soundNext - frame->nb_samples + std::llround(lane.drift);
    } else {
        lane.drift = 0;
        lane.soundNext = first + frame->nb_samples;
    }
    frame->pts = first;
    lane.soundEnd =
        std::max(lane.soundEnd, av_rescale(first + frame->nb_samples, lane.dec->sample_rate, sampleBase.den));
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC &&
        frame->ch_layout.nb_channels == lane.dec->ch_layout.nb_channels)
        av_channel_layout_copy(&frame->ch_layout, &lane.dec->ch_layout);
    ++lane.framesIn;
    const int ret = av_buffersrc_add_frame_flags(lane.graph.source, frame, AV_BUFFERSRC_FLAG_KEEP_REF);
    if (ret < 0) {
        EngineLog(QStringLiteral("Skipped sound that changed its format midway in %1").arg(m_inOpt.InFileName));
        return;
    }
    drain(lane);
}

void Job::drain(Lane &lane)
{
    AVFrame *out = m_filtered.get();
    for (;;) {
        const int ret =
            lane.dvPictureRate.num
                ? av_buffersink_get_samples(lane.graph.sink, out, DvSoundSamples(lane.dvPictureRate, lane.dvPictures))
                : av_buffersink_get_frame(lane.graph.sink, out);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return;
        if (ret < 0)
            FailAV(QCoreApplication::translate("Transcoder", "Cannot convert %1: filtering failed").arg(source()), ret);
        ++lane.dvPictures;
        encode(lane, out);
        av_frame_unref(out);
    }
}

// Hands a filtered frame (null: the end) to the lane's encoder, or to its encode stage.
void Job::encode(Lane &lane, AVFrame *frame)
{
    if (frame && lane.type == AVMEDIA_TYPE_AUDIO) {
        // The sound's time is the samples encoded so far (its time base is one sample).
        frame->pts = lane.samplesOut;
        lane.samplesOut += frame->nb_samples;
    } else if (frame) {
        // Here, on the task's thread: a picture size change rebuilds the graph.
        if (frame->pts != AV_NOPTS_VALUE)
            frame->pts = av_rescale_q(frame->pts, av_buffersink_get_time_base(lane.graph.sink), lane.enc->time_base);
        frame->pict_type = AV_PICTURE_TYPE_NONE;
    }
    if (!lane.encodeStage)
        encodePicture(lane, frame);
    else if (frame)
        lane.encodeStage->push(frame);
    else
        lane.encodeStage->finish();
}

void Job::stopEncodeStages()
{
    for (auto &lane : m_lanes)
        if (lane->encodeStage)
            lane->encodeStage->stop();
}

// Sends a frame (null: the end) to the encoder and writes what comes out: on the task's
// thread, or on the lane's encode stage.
void Job::encodePicture(Lane &lane, AVFrame *frame)
{
    AVCodecContext *enc = lane.enc.get();
    int ret = avcodec_send_frame(enc, frame);
    if (ret == AVERROR_EOF && !frame)
        return;
    if (ret < 0)
        FailAV(QCoreApplication::translate("Transcoder", "Cannot convert %1: encoding with %2 failed")
                   .arg(source(), QString::fromUtf8(enc->codec->name)),
               ret);
    if (frame && lane.type == AVMEDIA_TYPE_VIDEO)
        ++lane.framesOut;
    AVPacket *pkt = lane.encoded.get();
    while ((ret = avcodec_receive_packet(enc, pkt)) >= 0) {
        pkt->stream_index = lane.out->index;
        av_packet_rescale_ts(pkt, enc->time_base, lane.out->time_base);
        write(pkt);
    }
    if (ret != AVERROR(EAGAIN) && ret != AVERROR_EOF)
        FailAV(QCoreApplication::translate("Transcoder", "Cannot convert %1: encoding with %2 failed")
                   .arg(source(), QString::fromUtf8(enc->codec->name)),
               ret);
}

void Job::copySubtitle(AVPacket *pkt)
{
    const Lane &timing = m_subTiming;
    const int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
    if (ts == AV_NOPTS_VALUE || ts + std::max<int64_t>(pkt->duration, 0) < timing.startTs || ts >= timing.limitTs)
        return;
    if (pkt->pts != AV_NOPTS_VALUE)
        pkt->pts -= timing.startTs;
    if (pkt->dts != AV_NOPTS_VALUE)
        pkt->dts -= timing.startTs;
    av_packet_rescale_ts(pkt, m_subIn->time_base, m_subOut->time_base);
    pkt->stream_index = m_subOut->index;
    pkt->pos = -1;
    write(pkt);
}

void Job::write(AVPacket *pkt)
{
    std::lock_guard lock(m_writeMutex);
    const AVRational tb = m_out->streams[pkt->stream_index]->time_base;
    if (pkt->pts != AV_NOPTS_VALUE && m_out->streams[pkt->stream_index]->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
        m_outputUs =
            std::max(m_outputUs, av_rescale_q(pkt->pts + std::max<int64_t>(pkt->duration, 0), tb, kMicroseconds));
    const int ret = av_interleaved_write_frame(m_out.get(), pkt);
    if (ret < 0)
        FailAV(QCoreApplication::translate("Transcoder", "Cannot write %1").arg(m_dest), ret);
    ++m_packetsWritten;
}

void Job::reportProgress(bool force)
{
    if (!m_hooks.progress)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - m_lastReport < std::chrono::milliseconds(500))
        return;
    m_lastReport = now;
    TProgressInfo info;
    info.TaskIndex = m_task;
    for (auto &lane : m_lanes)
        if (lane->type == AVMEDIA_TYPE_VIDEO)
            info.FrameNumber = lane->framesOut;
    {
        std::lock_guard lock(m_writeMutex);
        info.CurrentSize = m_out && m_out->pb ? avio_tell(m_out->pb) : 0;
        info.CurrentDuration = m_outputUs;
        info.TotalDuration = m_total;
    }
    // Outside the lock: the hook may take its time, and the encoding thread writes on.
    m_hooks.progress(info);
}

} // namespace transcode

TranscodeResult Transcode(int taskIndex, const TInputOptions &input, const TOutputOptions &output, TaskControl &control,
                          const TranscodeHooks &hooks)
{
    transcode::Job job(taskIndex, input, output, control, hooks);
    return job.run();
}
