// The preview player on files like the ones users bring, played through offscreen into
// the surface widget: decoding speed, pictures shown and dropped (with how late the
// dropped ones were), and the time a paused Seek(0, true, t) takes.
//
//   vintra-bench-player [--file PATH]... [--keep DIR] [--seeks N] [--busy-ui]
//
// Without --file it makes a set of clips with the ffmpeg program (once, into --keep DIR
// when given) and plays each of them. Each file plays once, then seeks N times (default
// 20) to random positions while paused. "decode speed" is how fast the player's decoder
// and conversion get through the video flat out; "playing speed" the player's own figure
// while it plays (see TPlayerStatistics). --busy-ui keeps the user-interface thread busy
// handling events without ever sleeping, as this benchmark used to.

#include "engine/FFmpegPtr.h"
#include "engine/FrameBgr.h"
#include "engine/TFFPlayer.h"
#include "gui/widgets/VideoSurfaceWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <random>

namespace {

struct Clip
{
    const char *name;
    const char *what;
    QStringList args; // the ffmpeg program's, before the output file
};

QStringList Lavfi(const QString &graph)
{
    return {"-f", "lavfi", "-i", graph};
}

// Moving pictures with grain, as cameras give them: testsrc2 alone is too easy to compress
// and to decode.
QString Picture(const QString &size, const QString &rate, double seconds)
{
    return QStringLiteral("testsrc2=size=%1:rate=%2:duration=%3,noise=alls=12:allf=t").arg(size, rate).arg(seconds);
}

QString Tone(int rate, double seconds, int channels = 2)
{
    return QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2,aformat=channel_layouts=%3")
        .arg(rate)
        .arg(seconds)
        .arg(channels == 6 ? "5.1" : "stereo");
}

std::vector<Clip> Clips()
{
    // The select filter keeps frame n unless n mod 4 equals 3, so frames 3, 7, 11 and so on are
    // missing; its commas are escaped so the filter graph does not split on them. The Opus tone
    // lasts 7.7 s and is delayed by 300 ms, so it ends with the 8 s picture.
    return {
        {"h264-1080p30.mp4", "H.264 1920x1080 30 fps + AAC, key frames every 2 s, 10 s (plain test pattern)",
         Lavfi("testsrc2=size=1920x1080:rate=30:duration=10") + Lavfi(Tone(48000, 10)) +
             QStringList{"-c:v", "libx264", "-preset", "fast", "-g", "60", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a",
                         "128k"}},
        {"vp9-320x180.webm", "VP9 320x180 30 fps, no sound, 10 s",
         Lavfi(Picture("320x180", "30", 10)) + QStringList{"-c:v", "libvpx-vp9", "-b:v", "300k", "-deadline",
                                                           "realtime", "-cpu-used", "8", "-row-mt", "1"}},
        {"vp8-vorbis-560x320.webm", "VP8 560x320 + Vorbis, 5.5 s",
         Lavfi(Picture("560x320", "30", 5.5)) + Lavfi(Tone(44100, 5.5)) +
             QStringList{"-c:v", "libvpx", "-b:v", "800k", "-deadline", "realtime", "-cpu-used", "8", "-c:a",
                         "libvorbis"}},
        {"vp8-vorbis-480x270.webm", "VP8 480x270 + Vorbis, 30 s",
         Lavfi(Picture("480x270", "30", 30)) + Lavfi(Tone(44100, 30)) +
             QStringList{"-c:v", "libvpx", "-b:v", "600k", "-deadline", "realtime", "-cpu-used", "8", "-c:a",
                         "libvorbis"}},
        {"vp9-opus-640x360.webm", "VP9 640x360 + Opus starting 0.3 s late, 8 s",
         Lavfi(Picture("640x360", "30", 8)) + Lavfi(Tone(48000, 7.7) + ",adelay=300:all=1") +
             QStringList{"-c:v", "libvpx-vp9", "-b:v", "600k", "-deadline", "realtime", "-cpu-used", "8", "-row-mt",
                         "1", "-c:a", "libopus"}},
        {"svq1-256x240-35fps.avi", "AVI 256x240 35 fps, 4:1:0 vector quantised (as Indeo), 15.7 s",
         Lavfi(Picture("256x240", "35", 15.7)) + Lavfi(Tone(22050, 15.7)) +
             QStringList{"-c:v", "svq1", "-c:a", "pcm_s16le"}},
        {"vfr-h264-aac.mp4", "H.264 640x360 variable frame rate (every 4th frame missing), ms time stamps, 10 s",
         Lavfi(Picture("640x360", "30", 10) + ",select='not(eq(mod(n\\,4)\\,3))'") + Lavfi(Tone(44100, 10)) +
             QStringList{"-fps_mode", "vfr", "-video_track_timescale", "1000", "-c:v", "libx264", "-preset", "fast",
                         "-pix_fmt", "yuv420p", "-c:a", "aac"}},
        {"h264-1080p60-51.mp4", "H.264 1920x1080 60 fps + 5.1 AAC, key frames every 2 s, 4 s",
         Lavfi(Picture("1920x1080", "60", 4)) + Lavfi(Tone(48000, 4, 6)) +
             QStringList{"-c:v", "libx264", "-preset", "fast", "-g", "120", "-pix_fmt", "yuv420p", "-c:a", "aac",
                         "-b:a", "384k"}},
    };
}

// Each clip's arguments go between the fixed options and the output path. -nostdin keeps ffmpeg
// from reading the terminal, and -y overwrites a partial file left by an earlier run.
bool Make(const Clip &clip, const QString &path)
{
    QProcess p;
    p.start("ffmpeg", QStringList{"-nostdin", "-v", "error", "-y"} + clip.args + QStringList{path});
    // waitForFinished(-1) waits without a limit. A program that cannot start, that crashes or that
    // exits with a nonzero code counts as a failure.
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// How fast the player's decoder and picture conversion get through the file's video when
// nothing waits for the clock, as a multiple of real time (-1 without video).
double FlatOutSpeed(const QString &file)
{
    // raw only gets an owner once opening succeeds, because the library frees the context itself
    // when avformat_open_input fails.
    AVFormatContext *raw = nullptr;
    if (avformat_open_input(&raw, file.toUtf8().constData(), nullptr, nullptr) < 0)
        return -1;
    InputContextPtr in(raw);
    if (avformat_find_stream_info(raw, nullptr) < 0)
        return -1;
    // A negative index means there is no video stream, and the function then returns -1 as
    // documented above.
    const int index = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return -1;
    AVStream *st = raw->streams[index];
    QString why;
    CodecContextPtr dec = OpenStreamDecoder(st, &why);
    if (!dec)
        return -1;
    PacketPtr pkt(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    BgrReader reader;
    QImage picture;
    // Both ends start at the opposite extremes, so the first timestamp replaces them. If no frame
    // carries a timestamp, last stays below first and the function returns -1.
    int64_t first = INT64_MAX, last = INT64_MIN;
    QElapsedTimer t;
    t.start();
    bool more = true;
    while (more) {
        // Once av_read_frame fails at the end of the file, a null packet is sent once to drain the
        // decoder. The inner loop then collects the frames still held, and the outer loop ends.
        more = av_read_frame(raw, pkt.get()) >= 0;
        // Packets of other streams are discarded without being decoded or timed.
        if (more && pkt->stream_index != index) {
            av_packet_unref(pkt.get());
            continue;
        }
        avcodec_send_packet(dec.get(), more ? pkt.get() : nullptr);
        av_packet_unref(pkt.get());
        while (avcodec_receive_frame(dec.get(), frame.get()) >= 0) {
            reader.read(frame.get(), picture);
            const int64_t ts = frame->best_effort_timestamp;
            if (ts != AV_NOPTS_VALUE) {
                const int64_t us = av_rescale_q(ts, st->time_base, AVRational{1, 1000000});
                first = std::min(first, us);
                // The span reaches the end of the last frame. For a 10 s, 30 fps stream with time
                // base 1/30, the last frame 299 gives 9,966,667 µs plus a duration of 33,333 µs,
                // so 10,000,000 µs. Decoding that in 2 s returns 5.0.
                last = std::max(last, us + av_rescale_q(frame->pkt_duration, st->time_base, AVRational{1, 1000000}));
            }
            av_frame_unref(frame.get());
        }
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    return last > first && seconds > 0 ? (last - first) / 1e6 / seconds : -1;
}

// A value of -1 in flatOut or in the seek fields means there was nothing to measure. Print shows
// dashes for the seek fields.
struct Result
{
    QString file;
    bool played = false;
    double flatOut = -1;
    TPlayerStatistics stats;
    double playedSeconds = 0;
    double seekMedianMs = -1, seekSlowestMs = -1;
};

// This is set from --busy-ui in main and read only by RunUntil.
bool g_busyUi = false;

// Runs the event loop until the condition holds or the time is up, sleeping between events.
void RunUntil(const std::function<bool()> &done, int ms)
{
    if (g_busyUi) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return;
    }
    QEventLoop loop;
    QTimer check;
    // In the sleeping mode, the condition is polled every 10 ms, so the loop can end up to 10 ms
    // after it starts to hold. If it already holds, exec is skipped entirely.
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(10);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
}

Result Play(const QString &file, int seeks)
{
    Result r;
    r.file = file;
    r.flatOut = FlatOutSpeed(file);
    TVideoSurfaceWidget surface;
    // The surface size matches the 385 and 278 that the file-open callback writes into its last
    // two reference arguments.
    surface.resize(385, 278);
    surface.show();
    TFFPlayer player;
    bool ended = false;
    // ended latches: once psEnd is reported, later states never clear it.
    player.SetOnState([&](TFFPlayer *, TPlayState s) { ended = ended || s == psEnd; });
    player.SetOnFileOpen([](TFFPlayer *, int64_t, int, int, int &sw, int &sh) {
        sw = 385;
        sh = 278;
    });
    if (!player.Open(file, &surface))
        return r;
    r.played = true;
    // The duration has a floor of one second, so the timeout is at least 8 s and the seek modulus
    // below is never zero. For a 10 s file, the timeout is 10000 × 3 + 5000 = 35000 ms.
    const int64_t duration = std::max<int64_t>(player.Duration(), 1'000'000);
    QElapsedTimer wall;
    wall.start();
    RunUntil([&] { return ended; }, int(duration / 1000) * 3 + 5000);
    r.playedSeconds = wall.elapsed() / 1000.0;
    r.stats = player.Statistics();

    // Seeks run only after a picture has been shown, and with the player paused, so each Seek call
    // is timed on its own. The seed of 7 repeats the same positions on every run.
    if (seeks > 0 && !player.CurrentPicture().isNull()) {
        std::mt19937 rng(7);
        std::vector<double> times;
        player.Pause();
        for (int i = 0; i < seeks; ++i) {
            // Positions fall in [0, 99% of the duration); for 10 s that means below 9,900,000.
            const int64_t t = int64_t(rng() % uint64_t(duration * 99 / 100));
            QElapsedTimer s;
            s.start();
            player.Seek(0, true, t);
            times.push_back(s.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        // For an even count this takes the upper middle value: with 20 times it is index 10.
        r.seekMedianMs = times[times.size() / 2];
        r.seekSlowestMs = times.back();
    }
    player.Close(true);
    return r;
}

void Print(const Result &r)
{
    const QString name = QFileInfo(r.file).fileName();
    if (!r.played) {
        std::printf("%-26s cannot be played\n", qPrintable(name));
        return;
    }
    const TPlayerStatistics &s = r.stats;
    QString late;
    // The values are divided by 1000 for the list printed after "late (ms)".
    for (int64_t l : s.droppedLate)
        late += QStringLiteral("%1 ").arg(l / 1000);
    // The field widths line up with the two header lines printed in main.
    std::printf("%-26s %6.2fx %6.2fx %7lld %7lld %8.2f  ", qPrintable(name), r.flatOut, s.decodeSpeed,
                static_cast<long long>(s.shown), static_cast<long long>(s.dropped), r.playedSeconds);
    if (r.seekMedianMs >= 0)
        std::printf("%6.0f %6.0f", r.seekMedianMs, r.seekSlowestMs);
    else
        std::printf("%6s %6s", "-", "-");
    if (!late.isEmpty())
        std::printf("  late (ms): %s", qPrintable(late.trimmed()));
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // The platform has to be chosen before QApplication is constructed. A value the caller already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString keep;
    QStringList files;
    int seeks = 20;
    const QStringList args = app.arguments();
    g_busyUi = args.contains("--busy-ui");
    // The bound leaves a value after each option, so an option given last without its value is
    // ignored. --busy-ui is matched anywhere in the arguments, and a --seeks value that is not a
    // number becomes 0, which turns seeking off.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--keep")
            keep = args[++i];
        else if (args[i] == "--file")
            files << args[++i];
        else if (args[i] == "--seeks")
            seeks = args[++i].toInt();
    }
    QTemporaryDir tmp;
    // Without --keep, the clips go into a temporary directory that is deleted at exit. With
    // --keep, clips already made there are reused, as checked below.
    const QString dir = keep.isEmpty() ? tmp.path() : keep;
    if (files.isEmpty()) {
        for (const Clip &clip : Clips()) {
            const QString path = dir + "/" + clip.name;
            if (!QFileInfo::exists(path)) {
                std::printf("making %s: %s\n", clip.name, clip.what);
                std::fflush(stdout);
                if (!Make(clip, path)) {
                    std::printf("  the ffmpeg program failed\n");
                    // A clip that ffmpeg could not make is left out of the list rather than
                    // counted as a failure.
                    continue;
                }
            }
            files << path;
        }
    }
    std::printf("%-26s %7s %7s %7s %7s %8s  %6s %6s\n", "file", "decode", "playing", "shown", "dropped", "played",
                "seek", "seek");
    std::printf("%-26s %7s %7s %7s %7s %8s  %6s %6s\n", "", "speed", "speed", "", "", "s", "med ms", "max ms");
    int failed = 0;
    for (const QString &file : files) {
        const Result r = Play(file, seeks);
        Print(r);
        // The exit status is 1 when any file could not be opened by the player.
        failed += !r.played;
    }
    return failed ? 1 : 0;
}
