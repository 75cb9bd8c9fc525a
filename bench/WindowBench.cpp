// The program with windows, offscreen:
//   - start-up: from the process being started to the main window painted (the splash
//     may stay on top for its two seconds);
//   - adding many short files at once: the whole time, and the longest stretch the
//     user-interface thread was busy in one go meanwhile.
//
//   vintra-bench-window [--files N] [--runs R]
//
// The files are made at benchmark time with the ffmpeg program: two short sources (a
// 320x240 MPEG-4 video with MP3 sound, and an MP3 song), copied under N names.

#include "gui/main/ProgramStart.h"
#include "gui/main/VintraApplication.h"
#include "gui/main/winMain.h"
#include "platform/Paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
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
        window.AddPaths(paths);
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
    return 0;
}
