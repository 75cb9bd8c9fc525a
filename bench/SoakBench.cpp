// Soak: the program with windows (offscreen) used for a long while in one process.
//   - Start and Cancel of a batch of three 5 s files, N times;
//   - each editor (crop, trim, watermark) opened on a 5 s file and closed, N times.
// After cycle 10 and after cycle N it prints the resident memory and the open file
// descriptors; the difference per cycle should be about nothing. A cycle that does not
// end within a minute (a deadlock) ends the benchmark with a failure.
//
//   vintra-bench-soak [--cycles N]
//
// The clips are made at benchmark time with the ffmpeg program.

#include "WindowWait.h"
#include "gui/editors/WinCrop.h"
#include "gui/editors/WinTrim.h"
#include "gui/editors/WinWaterMark.h"
#include "gui/main/VintraApplication.h"
#include "gui/main/WinMain.h"
#include "gui/main/WinProgress.h"
#include "gui/widgets/FileListView.h"
#include "platform/Paths.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <unistd.h>

namespace {

struct Usage
{
    double residentMb = 0;
    int descriptors = 0;
};

Usage Now()
{
    Usage u;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        long size = 0, resident = 0;
        if (std::fscanf(f, "%ld %ld", &size, &resident) == 2)
            u.residentMb = double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
        std::fclose(f);
    }
    u.descriptors =
        int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
    return u;
}

// Ends the process when a cycle does not come back within a minute.
class Watchdog
{
public:
    Watchdog()
        : m_thread([this] {
            int idle = 0;
            while (!m_done) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                idle = m_beat.exchange(false) ? 0 : idle + 1;
                if (idle > 600) {
                    std::fprintf(stderr, "no cycle ended within a minute: deadlock\n");
                    std::_Exit(2);
                }
            }
        })
    {}
    ~Watchdog()
    {
        m_done = true;
        m_thread.join();
    }
    void beat() { m_beat = true; }

private:
    std::atomic<bool> m_done = false, m_beat = true;
    std::thread m_thread;
};

// Runs open (which shows a modal window and returns when it closes), closing the modal
// window closeAfterMs after it appears.
void OpenAndClose(const std::function<void()> &open, int closeAfterMs)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            poll.stop();
            QTimer::singleShot(closeAfterMs, modal, [modal] { modal->close(); });
        }
    });
    poll.start(10);
    open();
}

void Report(const char *what, int cycles, const Usage &at10, const Usage &atEnd)
{
    std::printf("%-34s after 10: %7.1f MB %3d fds; after %d: %7.1f MB %3d fds; per cycle: %+.3f MB %+.2f fds\n", what,
                at10.residentMb, at10.descriptors, cycles, atEnd.residentMb, atEnd.descriptors,
                (atEnd.residentMb - at10.residentMb) / (cycles - 10),
                double(atEnd.descriptors - at10.descriptors) / (cycles - 10));
    std::fflush(stdout);
}

bool MakeClip(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=5",
             "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=5", "-c:v", "mpeg4", "-c:a",
             "libmp3lame", path});
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    platform::EnsureRuntimeDir();
    TVintraApplication app(argc, argv);
    int cycles = 100;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--cycles")
            cycles = std::max(11, atoi(argv[++i]));

    QStringList clips;
    for (const char *name : {"a.avi", "b.avi", "c.avi"}) {
        clips << home.path() + "/" + name;
        if (!MakeClip(clips.back())) {
            std::fprintf(stderr, "the ffmpeg program could not make %s\n", name);
            return 1;
        }
    }

    Watchdog watchdog;
    TfrmMain window;
    window.show();
    AddAndWait(window, clips);
    window.FileView()->SelectRow(0);

    const struct
    {
        const char *what;
        std::function<void()> open;
        int closeAfterMs;
    } soaks[] = {
        {"Start and Cancel (3 files)", [&] { StartAndWait(window); }, 400},
        {"crop editor open and close", [&] { window.OpenCropEditor(); }, 150},
        {"trim editor open and close", [&] { window.OpenTrimEditor(); }, 150},
        {"watermark editor open and close", [&] { window.OpenWatermarkEditor(); }, 150},
    };
    for (const auto &soak : soaks) {
        Usage at10;
        for (int cycle = 1; cycle <= cycles; ++cycle) {
            OpenAndClose(soak.open, soak.closeAfterMs);
            watchdog.beat();
            if (cycle == 10)
                at10 = Now();
        }
        Report(soak.what, cycles, at10, Now());
    }
    return 0;
}
