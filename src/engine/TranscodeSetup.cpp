/*
 * Builds everything a Job needs before it can run, and throws through Fail or FailAV at the first
 * problem so that Job::run can remove the temporary file. openInput comes first: it fills m_in,
 * m_fileStart and m_total, which the rest reads. openOutput then drives the other steps. It calls
 * createOutput and chooseStreams, decides between copying and encoding for each stream, may move
 * the start back to a key frame, and fixes m_origin before any setTimes reads it. It then sets up
 * picture before sound and writes the header last. Lanes reach m_lanes only once fully opened,
 * copies go to m_copies, and the subtitle stream goes to m_subIn and m_subOut.
 */
#include "engine/TranscodeJob.h"

#include "engine/DevicePresets.h"
#include "engine/DiscTarget.h"
#include "engine/EncoderChoice.h"
#include "engine/EncoderTuning.h"
#include "engine/OptionText.h"
#include "engine/StreamInfo.h"
#include "engine/TAVProbe.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <stdexcept>
#include <thread>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavutil/channel_layout.h>
#include <libavutil/pixdesc.h>
}

// The set-up of a conversion task: the input opened and its streams chosen, the output
// created with an encoder (or a copy) for each stream kept, and the header written.

namespace transcode {

namespace {

// Whether a picture lane encodes on a thread of its own (EncodeStage): on a machine
// with more than one core, reading, decoding, the hook and the filters of the next
// pictures then run while the encoder works on these.
bool EncodePicturesApart()
{
    // A function-local static is initialised once, so every task shares one answer.
    // hardware_concurrency returns 0 when the count is unknown, and that case is treated like a
    // single core.
    static const bool apart = std::thread::hardware_concurrency() > 1;
    return apart;
}

} // namespace

void Job::openInput()
{
    const QString path = m_inOpt.InFileName;
    const AVInputFormat *forced = nullptr;
    // An empty InFormat leaves forced null, so FFmpeg probes the file itself. A named format
    // FFmpeg does not know fails before the file is touched.
    if (!m_inOpt.InFormat.isEmpty() && !(forced = av_find_input_format(m_inOpt.InFormat.toUtf8().constData())))
        Fail(QCoreApplication::translate("Transcoder", "Cannot open %1: the input format \"%2\" is unknown")
                 .arg(path, m_inOpt.InFormat));
    AVFormatContext *ic = nullptr;
    // ic is handed to m_in only after the open succeeds.
    int ret = avformat_open_input(&ic, path.toUtf8().constData(), forced, nullptr);
    if (ret < 0) {
        // These checks only choose the message: a missing file, then an unreadable one. Only when
        // both pass does the task fail with the generic wording and FFmpeg's code.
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
    // From here on m_in owns the context, so any later Fail frees it.
    m_in.reset(ic);
    ret = FindStreamInfo(ic);
    if (ret < 0)
        FailAV(QCoreApplication::translate("Transcoder", "Cannot read the streams of %1: the file may be damaged")
                   .arg(path),
               ret);
    // A container with no start time counts as starting at 0. Start offsets are measured from this
    // point.
    m_fileStart = ic->start_time == AV_NOPTS_VALUE ? 0 : ic->start_time;

    // m_total is what progress counts against: the duration limit when one is set, else the file's
    // length less the start offset, never below 0. Example: 60 s file and 10 s offset give 50 000
    // 000 µs. An unknown or zero duration leaves it at -1.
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
    // The check runs only when the destination exists, and it compares canonical paths. A relative
    // name or a link pointing at the source is therefore still caught.
    if (destInfo.exists() && destInfo.canonicalFilePath() == QFileInfo(m_inOpt.InFileName).canonicalFilePath())
        Fail(QCoreApplication::translate(
                 "Transcoder", "The output file %1 would replace its own source: choose another output folder")
                 .arg(m_dest));

    AVRational sourceRate{0, 1};
    // The first real picture stream's rate is taken, skipping cover art. With no such stream the
    // rate stays 0/1.
    for (unsigned i = 0; i < m_in->nb_streams; ++i)
        if (m_in->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !IsAttachedPicture(m_in->streams[i])) {
            sourceRate = av_guess_frame_rate(m_in.get(), m_in->streams[i], nullptr);
            break;
        }
    // m_outOpt is replaced before OutFormat is read below, so whatever the disc target sets also
    // takes part in choosing the container.
    m_outOpt = ApplyDiscTarget(m_outOpt, sourceRate);

    AVFormatContext *oc = nullptr;
    const QByteArray formatName = m_outOpt.OutFormat.trimmed().toUtf8();
    // A null format name lets FFmpeg guess the container from the destination's extension.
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
    // From here m_out owns the context. Its deleter closes pb only for muxers that have a file of
    // their own.
    m_out.reset(oc);
}

void Job::openOutput()
{
    createOutput();
    AVFormatContext *oc = m_out.get();
    // chooseStreams has already marked every stream it left out as discarded, so the demuxer drops
    // their packets.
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
    // Copy objections are checked in a fixed order: picture options, then the container for the
    // picture, then sound options, then the container for the sound. The first non-empty reason
    // wins, and an empty why means no objection.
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
    // This runs before m_origin is computed below, so the origin uses the start offset moved back
    // to the key frame.
    if (copyVideo && m_inOpt.StartOffset.value_or(0) > 0)
        startCopyAtKeyFrame(video);
    // FindEncoder is asked only for a stream that is encoded, and it leaves its reason in why when
    // nothing fits.
    if (video && !copyVideo &&
        !(videoCodec = FindEncoder(m_outOpt.VideoCodecName, oc->oformat, AVMEDIA_TYPE_VIDEO, &why)))
        Fail(QCoreApplication::translate("Transcoder", "Cannot convert %1: %2").arg(source(), why));
    if (audio && !copyAudio &&
        !(audioCodec = FindEncoder(m_outOpt.AudioCodecName, oc->oformat, AVMEDIA_TYPE_AUDIO, &why)))
        Fail(QCoreApplication::translate("Transcoder", "Cannot convert %1: %2").arg(source(), why));
    // With a positive offset, output time 0 is the file start plus the offset. Otherwise it is the
    // earliest start_time among the chosen picture, sound and subtitle streams; further tracks do
    // not count. Example: picture at 1.0 s and sound at 1.2 s give an origin of 1.0 s, and the
    // sound begins 0.2 s into the output. If none of them carries a start time, the origin stays
    // at the file start plus the offset.
    m_origin = m_fileStart + m_inOpt.StartOffset.value_or(0);
    if (m_inOpt.StartOffset.value_or(0) <= 0) {
        int64_t first = INT64_MAX;
        for (const AVStream *st : {video, audio, chosen.subs})
            if (st && st->start_time != AV_NOPTS_VALUE)
                first = std::min(first, av_rescale_q(st->start_time, st->time_base, kMicroseconds));
        if (first != INT64_MAX)
            m_origin = first;
    }
    // Picture is set up before sound because setupAudio, for DV, reads the picture lane's encoder
    // rate from m_lanes. Both steps need m_origin to be set, since setTimes reads it.
    if (copyVideo)
        setupCopy(video);
    else if (video)
        setupVideo(video, videoCodec);
    if (copyAudio)
        setupCopy(audio);
    else if (audio)
        setupAudio(audio, audioCodec);
    // Further sound tracks follow the first track's choice: all copied, or all encoded with the
    // same encoder. A further copy the container refuses is dropped, whereas a refused first track
    // fails the task.
    for (AVStream *st : chosen.moreAudio) {
        if (copyAudio && !CopyContainerRefusal(oc->oformat, st->codecpar).isEmpty())
            st->discard = AVDISCARD_ALL; // a further track the container cannot hold
        else
            copyAudio ? setupCopy(st) : setupAudio(st, audioCodec);
    }
    if (chosen.subs)
        setupSubtitles(chosen.subs);
    // avformat_query_codec answers 1 only when the container can hold the codec. A 0 or a negative
    // (unknown) answer drops the track.
    for (AVStream *st : chosen.moreSubs)
        if (avformat_query_codec(oc->oformat, st->codecpar->codec_id, FF_COMPLIANCE_NORMAL) == 1)
            setupCopy(st);
        else
            st->discard = AVDISCARD_ALL;

    // The header comes last because every output stream must exist before the muxer writes it.
    writeHeader();
}

Job::ChosenStreams Job::chooseStreams()
{
    ChosenStreams c;
    // An extra option vn, an or sn set to "1" switches that kind off, just as the NoVideo, NoAudio
    // and NoSubtitles flags do.
    c.readVideo = !m_outOpt.NoVideo && ExtraOption(m_inOpt.ExtraOptions, QStringLiteral("vn")) != "1";
    c.readAudio = !m_outOpt.NoAudio && ExtraOption(m_inOpt.ExtraOptions, QStringLiteral("an")) != "1";
    const bool readSubs = !m_outOpt.NoSubtitles && ExtraOption(m_inOpt.ExtraOptions, QStringLiteral("sn")) != "1";
    // The first stream of each kind becomes the main one, and cover art is never taken as the
    // picture. With AllTracks, further sound and further text subtitles are kept. Everything else
    // is discarded, including a second picture stream and, without AllTracks, every further track.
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
    // asked is an absolute time in µs on the file's clock.
    const int64_t asked = m_fileStart + *m_inOpt.StartOffset;
    if (const auto key = KeyFrameAtOrBefore(m_in.get(), video, asked)) {
        // Example: file start 0, asked 10.0 s, key frame at 8.4 s. m_copyEarlyUs becomes 1 600 000
        // and the offset becomes 8.4 s. A 30 s limit grows to 31.6 s, so the output still ends at
        // 40 s. When no key frame is found, nothing moves.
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
    // The source's file-level tags, such as a title, are carried into the output.
    av_dict_copy(&oc->metadata, m_in->metadata, 0);
    if (m_outOpt.PacketSize > 0)
        oc->packet_size = unsigned(m_outOpt.PacketSize);
    Dictionary muxOptions;
    if (m_outOpt.MuxRate > 0)
        av_dict_set_int(muxOptions.address(), "muxrate", m_outOpt.MuxRate, 0);
    // MuxPreload is in seconds and is passed in µs, so 0.5 becomes 500000. Zero is passed too;
    // only a negative value leaves it unset.
    if (m_outOpt.MuxPreload >= 0)
        av_dict_set_int(muxOptions.address(), "preload", int64_t(m_outOpt.MuxPreload * AV_TIME_BASE), 0);
    const QByteArray muxer(oc->oformat->name);
    if (muxer == "ipod" || muxer == "psp")
        av_dict_set(muxOptions.address(), "movflags", "+faststart", 0); // devices play from the start of the file

    // A hidden temporary name beside the destination, locked while this task writes it
    // (so that no cleaner takes it for a dead writer's): renamed over it only on success.
    QString partError;
    // The reason Create gives is appended to the message; m_temp is read only after creation
    // succeeds.
    if (!m_part.Create(m_dest, &partError))
        Fail(QCoreApplication::translate("Transcoder", "Cannot create %1: %2").arg(m_dest, partError));
    m_temp = m_part.Path();
    // Muxers that reopen their file (to move the index to the front) go by the URL.
    av_freep(&oc->url);
    oc->url = av_strdup(m_temp.toUtf8().constData());
    if (!oc->url)
        throw std::bad_alloc();
    // Muxers flagged AVFMT_NOFILE do their own I/O, so no pb is opened for them.
    // OutputContextFree's check mirrors this.
    if (!(oc->oformat->flags & AVFMT_NOFILE)) {
        ret = avio_open(&oc->pb, m_temp.toUtf8().constData(), AVIO_FLAG_WRITE);
        if (ret < 0)
            FailAV(QCoreApplication::translate("Transcoder", "Cannot create %1").arg(m_dest), ret);
    }
    ret = avformat_write_header(oc, muxOptions.address());
    if (ret < 0) {
        QStringList codecs;
        // Only the lanes' encoders are named in the message; copied streams are not listed.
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
    // m_origin is converted into this stream's own ticks. Example: origin 2 s at time base 1/90000
    // gives startTs 180000, and a 10 s limit gives limitTs 1080000. Without a limit, limitTs keeps
    // the Lane default of INT64_MAX.
    lane.startTs = av_rescale_q(m_origin, kMicroseconds, lane.in->time_base);
    if (m_outOpt.DurationLimit)
        lane.limitTs = lane.startTs + av_rescale_q(*m_outOpt.DurationLimit, kMicroseconds, lane.in->time_base);
}

namespace {

CodecContextPtr OpenDecoder(AVStream *st, const QString &source)
{
    QString why;
    // The decoder's own reason is kept and prefixed with the source's name.
    CodecContextPtr dec = OpenStreamDecoder(st, &why);
    if (!dec)
        Fail(QCoreApplication::translate("Transcoder", "Cannot convert %1: %2").arg(source, why));
    return dec;
}

void OpenEncoder(Lane &lane, const AVCodec *codec, AVFormatContext *oc, AVDictionary **options, const QString &source)
{
    // The flag must be set before avcodec_open2. Containers with AVFMT_GLOBALHEADER want the
    // codec's set-up data in the stream header, not repeated in packets.
    if (oc->oformat->flags & AVFMT_GLOBALHEADER)
        lane.enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // A thread count of 0 lets FFmpeg choose how many threads the encoder uses.
    lane.enc->thread_count = 0;
    const int ret = avcodec_open2(lane.enc.get(), codec, options);
    if (ret < 0)
        FailAV(QCoreApplication::translate(
                   "Transcoder",
                   "Cannot convert %1: the encoder %2 does not accept these settings; choose another size, "
                   "rate or encoder in the format's settings")
                   .arg(source, QString::fromUtf8(codec->name)),
               ret);
    // The output stream is made only after the encoder opens, so its parameters, including any
    // header data, come from the opened encoder.
    lane.out = avformat_new_stream(oc, nullptr);
    if (!lane.out)
        throw std::bad_alloc();
    if (avcodec_parameters_from_context(lane.out->codecpar, lane.enc.get()) < 0)
        throw std::bad_alloc();
    // This is a starting value; the muxer may still change a stream's time base when the header is
    // written.
    lane.out->time_base = lane.enc->time_base;
    av_dict_copy(&lane.out->metadata, lane.in->metadata, 0);
}

} // namespace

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

    // The rate starts as the source's guess and is replaced by FrameRateText when that is given;
    // text that does not parse fails the task.
    AVRational rate = av_guess_frame_rate(m_in.get(), st, nullptr);
    if (!m_outOpt.FrameRateText.trimmed().isEmpty()) {
        const auto wanted = ParseFrameRateText(m_outOpt.FrameRateText);
        if (!wanted)
            Fail(QCoreApplication::translate("Transcoder", "Cannot convert %1: the frame rate \"%2\" is not a number")
                     .arg(source(), m_outOpt.FrameRateText));
        rate = *wanted;
    }
    // Nonsense rates, zero or negative parts or more than 1000 pictures a second, fall back to 25.
    if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) > 1000)
        rate = AVRational{25, 1};
    rate = ChooseFrameRate(codec, rate);
    // The numerator and denominator are kept at most 65535, approximating when needed; 30000/1001
    // passes unchanged.
    av_reduce(&rate.num, &rate.den, rate.num, rate.den, 65535);

    // The size text is only validated here. It reaches the picture through VideoFilterDescription,
    // which is given m_outOpt.
    if (!m_outOpt.FrameSizeText.trimmed().isEmpty() && !ParseFrameSizeText(m_outOpt.FrameSizeText))
        Fail(QCoreApplication::translate("Transcoder", "Cannot convert %1: the frame size \"%2\" is not WIDTHxHEIGHT")
                 .arg(source(), m_outOpt.FrameSizeText));

    Dictionary options;
    AVPixelFormat outFormat = PlayablePixelFormat(codec, ChooseVideoFormat(codec, dec->pix_fmt));
    // A device preset applies only to libx264, where it sets profile and level and forces 4:2:0
    // pictures.
    if (const TDevicePreset *preset = FindDevicePreset(m_outOpt.EncoderPreset);
        preset && QByteArray(codec->name) == "libx264") {
        av_dict_set(options.address(), "profile", preset->profile, 0);
        av_dict_set(options.address(), "level", preset->level, 0);
        outFormat = AV_PIX_FMT_YUV420P;
    }
    if (m_outOpt.ScanOffset)
        av_dict_set(options.address(), "scan_offset", "1", 0);
    // The rate recorded here is the source's, not the output rate chosen above.
    lane->videoInput = VideoInput{dec->width,
                                  dec->height,
                                  dec->pix_fmt,
                                  st->time_base,
                                  av_guess_sample_aspect_ratio(m_in.get(), st, nullptr),
                                  av_guess_frame_rate(m_in.get(), st, nullptr)};
    lane->description = VideoFilterDescription(m_outOpt, dec->width, dec->height, rate, outFormat);
    try {
        // For DV, the graph is first built to learn the size its sink delivers. If
        // DvPixelFormatFor then picks another format, the description and graph are rebuilt with
        // it. Any runtime_error from building becomes a Fail naming the source.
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
    // The encoder takes size, pixel format and aspect from the graph's sink, so it matches
    // whatever the filters deliver.
    enc->width = av_buffersink_get_w(sink);
    enc->height = av_buffersink_get_h(sink);
    enc->pix_fmt = AVPixelFormat(av_buffersink_get_format(sink));
    enc->sample_aspect_ratio = av_buffersink_get_sample_aspect_ratio(sink);
    enc->framerate = rate;
    // One tick per picture: 25 pictures a second gives a time base of 1/25.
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
    // The source's colour description is copied only when input and output are both RGB or both
    // not. Across that boundary the source's matrix and range would no longer describe the
    // pictures.
    if (outDesc && inDesc && (outDesc->flags & AV_PIX_FMT_FLAG_RGB) == (inDesc->flags & AV_PIX_FMT_FLAG_RGB)) {
        enc->colorspace = dec->colorspace;
        enc->color_primaries = dec->color_primaries;
        enc->color_trc = dec->color_trc;
        enc->color_range = dec->color_range;
    }
    // The yuvj formats are full range, so the range is set to JPEG whatever was copied above.
    if (QString::fromUtf8(outDesc ? outDesc->name : "").startsWith(QLatin1String("yuvj")))
        enc->color_range = AVCOL_RANGE_JPEG;

    OpenEncoder(*lane, codec, m_out.get(), options.address(), source());
    TagForPlayers(lane->out->codecpar, m_out->oformat);
    lane->out->sample_aspect_ratio = enc->sample_aspect_ratio;
    lane->out->avg_frame_rate = rate;
    // av_packet_alloc in the Lane's initialiser can return null, which is checked only here.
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
    // An unspecified channel order is replaced by the default layout for the same count, so the
    // filters get a named layout. Two channels become stereo.
    if (dec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        const int channels = dec->ch_layout.nb_channels;
        av_channel_layout_uninit(&dec->ch_layout);
        av_channel_layout_default(&dec->ch_layout, channels);
    }
    setTimes(*lane);

    // DV carries two channels at 48 kHz with each picture, whatever the task asked.
    const bool dv = QByteArray(m_out->oformat->name) == "dv";
    // Outside DV, the rate is the task's when it sets one, else the source's, passed through
    // ChooseSampleRate. A ChannelCount of 0 or less keeps the source's layout as the wish.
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
    // The chosen layout's name goes into the aformat step; 128 bytes hold it.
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
    // The limit is given in µs, for example atrim=end=30000000us for 30 s.
    if (m_outOpt.DurationLimit)
        steps << QStringLiteral("atrim=end=%1us").arg(*m_outOpt.DurationLimit);
    // VolumeLevel 256 is unchanged volume: 512 gives volume=2 and 128 gives 0.5. A negative level
    // means no volume step. The 'g', 17 format keeps the full precision of the factor.
    if (m_outOpt.VolumeLevel >= 0 && m_outOpt.VolumeLevel != 256)
        steps << QStringLiteral("volume=%1").arg(m_outOpt.VolumeLevel / 256.0, 0, 'g', 17);
    // The last step converts to exactly what the encoder was chosen to take: sample format, rate
    // and layout.
    steps << QStringLiteral("aformat=sample_fmts=%1:sample_rates=%2:channel_layouts=%3")
                 .arg(QString::fromUtf8(av_get_sample_fmt_name(format)))
                 .arg(rate)
                 .arg(QString::fromUtf8(layoutName));
    AudioInput input;
    input.sampleRate = dec->sample_rate;
    input.format = dec->sample_fmt;
    av_channel_layout_copy(input.layout.get(), &dec->ch_layout);
    // A time base of one over the sample rate makes each tick one sample, matching frames whose
    // times are counted in samples.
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
    // The encoder counts time in samples at the output rate.
    enc->time_base = AVRational{1, rate};
    if (m_outOpt.AudioBitsPerSec > 0)
        enc->bit_rate = m_outOpt.AudioBitsPerSec;
    Dictionary options;
    OpenEncoder(*lane, codec, m_out.get(), options.address(), source());
    if (!lane->encoded)
        throw std::bad_alloc();
    // A DV sound lane takes the encoder rate of the picture lane set up before it.
    if (dv) {
        for (const auto &other : m_lanes)
            if (other->type == AVMEDIA_TYPE_VIDEO)
                lane->dvPictureRate = other->enc->framerate;
    } else if (!(codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) && enc->frame_size > 0) {
        // An encoder without variable frame sizes gets exactly frame_size samples per frame from
        // the sink, for example 1024.
        av_buffersink_set_frame_size(lane->graph.sink, unsigned(enc->frame_size));
    }
    m_lanes.push_back(std::move(lane));
}

void Job::setupSubtitles(AVStream *st)
{
    // Subtitles are carried over unchanged where the container can hold them.
    if (avformat_query_codec(m_out->oformat, st->codecpar->codec_id, FF_COMPLIANCE_NORMAL) != 1) {
        // Only an answer of 1 keeps the stream; 0 or an unknown answer drops it.
        st->discard = AVDISCARD_ALL;
        return;
    }
    AVStream *out = avformat_new_stream(m_out.get(), nullptr);
    if (!out || avcodec_parameters_copy(out->codecpar, st->codecpar) < 0)
        throw std::bad_alloc();
    // The codec tag is cleared so the muxer picks its own; the source container's tag may mean
    // nothing in the output.
    out->codecpar->codec_tag = 0;
    out->time_base = st->time_base;
    av_dict_copy(&out->metadata, st->metadata, 0);
    m_subIn = st;
    m_subOut = out;
    // m_subTiming is a Lane used only for its start and limit ticks.
    m_subTiming.in = st;
    setTimes(m_subTiming);
}

void Job::setupCopy(AVStream *st)
{
    TCopiedStream copy;
    copy.in = st;
    // Only a copied picture waits for a key frame. trimmed records whether there was a positive
    // start offset.
    copy.fromKeyFrame = st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    // A temporary Lane borrows setTimes to get this stream's start and limit ticks.
    Lane timing;
    timing.in = st;
    setTimes(timing);
    copy.startTs = timing.startTs;
    copy.trimmed = m_inOpt.StartOffset.value_or(0) > 0;
    copy.limitTs = timing.limitTs;
    OpenCopiedStream(copy, m_out.get());
    // Tagging runs after OpenCopiedStream, since it writes to copy.out's parameters.
    TagForPlayers(copy.out->codecpar, m_out->oformat);
    m_copies.push_back(copy);
}

} // namespace transcode
