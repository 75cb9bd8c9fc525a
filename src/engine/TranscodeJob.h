#pragma once

#include "engine/EncodeStage.h"
#include "engine/FFmpegPtr.h"
#include "engine/FilterGraph.h"
#include "engine/PartFile.h"
#include "engine/StreamCopy.h"
#include "engine/Transcoder.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

// The state of one conversion task (Transcode), shared by the two files that carry it
// out: TranscodeSetup.cpp opens the input, chooses its streams, creates the output with
// a lane (decoder, filters, encoder) or a copy for each stream it keeps, and writes the
// header; Transcoder.cpp runs the task (read, decode, filter, encode, write, progress)
// and finishes the file or removes it. Internal to the engine: callers use Transcoder.h.
//
// Ownership: the Job owns the input and output contexts, its lanes (each its decoder,
// filter graph, encoder, packet and encode stage), the copied streams' records and the
// temporary file's lock; the AVStream pointers in lanes and copies belong to the
// contexts. m_lanes is declared after m_in and m_out, so the lanes, and the encode
// stages that write to m_out, go first. Every set-up step hands what it allocates to
// one of these owners (or to a local one) before anything can fail; failures are thrown
// (Fail, FailAV) and caught in Job::run, which removes the temporary file.
//
// Threads: the task's thread runs the job; a picture lane's encode stage encodes beside
// it and writes through Job::write (see Lane and Job's members).

namespace transcode {

constexpr AVRational kMicroseconds{1, AV_TIME_BASE};

[[noreturn]] void Fail(const QString &message);
// The message, plain words for the failures a user can mend, then FFmpeg's own words in
// brackets: its return codes alone rarely say what is wrong.
[[noreturn]] void FailAV(const QString &what, int code);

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

} // namespace transcode
