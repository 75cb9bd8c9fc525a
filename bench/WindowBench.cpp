// The program with windows, offscreen:
//   - start-up: from the process being started to the main window painted (the splash
//     may stay on top for its two seconds);
//   - adding many short files at once: the whole time, and the longest stretch the
//     user-interface thread was busy in one go meanwhile;
//   - the preview: a 10 s 1920x1080 30 fps H.264 file with sound played through in the
//     main window (pictures dropped), and the time from a release of the position
//     slider to the new picture on the panel, paused, over 20 places.
//
//   vintra-bench-window [--files N] [--runs R]
//
// The files are made at benchmark time with the ffmpeg program: two short sources (a
// 320x240 MPEG-4 video with MP3 sound, and an MP3 song), copied under N names, and the
// 1080p clip with a key frame every 2 s, as phones and cameras write them.

#include "WindowWait.h"
#include "gui/main/MainPreview.h"
#include "gui/main/ProgramStart.h"
#include "gui/main/VintraApplication.h"
#include "gui/main/WinMain.h"
#include "gui/widgets/TrackBar2.h"
#include "gui/widgets/VideoSurfaceWidget.h"
#include "platform/Paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <vector>

namespace {

int64_t WallNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Quits the application at the first paint of the watched window, printing the time.
class FirstPaint : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            std::printf("%lld\n", static_cast<long long>(WallNs()));
            std::fflush(stdout);
            // exit, not quit: quit would ask every window to close first.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    bool m_seen = false;
};

int StartupChild(int argc, char **argv)
{
    platform::EnsureRuntimeDir();
    TVintraApplication app(argc, argv);
    TProgram program({});
    FirstPaint watcher;
    program.MainWindow().installEventFilter(&watcher);
    return app.exec();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool WaitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QThread::usleep(500);
    }
    return true;
}

void Mouse(QWidget *widget, QEvent::Type type, int x)
{
    const QPointF local(x, widget->height() / 2.0);
    QMouseEvent event(type, local, widget->mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

bool Run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && QByteArray(argv[1]) == "--startup-child")
        return StartupChild(argc, argv);

    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    platform::EnsureRuntimeDir();
    TVintraApplication app(argc, argv);
    int files = 300;
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--files")
            files = std::max(1, atoi(argv[++i]));
        else if (QByteArray(argv[i]) == "--runs")
            runs = std::max(1, atoi(argv[++i]));
    }

    // Start-up, in fresh processes.
    std::vector<double> startup;
    for (int r = 0; r < runs; ++r) {
        QProcess child;
        const int64_t started = WallNs();
        child.start(QCoreApplication::applicationFilePath(), {"--startup-child"});
        if (!child.waitForFinished(30000)) {
            std::fprintf(stderr, "the start-up run did not end\n");
            return 1;
        }
        const int64_t painted = child.readAllStandardOutput().trimmed().toLongLong();
        startup.push_back(double(painted - started) / 1e6);
    }
    std::printf("start-up to the main window painted: median %.0f ms of %d runs (best %.0f, worst %.0f); "
                "goal <= 500 ms\n",
                Median(startup), runs, *std::min_element(startup.begin(), startup.end()),
                *std::max_element(startup.begin(), startup.end()));

    // Adding many files.
    const QString media = home.path() + "/media";
    QDir().mkpath(media);
    const QString video = media + "/source.avi";
    const QString song = media + "/source.mp3";
    if (!Run("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25", "-f", "lavfi", "-i",
                        "sine=frequency=440", "-t", "1.5", "-c:v", "mpeg4", "-c:a", "libmp3lame", video}) ||
        !Run("ffmpeg",
             {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=330", "-t", "2", "-c:a", "libmp3lame", song})) {
        std::fprintf(stderr, "the ffmpeg program could not make the sources\n");
        return 1;
    }
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        const QString path = media + QString("/clip %1.%2").arg(i, 3, 10, QLatin1Char('0')).arg(i % 2 ? "mp3" : "avi");
        QFile::copy(i % 2 ? song : video, path);
        paths.append(path);
    }

    std::vector<double> totals;
    std::vector<double> busiest;
    int rows = 0;
    for (int r = 0; r < runs; ++r) {
        TfrmMain window;
        window.show();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 longest = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - lastTick);
            lastTick = now;
        });
        clock.start();
        ticker.start(2);
        AddAndWait(window, paths);
        const qint64 total = clock.nsecsElapsed();
        longest = std::max(longest, total - lastTick);
        ticker.stop();
        rows = window.Files().count();
        totals.push_back(double(total) / 1e6);
        busiest.push_back(double(longest) / 1e6);
    }
    std::printf("adding %d files (%d rows): median %.0f ms of %d runs (goal <= 3000 ms); longest busy stretch of the "
                "user-interface thread: median %.0f ms, worst %.0f ms (goal <= 100 ms)\n",
                files, rows, Median(totals), runs, Median(busiest), *std::max_element(busiest.begin(), busiest.end()));

    // The preview of a 1080p file.
    const QString hd = media + "/hd.mp4";
    if (!Run("ffmpeg", {"-v",
                        "error",
                        "-y",
                        "-f",
                        "lavfi",
                        "-i",
                        "testsrc2=size=1920x1080:rate=30",
                        "-f",
                        "lavfi",
                        "-i",
                        "sine=frequency=440",
                        "-t",
                        "10",
                        "-c:v",
                        "libx264",
                        "-preset",
                        "veryfast",
                        "-g",
                        "60",
                        "-pix_fmt",
                        "yuv420p",
                        "-c:a",
                        "aac",
                        hd})) {
        std::fprintf(stderr, "the ffmpeg program could not make the 1080p clip\n");
        return 1;
    }
    TfrmMain window;
    window.show();
    AddAndWait(window, {hd});
    QElapsedTimer played;
    played.start();
    window.Preview().imgbtnPlayClick();
    if (!WaitFor([&] { return window.Preview().CurrentState() == TMainPreview::State::Idle; }, 60000)) {
        std::fprintf(stderr, "the preview did not reach the end\n");
        return 1;
    }
    std::printf("preview of a 10 s 1920x1080 30 fps H.264 file in the main window: played in %.2f s, %lld pictures "
                "dropped (goal 0)\n",
                played.elapsed() / 1000.0, static_cast<long long>(window.Player().DroppedPictures()));

    window.Preview().imgbtnPlayClick();
    Pump(300);
    window.Preview().imgbtnPauseClick();
    auto *slider = window.findChild<TTrackBar2 *>("trcPreview");
    auto *panel = window.findChild<TVideoSurfaceWidget *>("pan1");
    std::mt19937 random(7);
    std::uniform_int_distribution<int> place(0, slider->width() - 12);
    std::vector<double> seeks;
    for (int i = 0; i < 20; ++i) {
        Pump(100);
        const qint64 before = panel->picture().cacheKey();
        QElapsedTimer t;
        Mouse(slider, QEvent::MouseButtonPress, place(random));
        t.start();
        Mouse(slider, QEvent::MouseButtonRelease, 0);
        if (!WaitFor([&] { return panel->picture().cacheKey() != before; }, 5000)) {
            std::fprintf(stderr, "no picture after a seek\n");
            continue;
        }
        seeks.push_back(double(t.nsecsElapsed()) / 1e6);
        Pump(350); // the seek flag comes down
    }
    if (!seeks.empty())
        std::printf("slider release to the new picture, paused, key frames every 2 s: median %.0f ms, slowest %.0f ms "
                    "of %zu (goal <= 150 ms)\n",
                    Median(seeks), *std::max_element(seeks.begin(), seeks.end()), seeks.size());
    return 0;
}
