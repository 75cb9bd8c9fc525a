#include "engine/Transcoder.h"

#include "engine/DevicePresets.h"
#include "engine/DiscTarget.h"
#include "engine/EncodeStage.h"
#include "engine/EncoderChoice.h"
#include "engine/EncoderTuning.h"
#include "engine/EngineLog.h"
#include "engine/FFmpegPtr.h"
#include "engine/FilterGraph.h"
#include "engine/OptionText.h"
#include "engine/PartFile.h"
#include "engine/StreamCopy.h"
#include "engine/StreamInfo.h"
#include "engine/TAVProbe.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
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

namespace {

constexpr AVRational kMicroseconds{1, AV_TIME_BASE};

class Failure : public std::runtime_error
{
public:
    explicit Failure(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

[[noreturn]] void Fail(const QString &message)
{
    throw Failure(message);
}

// The message, plain words for the failures a user can mend, then FFmpeg's own words in
// brackets: its return codes alone rarely say what is wrong.
[[noreturn]] void FailAV(const QString &what, int code)
{
    QString message = what;
    if (const QString plain = PlainSystemReason(code); !plain.isEmpty())
        message += QStringLiteral(": ") + plain;
    Fail(message + FFmpegWords(code));
}

struct OutputContextFree
{
    void operator()(AVFormatContext *c) const
    {
        if (c->pb && !(c->oformat->flags & AVFMT_NOFILE))
            avio_closep(&c->pb);
        avformat_free_context(c);
    }
};
using OutputContextPtr = std::unique_ptr<AVFormatContext, OutputContextFree>;

// Whether a picture lane encodes on a thread of its own (EncodeStage): on a machine
// with more than one core, reading, decoding, the hook and the filters of the next
// pictures then run while the encoder works on these.
bool EncodePicturesApart()
{
    static const bool apart = std::thread::hardware_concurrency() > 1;
    return apart;
}

// One converted stream: decoder, filters, encoder.
//
// Threads: everything but the encoder runs on the task's thread. A picture lane with an
// encodeStage encodes (enc, encoded, framesOut) on the stage's thread; framesOut is read
// for progress from the task's thread.
struct Lane
{
    AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
    AVStream *in = nullptr;
    CodecContextPtr dec;
    BuiltGraph graph;
    VideoInput videoInput; // what the video graph was built for
    QString description;   // the video graph's filters
    CodecContextPtr enc;
    AVStream *out = nullptr;
    int64_t startTs = 0;             // source ticks of output time 0
    int64_t limitTs = INT64_MAX;     // source ticks where the output ends
    int64_t nextTs = AV_NOPTS_VALUE; // predicted time of a frame that carries none
    bool done = false;               // no more input wanted
    int64_t framesIn = 0;
    std::atomic<int64_t> framesOut = 0;
    PacketPtr encoded{av_packet_alloc()};
    std::unique_ptr<EncodeStage> encodeStage; // declared after what it uses: stopped first
    // Sound: the end of the source's sound in samples at the decoder's rate, counted
    // from the start offset; silence pads the output from there when the picture lasts
    // longer.
    int64_t soundEnd = 0;
    int64_t samplesOut = 0;             // samples handed to the encoder
    int64_t soundNext = AV_NOPTS_VALUE; // where the next frame follows on, in samples
    double drift = 0;                   // stamps less samples, averaged
    // Sound for DV: one picture's share per packet, at the picture rate (0/1 otherwise).
    AVRational dvPictureRate{0, 1};
    int64_t dvPictures = 0;
};

class Job
{
public:
    Job(int task, const TInputOptions &in, const TOutputOptions &out, TaskControl &control, const TranscodeHooks &hooks)
        : m_task(task)
        , m_inOpt(in)
        , m_outOpt(out)
        , m_control(control)
        , m_hooks(hooks)
    {}

    TranscodeResult run();

private:
    void openInput();
    void openOutput();
    void createOutput();
    struct ChosenStreams
    {
        AVStream *video = nullptr;
        AVStream *audio = nullptr;
        AVStream *subs = nullptr;
        std::vector<AVStream *> moreAudio, moreSubs; // kept with AllTracks
        bool readVideo = false, readAudio = false;   // the task takes them
    };
    ChosenStreams chooseStreams();
    void startCopyAtKeyFrame(AVStream *video);
    void writeHeader();
    void setupVideo(AVStream *st, const AVCodec *codec);
    void setupAudio(AVStream *st, const AVCodec *codec);
    void setupSubtitles(AVStream *st);
    void setupCopy(AVStream *st);
    bool readingDone() const;
    void seekToStart();
    void readAll();
    void flush();
    void decode(Lane &lane, const AVPacket *pkt);
    void takeVideoFrame(Lane &lane, AVFrame *frame);
    void takeAudioFrame(Lane &lane, AVFrame *frame);
    void rebuildVideoGraph(Lane &lane, const AVFrame *frame);
    void drain(Lane &lane);
    int64_t endOf(const Lane &lane) const;
    void padWithSilence(Lane &lane, int64_t endUs);
    void encode(Lane &lane, AVFrame *frame);
    void encodePicture(Lane &lane, AVFrame *frame);
    void stopEncodeStages();
    void copySubtitle(AVPacket *pkt);
    void write(AVPacket *pkt);
    void reportProgress(bool force);
    void setTimes(Lane &lane) const;
    Lane *laneOf(int streamIndex);
    const QString &source() const { return m_inOpt.InFileName; }

    // Threads: the task's thread runs the job; encode stages (EncodeStage) encode their
    // lanes' pictures beside it. m_writeMutex guards the output file (m_out's writes and
    // position), m_outputUs and m_packetsWritten, which both threads reach through write().
    int m_task;
    TInputOptions m_inOpt;
    TOutputOptions m_outOpt;
    TaskControl &m_control;
    const TranscodeHooks &m_hooks;

    QString m_dest;
    QString m_temp;
    TPartFile m_part; // holds m_temp's lock until the task is done with it
    InputContextPtr m_in;
    OutputContextPtr m_out;
    std::vector<std::unique_ptr<Lane>> m_lanes;
    std::vector<TCopiedStream> m_copies; // streams passed through untouched
    int64_t m_copyEarlyUs = 0;           // how far before the start offset a copied picture starts
    AVStream *m_subIn = nullptr;
    AVStream *m_subOut = nullptr;
    Lane m_subTiming; // start and limit of the subtitle stream
    FramePtr m_frame{av_frame_alloc()};
    FramePtr m_filtered{av_frame_alloc()};
    PacketPtr m_packet{av_packet_alloc()};
    std::mutex m_writeMutex;
    int64_t m_fileStart = 0; // µs
    // Source time (µs) of output time 0: the start offset, else where the first of the
    // converted streams begins (a stream left out does not delay the others).
    int64_t m_origin = 0;
    int64_t m_outputUs = 0;
    int64_t m_packetsWritten = 0;
    int64_t m_total = -1;
    std::chrono::steady_clock::time_point m_lastReport;
};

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

void Job::openInput()
{
    const QString path = m_inOpt.InFileName;
    const AVInputFormat *forced = nullptr;
    if (!m_inOpt.InFormat.isEmpty() && !(forced = av_find_input_format(m_inOpt.InFormat.toUtf8().constData())))
        Fail(QCoreApplication::translate("Transcoder", "Cannot open %1: the input format \"%2\" is unknown")
                 .arg(path, m_inOpt.InFormat));
    AVFormatContext *ic = nullptr;
    int ret = avformat_open_input(&ic, path.toUtf8().constData(), forced, nullptr);
    if (ret < 0) {
        const QFileInfo info(path);
        if (!info.exists())
            Fail(QCoreApplication::translate("Transcoder", "Cannot open %1: the file no longer exists").arg(path));
        if (!info.isReadable())
            Fail(QCoreApplication::translate("Transcoder",
                                             "Cannot open %1: the file cannot be read; check its permissions")
                     .arg(path));
        FailAV(QCoreApplication::translate("Transcoder",
                                           "Cannot open %1: it is not a media file that can be read, or it is damaged")
                   .arg(path),
               ret);
    }
    m_in.reset(ic);
    ret = FindStreamInfo(ic);
    if (ret < 0)
        FailAV(QCoreApplication::translate("Transcoder", "Cannot read the streams of %1: the file may be damaged")
                   .arg(path),
               ret);
    m_fileStart = ic->start_time == AV_NOPTS_VALUE ? 0 : ic->start_time;

    const int64_t start = m_inOpt.StartOffset.value_or(0);
    if (m_outOpt.DurationLimit)
        m_total = *m_outOpt.DurationLimit;
    else if (ic->duration != AV_NOPTS_VALUE && ic->duration > 0)
        m_total = std::max<int64_t>(0, ic->duration - start);
}

// The output's container, chosen by the format the task names or else by the
// destination's extension; a disc standard fills in what the task left at the defaults.
void Job::createOutput()
{
    m_dest = m_outOpt.OutFileName;
    if (m_dest.isEmpty())
        Fail(QCoreApplication::translate("Transcoder", "No output file was set for %1").arg(m_inOpt.InFileName));
    const QFileInfo destInfo(m_dest);
    if (destInfo.exists() && destInfo.canonicalFilePath() == QFileInfo(m_inOpt.InFileName).canonicalFilePath())
        Fail(QCoreApplication::translate(
                 "Transcoder", "The output file %1 would replace its own source: choose another output folder")
                 .arg(m_dest));

    AVRational sourceRate{0, 1};
    for (unsigned i = 0; i < m_in->nb_streams; ++i)
        if (m_in->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !IsAttachedPicture(m_in->streams[i])) {
            sourceRate = av_guess_frame_rate(m_in.get(), m_in->streams[i], nullptr);
            break;
        }
    m_outOpt = ApplyDiscTarget(m_outOpt, sourceRate);

    AVFormatContext *oc = nullptr;
    const QByteArray formatName = m_outOpt.OutFormat.trimmed().toUtf8();
    int ret = avformat_alloc_output_context2(&oc, nullptr, formatName.isEmpty() ? nullptr : formatName.constData(),
                                             m_dest.toUtf8().constData());
    if (ret < 0 || !oc) {
        if (!formatName.isEmpty())
            Fail(QCoreApplication::translate("Transcoder", "Cannot convert %1: the output format \"%2\" is unknown")
                     .arg(source(), QString::fromUtf8(formatName)));
        Fail(QCoreApplication::translate("Transcoder",
                                         "Cannot convert %1: the extension of %2 does not tell an output format")
                 .arg(source(), m_dest));
    }
    m_out.reset(oc);
}

void Job::openOutput()
{
    createOutput();
    AVFormatContext *oc = m_out.get();
    const ChosenStreams chosen = chooseStreams();
    AVStream *const video = chosen.video;
    AVStream *const audio = chosen.audio;
    if (!video && !audio)
        Fail((chosen.readVideo && chosen.readAudio
                  ? QCoreApplication::translate("Transcoder", "%1 has no audio or video to convert")
              : chosen.readVideo ? QCoreApplication::translate("Transcoder", "%1 has no video to convert")
                                 : QCoreApplication::translate("Transcoder", "%1 has no audio to convert"))
                 .arg(source()));
    // The DV muxer's own complaint about a missing picture speaks of bit rates.
    if (!video && QByteArray(oc->oformat->name) == "dv")
        Fail(QCoreApplication::translate("Transcoder", "DV needs a picture: %1 has no video").arg(source()));
    // Both encoders are looked up before either is set up, so that a missing one is
    // reported as such rather than as some other complaint of the first.
    QString why;
    const AVCodec *videoCodec = nullptr;
    const AVCodec *audioCodec = nullptr;
    const bool copyVideo = video && IsCopyEncoder(m_outOpt.VideoCodecName);
    const bool copyAudio = audio && IsCopyEncoder(m_outOpt.AudioCodecName);
    if (copyVideo) {
        why = CopyPictureRefusal(m_outOpt, video->codecpar->width, video->codecpar->height);
        if (why.isEmpty())
            why = CopyContainerRefusal(oc->oformat, video->codecpar);
    }
    if (why.isEmpty() && copyAudio)
        why = CopySoundRefusal(m_outOpt);
    if (why.isEmpty() && copyAudio)
        why = CopyContainerRefusal(oc->oformat, audio->codecpar);
    if (!why.isEmpty())
        Fail(QCoreApplication::translate("Transcoder", "Cannot convert %1: %2").arg(source(), why));
    if (copyVideo && m_inOpt.StartOffset.value_or(0) > 0)
        startCopyAtKeyFrame(video);
    if (video && !copyVideo &&
        !(videoCodec = FindEncoder(m_outOpt.VideoCodecName, oc->oformat, AVMEDIA_TYPE_VIDEO, &why)))
        Fail(QCoreApplication::translate("Transcoder", "Cannot convert %1: %2").arg(source(), why));
    if (audio && !copyAudio &&
        !(audioCodec = FindEncoder(m_outOpt.AudioCodecName, oc->oformat, AVMEDIA_TYPE_AUDIO, &why)))
        Fail(QCoreApplication::translate("Transcoder", "Cannot convert %1: %2").arg(source(), why));
    m_origin = m_fileStart + m_inOpt.StartOffset.value_or(0);
    if (m_inOpt.StartOffset.value_or(0) <= 0) {
        int64_t first = INT64_MAX;
        for (const AVStream *st : {video, audio, chosen.subs})
            if (st && st->start_time != AV_NOPTS_VALUE)
                first = std::min(first, av_rescale_q(st->start_time, st->time_base, kMicroseconds));
        if (first != INT64_MAX)
            m_origin = first;
    }
    if (copyVideo)
        setupCopy(video);
    else if (video)
        setupVideo(video, videoCodec);
    if (copyAudio)
        setupCopy(audio);
    else if (audio)
        setupAudio(audio, audioCodec);
    for (AVStream *st : chosen.moreAudio) {
        if (copyAudio && !CopyContainerRefusal(oc->oformat, st->codecpar).isEmpty())
            st->discard = AVDISCARD_ALL; // a further track the container cannot hold
        else
            copyAudio ? setupCopy(st) : setupAudio(st, audioCodec);
    }
    if (chosen.subs)
        setupSubtitles(chosen.subs);
    for (AVStream *st : chosen.moreSubs)
        if (avformat_query_codec(oc->oformat, st->codecpar->codec_id, FF_COMPLIANCE_NORMAL) == 1)
            setupCopy(st);
        else
            st->discard = AVDISCARD_ALL;

    writeHeader();
}

Job::ChosenStreams Job::chooseStreams()
{
    ChosenStreams c;
    c.readVideo = !m_outOpt.NoVideo && ExtraOption(m_inOpt.ExtraOptions, QStringLiteral("vn")) != "1";
    c.readAudio = !m_outOpt.NoAudio && ExtraOption(m_inOpt.ExtraOptions, QStringLiteral("an")) != "1";
    const bool readSubs = !m_outOpt.NoSubtitles && ExtraOption(m_inOpt.ExtraOptions, QStringLiteral("sn")) != "1";
    for (unsigned i = 0; i < m_in->nb_streams; ++i) {
        AVStream *st = m_in->streams[i];
        const AVMediaType type = st->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO && !IsAttachedPicture(st) && !c.video && c.readVideo)
            c.video = st;
        else if (type == AVMEDIA_TYPE_AUDIO && !c.audio && c.readAudio)
            c.audio = st;
        else if (type == AVMEDIA_TYPE_SUBTITLE && !c.subs && readSubs)
            c.subs = st;
        else if (type == AVMEDIA_TYPE_AUDIO && c.readAudio && m_outOpt.AllTracks)
            c.moreAudio.push_back(st);
        else if (type == AVMEDIA_TYPE_SUBTITLE && readSubs && m_outOpt.AllTracks && IsTextSubtitle(st))
            c.moreSubs.push_back(st);
        else
            st->discard = AVDISCARD_ALL;
    }
    return c;
}

// A copied picture starts at a key frame: the whole part to convert moves back to the
// one at or before the start offset, so sound and picture stay together.
void Job::startCopyAtKeyFrame(AVStream *video)
{
    const int64_t asked = m_fileStart + *m_inOpt.StartOffset;
    if (const auto key = KeyFrameAtOrBefore(m_in.get(), video, asked)) {
        m_copyEarlyUs = asked - *key;
        m_inOpt.StartOffset = *key - m_fileStart;
        // The end stays where it was asked: the part grows by what the start moved.
        if (m_outOpt.DurationLimit)
            *m_outOpt.DurationLimit += m_copyEarlyUs;
        if (m_total >= 0)
            m_total += m_copyEarlyUs;
    }
    // Back to the beginning when there is no start left to seek to; the search read on.
    if (m_inOpt.StartOffset.value_or(0) <= 0 &&
        avformat_seek_file(m_in.get(), -1, INT64_MIN, m_fileStart, m_fileStart, 0) < 0)
        Fail(QCoreApplication::translate("Transcoder", "Cannot convert %1: it cannot be read again from its beginning")
                 .arg(source()));
}

// Opens the temporary file and writes the container's header, every stream set up.
void Job::writeHeader()
{
    AVFormatContext *oc = m_out.get();
    int ret = 0;
    av_dict_copy(&oc->metadata, m_in->metadata, 0);
    if (m_outOpt.PacketSize > 0)
        oc->packet_size = unsigned(m_outOpt.PacketSize);
    Dictionary muxOptions;
    if (m_outOpt.MuxRate > 0)
        av_dict_set_int(muxOptions.address(), "muxrate", m_outOpt.MuxRate, 0);
    if (m_outOpt.MuxPreload >= 0)
        av_dict_set_int(muxOptions.address(), "preload", int64_t(m_outOpt.MuxPreload * AV_TIME_BASE), 0);
    const QByteArray muxer(oc->oformat->name);
    if (muxer == "ipod" || muxer == "psp")
        av_dict_set(muxOptions.address(), "movflags", "+faststart", 0); // devices play from the start of the file

    // A hidden temporary name beside the destination, locked while this task writes it
    // (so that no cleaner takes it for a dead writer's): renamed over it only on success.
    QString partError;
    if (!m_part.Create(m_dest, &partError))
        Fail(QCoreApplication::translate("Transcoder", "Cannot create %1: %2").arg(m_dest, partError));
    m_temp = m_part.Path();
    // Muxers that reopen their file (to move the index to the front) go by the URL.
    av_freep(&oc->url);
    oc->url = av_strdup(m_temp.toUtf8().constData());
    if (!oc->url)
        throw std::bad_alloc();
    if (!(oc->oformat->flags & AVFMT_NOFILE)) {
        ret = avio_open(&oc->pb, m_temp.toUtf8().constData(), AVIO_FLAG_WRITE);
        if (ret < 0)
            FailAV(QCoreApplication::translate("Transcoder", "Cannot create %1").arg(m_dest), ret);
    }
    ret = avformat_write_header(oc, muxOptions.address());
    if (ret < 0) {
        QStringList codecs;
        for (const auto &lane : m_lanes)
            codecs << QString::fromUtf8(lane->enc->codec->name);
        FailAV(QCoreApplication::translate(
                   "Transcoder", "Cannot write %1: the %2 container does not take %3 with these settings; choose "
                                 "another format or encoder")
                   .arg(m_dest, QString::fromUtf8(oc->oformat->name), codecs.join(QStringLiteral(" and "))),
               ret);
    }
}

void Job::setTimes(Lane &lane) const
{
    lane.startTs = av_rescale_q(m_origin, kMicroseconds, lane.in->time_base);
    if (m_outOpt.DurationLimit)
        lane.limitTs = lane.startTs + av_rescale_q(*m_outOpt.DurationLimit, kMicroseconds, lane.in->time_base);
}

CodecContextPtr OpenDecoder(AVStream *st, const QString &source)
{
    QString why;
    CodecContextPtr dec = OpenStreamDecoder(st, &why);
    if (!dec)
        Fail(QCoreApplication::translate("Transcoder", "Cannot convert %1: %2").arg(source, why));
    return dec;
}

void OpenEncoder(Lane &lane, const AVCodec *codec, AVFormatContext *oc, AVDictionary **options, const QString &source)
{
    if (oc->oformat->flags & AVFMT_GLOBALHEADER)
        lane.enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    lane.enc->thread_count = 0;
    const int ret = avcodec_open2(lane.enc.get(), codec, options);
    if (ret < 0)
        FailAV(QCoreApplication::translate(
                   "Transcoder",
                   "Cannot convert %1: the encoder %2 does not accept these settings; choose another size, "
                   "rate or encoder in the format's settings")
                   .arg(source, QString::fromUtf8(codec->name)),
               ret);
    lane.out = avformat_new_stream(oc, nullptr);
    if (!lane.out)
        throw std::bad_alloc();
    if (avcodec_parameters_from_context(lane.out->codecpar, lane.enc.get()) < 0)
        throw std::bad_alloc();
    lane.out->time_base = lane.enc->time_base;
    av_dict_copy(&lane.out->metadata, lane.in->metadata, 0);
}

void Job::setupVideo(AVStream *st, const AVCodec *codec)
{
    auto lane = std::make_unique<Lane>();
    lane->type = AVMEDIA_TYPE_VIDEO;
    lane->in = st;
    lane->dec = OpenDecoder(st, source());
    AVCodecContext *dec = lane->dec.get();
    if (dec->pix_fmt == AV_PIX_FMT_NONE || dec->width <= 0 || dec->height <= 0)
        Fail(QCoreApplication::translate("Transcoder",
                                         "Cannot convert %1: its picture size cannot be told; the file may be damaged")
                 .arg(source()));
    setTimes(*lane);

    AVRational rate = av_guess_frame_rate(m_in.get(), st, nullptr);
    if (!m_outOpt.FrameRateText.trimmed().isEmpty()) {
        const auto wanted = ParseFrameRateText(m_outOpt.FrameRateText);
        if (!wanted)
            Fail(QCoreApplication::translate("Transcoder", "Cannot convert %1: the frame rate \"%2\" is not a number")
                     .arg(source(), m_outOpt.FrameRateText));
        rate = *wanted;
    }
    if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) > 1000)
        rate = AVRational{25, 1};
    rate = ChooseFrameRate(codec, rate);
    av_reduce(&rate.num, &rate.den, rate.num, rate.den, 65535);

    if (!m_outOpt.FrameSizeText.trimmed().isEmpty() && !ParseFrameSizeText(m_outOpt.FrameSizeText))
        Fail(QCoreApplication::translate("Transcoder", "Cannot convert %1: the frame size \"%2\" is not WIDTHxHEIGHT")
                 .arg(source(), m_outOpt.FrameSizeText));

    Dictionary options;
    AVPixelFormat outFormat = PlayablePixelFormat(codec, ChooseVideoFormat(codec, dec->pix_fmt));
    if (const TDevicePreset *preset = FindDevicePreset(m_outOpt.EncoderPreset);
        preset && QByteArray(codec->name) == "libx264") {
        av_dict_set(options.address(), "profile", preset->profile, 0);
        av_dict_set(options.address(), "level", preset->level, 0);
        outFormat = AV_PIX_FMT_YUV420P;
    }
    if (m_outOpt.ScanOffset)
        av_dict_set(options.address(), "scan_offset", "1", 0);
    lane->videoInput = VideoInput{dec->width,
                                  dec->height,
                                  dec->pix_fmt,
                                  st->time_base,
                                  av_guess_sample_aspect_ratio(m_in.get(), st, nullptr),
                                  av_guess_frame_rate(m_in.get(), st, nullptr)};
    lane->description = VideoFilterDescription(m_outOpt, dec->width, dec->height, rate, outFormat);
    try {
        lane->graph = BuildVideoGraph(lane->videoInput, lane->description);
        if (codec->id == AV_CODEC_ID_DVVIDEO)
            if (const auto dvFormat = DvPixelFormatFor(codec, av_buffersink_get_w(lane->graph.sink),
                                                       av_buffersink_get_h(lane->graph.sink), outFormat, rate)) {
                outFormat = *dvFormat;
                lane->description = VideoFilterDescription(m_outOpt, dec->width, dec->height, rate, outFormat);
                lane->graph = BuildVideoGraph(lane->videoInput, lane->description);
            }
    } catch (const std::runtime_error &e) {
        Fail(QCoreApplication::translate("Transcoder", "Cannot convert the picture of %1: ").arg(source()) +
             QString::fromUtf8(e.what()));
    }

    lane->enc.reset(avcodec_alloc_context3(codec));
    if (!lane->enc)
        throw std::bad_alloc();
    AVCodecContext *enc = lane->enc.get();
    AVFilterContext *sink = lane->graph.sink;
    enc->width = av_buffersink_get_w(sink);
    enc->height = av_buffersink_get_h(sink);
    enc->pix_fmt = AVPixelFormat(av_buffersink_get_format(sink));
    enc->sample_aspect_ratio = av_buffersink_get_sample_aspect_ratio(sink);
    enc->framerate = rate;
    enc->time_base = av_inv_q(rate);
    if (m_outOpt.VideoBitsPerSec > 0)
        enc->bit_rate = m_outOpt.VideoBitsPerSec;
    ApplyEncoderTuning(codec, m_outOpt.VideoQuality, enc, options.address());
    if (m_outOpt.GopSize > 0)
        enc->gop_size = m_outOpt.GopSize;
    if (m_outOpt.MaxRate > 0)
        enc->rc_max_rate = m_outOpt.MaxRate;
    if (m_outOpt.MinRate > 0)
        enc->rc_min_rate = m_outOpt.MinRate;
    if (m_outOpt.BufferSize > 0)
        enc->rc_buffer_size = m_outOpt.BufferSize;
    const AVPixFmtDescriptor *outDesc = av_pix_fmt_desc_get(enc->pix_fmt);
    const AVPixFmtDescriptor *inDesc = av_pix_fmt_desc_get(dec->pix_fmt);
    if (outDesc && inDesc && (outDesc->flags & AV_PIX_FMT_FLAG_RGB) == (inDesc->flags & AV_PIX_FMT_FLAG_RGB)) {
        enc->colorspace = dec->colorspace;
        enc->color_primaries = dec->color_primaries;
        enc->color_trc = dec->color_trc;
        enc->color_range = dec->color_range;
    }
    if (QString::fromUtf8(outDesc ? outDesc->name : "").startsWith(QLatin1String("yuvj")))
        enc->color_range = AVCOL_RANGE_JPEG;

    OpenEncoder(*lane, codec, m_out.get(), options.address(), source());
    TagForPlayers(lane->out->codecpar, m_out->oformat);
    lane->out->sample_aspect_ratio = enc->sample_aspect_ratio;
    lane->out->avg_frame_rate = rate;
    if (!lane->encoded)
        throw std::bad_alloc();
    if (EncodePicturesApart())
        lane->encodeStage =
            std::make_unique<EncodeStage>([this, l = lane.get()](AVFrame *frame) { encodePicture(*l, frame); });
    m_lanes.push_back(std::move(lane));
}

void Job::setupAudio(AVStream *st, const AVCodec *codec)
{
    auto lane = std::make_unique<Lane>();
    lane->type = AVMEDIA_TYPE_AUDIO;
    lane->in = st;
    lane->dec = OpenDecoder(st, source());
    AVCodecContext *dec = lane->dec.get();
    if (dec->sample_fmt == AV_SAMPLE_FMT_NONE || dec->sample_rate <= 0 || dec->ch_layout.nb_channels <= 0)
        Fail(QCoreApplication::translate("Transcoder",
                                         "Cannot convert %1: its sound format cannot be told; the file may be damaged")
                 .arg(source()));
    // No sound is sampled faster than 768 kHz. A damaged header can claim a thousand
    // million samples a second, and a resampler for that takes seconds and gigabytes
    // only to fail.
    constexpr int kMaxSampleRate = 1'000'000;
    if (dec->sample_rate > kMaxSampleRate)
        Fail(QCoreApplication::translate(
                 "Transcoder", "Cannot convert %1: its sound claims %2 samples a second; the file may be damaged")
                 .arg(source())
                 .arg(dec->sample_rate));
    if (dec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        const int channels = dec->ch_layout.nb_channels;
        av_channel_layout_uninit(&dec->ch_layout);
        av_channel_layout_default(&dec->ch_layout, channels);
    }
    setTimes(*lane);

    // DV carries two channels at 48 kHz with each picture, whatever the task asked.
    const bool dv = QByteArray(m_out->oformat->name) == "dv";
    const int rate =
        dv ? 48000 : ChooseSampleRate(codec, m_outOpt.SampleRateHz > 0 ? m_outOpt.SampleRateHz : dec->sample_rate);
    const int channels = dv ? 2 : m_outOpt.ChannelCount;
    ChannelLayout wanted;
    if (channels > 0)
        av_channel_layout_default(wanted.get(), channels);
    else
        av_channel_layout_copy(wanted.get(), &dec->ch_layout);
    ChannelLayout layout;
    ChooseChannelLayout(codec, *wanted.get(), layout.get());
    const AVSampleFormat format = ChooseSampleFormat(codec, dec->sample_fmt);

    char layoutName[128] = {};
    av_channel_layout_describe(layout.get(), layoutName, sizeof layoutName);
    // The sound's own timeline, the same for every container: from the start offset on,
    // samples follow the source's time stamps, and the time stamps then follow the
    // samples (continuous, never backwards). A late start and gaps become silence,
    // overlaps are dropped (both beyond 0.1 s), and drift is absorbed by stretching the
    // sound by up to 1 % once it is 5 ms off, below what the ear notices. The resampler
    // resamples from the start ("res"): set up plainly, its first stretch would set it
    // up anew, back at the first time stamp, and fill the whole way since with silence.
    // Frames reach the graph with times in samples counted from the start offset; the
    // sound before it is cut to the sample first.
    QStringList steps{
        QStringLiteral("atrim=start_pts=0"),
        QStringLiteral("aresample=flags=res:first_pts=0:min_comp=0.005:min_hard_comp=0.1:max_soft_comp=0.01")};
    if (m_outOpt.DurationLimit)
        steps << QStringLiteral("atrim=end=%1us").arg(*m_outOpt.DurationLimit);
    if (m_outOpt.VolumeLevel >= 0 && m_outOpt.VolumeLevel != 256)
        steps << QStringLiteral("volume=%1").arg(m_outOpt.VolumeLevel / 256.0, 0, 'g', 17);
    steps << QStringLiteral("aformat=sample_fmts=%1:sample_rates=%2:channel_layouts=%3")
                 .arg(QString::fromUtf8(av_get_sample_fmt_name(format)))
                 .arg(rate)
                 .arg(QString::fromUtf8(layoutName));
    AudioInput input;
    input.sampleRate = dec->sample_rate;
    input.format = dec->sample_fmt;
    av_channel_layout_copy(input.layout.get(), &dec->ch_layout);
    input.timeBase = AVRational{1, dec->sample_rate};
    try {
        lane->graph = BuildAudioGraph(input, steps.join(QLatin1Char(',')));
    } catch (const std::runtime_error &e) {
        Fail(QCoreApplication::translate("Transcoder", "Cannot convert the sound of %1: ").arg(source()) +
             QString::fromUtf8(e.what()));
    }

    lane->enc.reset(avcodec_alloc_context3(codec));
    if (!lane->enc)
        throw std::bad_alloc();
    AVCodecContext *enc = lane->enc.get();
    enc->sample_rate = rate;
    enc->sample_fmt = format;
    av_channel_layout_copy(&enc->ch_layout, layout.get());
    enc->time_base = AVRational{1, rate};
    if (m_outOpt.AudioBitsPerSec > 0)
        enc->bit_rate = m_outOpt.AudioBitsPerSec;
    Dictionary options;
    OpenEncoder(*lane, codec, m_out.get(), options.address(), source());
    if (!lane->encoded)
        throw std::bad_alloc();
    if (dv) {
        for (const auto &other : m_lanes)
            if (other->type == AVMEDIA_TYPE_VIDEO)
                lane->dvPictureRate = other->enc->framerate;
    } else if (!(codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) && enc->frame_size > 0) {
        av_buffersink_set_frame_size(lane->graph.sink, unsigned(enc->frame_size));
    }
    m_lanes.push_back(std::move(lane));
}

void Job::setupSubtitles(AVStream *st)
{
    // Subtitles are carried over unchanged where the container can hold them.
    if (avformat_query_codec(m_out->oformat, st->codecpar->codec_id, FF_COMPLIANCE_NORMAL) != 1) {
        st->discard = AVDISCARD_ALL;
        return;
    }
    AVStream *out = avformat_new_stream(m_out.get(), nullptr);
    if (!out || avcodec_parameters_copy(out->codecpar, st->codecpar) < 0)
        throw std::bad_alloc();
    out->codecpar->codec_tag = 0;
    out->time_base = st->time_base;
    av_dict_copy(&out->metadata, st->metadata, 0);
    m_subIn = st;
    m_subOut = out;
    m_subTiming.in = st;
    setTimes(m_subTiming);
}

void Job::setupCopy(AVStream *st)
{
    TCopiedStream copy;
    copy.in = st;
    copy.fromKeyFrame = st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    Lane timing;
    timing.in = st;
    setTimes(timing);
    copy.startTs = timing.startTs;
    copy.trimmed = m_inOpt.StartOffset.value_or(0) > 0;
    copy.limitTs = timing.limitTs;
    OpenCopiedStream(copy, m_out.get());
    TagForPlayers(copy.out->codecpar, m_out->oformat);
    m_copies.push_back(copy);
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

} // namespace

TranscodeResult Transcode(int taskIndex, const TInputOptions &input, const TOutputOptions &output, TaskControl &control,
                          const TranscodeHooks &hooks)
{
    Job job(taskIndex, input, output, control, hooks);
    return job.run();
}
