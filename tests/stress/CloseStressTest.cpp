// Opens, plays, seeks and closes players and editors in tight loops, with short random
// delays between the steps, and fails any cycle whose file is not closed within a few
// seconds. Long: registered under the "stress" label, which scripts/test leaves out
// unless asked (scripts/test -L stress; under ThreadSanitizer with --sanitize thread).
//
//   VINTRA_STRESS_CYCLES   cycles of each kind (default 1500)
//   VINTRA_STRESS_SECONDS  time for each kind, after which it stops early (default 900)
//   VINTRA_STRESS_SEED     the random seed (default: the clock's; printed either way)
#include "GuiTest.h"
#include "Media.h"
#include "core/GlobalUnit.h"
#include "engine/TFFPlayer.h"
#include "gui/editors/WinCrop.h"
#include "gui/editors/WinWaterMark.h"
#include "gui/widgets/FileListView.h"
#include "gui/widgets/TrackBar2.h"
#include "jobs/ConversionItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

namespace {

using media::Fixture;

// A file must be closed (every thread of it ended) within this much of the close.
constexpr int kCloseLimitMs = 5000;
// A close that has not even returned after this is a hang: the watchdog ends the program
// with the cycle's name, rather than leaving it to the test runner's time limit.
constexpr int kHangMs = 30000;

int EnvInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// Ends the program when a step it watches takes longer than kHangMs.
class Watchdog
{
public:
    Watchdog()
        : m_thread([this] { run(); })
    {}
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    void watch(const std::string &step)
    {
        std::lock_guard lock(m_mutex);
        m_step = step;
        m_since = std::chrono::steady_clock::now();
        m_watching = true;
    }
    void done()
    {
        std::lock_guard lock(m_mutex);
        m_watching = false;
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_quit) {
            m_changed.wait_for(lock, std::chrono::milliseconds(200));
            if (m_watching && std::chrono::steady_clock::now() - m_since > std::chrono::milliseconds(kHangMs)) {
                std::fprintf(stderr, "HANG: %s has not returned after %d ms\n", m_step.c_str(), kHangMs);
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_quit = false;
    bool m_watching = false;
    std::string m_step;
    std::chrono::steady_clock::time_point m_since;
    std::thread m_thread;
};

struct NullSurface : TVideoSurface
{
    void setDisplaySize(const QSize &) override {}
    void showPicture(const QImage &) override {}
};

class Stress : public MainWindowEnv
{
protected:
    void SetUp() override
    {
        MainWindowEnv::SetUp();
        m_cycles = EnvInt("VINTRA_STRESS_CYCLES", 1500);
        m_budgetMs = int64_t(EnvInt("VINTRA_STRESS_SECONDS", 900)) * 1000;
        const unsigned seed =
            unsigned(EnvInt("VINTRA_STRESS_SEED", int(QDateTime::currentMSecsSinceEpoch() & 0x7fffffff)));
        std::printf("seed %u (VINTRA_STRESS_SEED)\n", seed);
        m_random.seed(seed);
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    // A short random pause with events flowing: nothing, or up to 30 ms.
    void pause()
    {
        const int ms = pick(4) == 0 ? 0 : pick(30);
        if (ms > 0)
            WaitFor([] { return false; }, ms);
        else
            QCoreApplication::processEvents();
    }
    // Runs the close, then waits for every session of every player to end: the time of
    // both together is the close's.
    void closeAndMeasure(const std::string &what, const std::function<void()> &close)
    {
        QElapsedTimer timer;
        timer.start();
        m_watchdog.watch(what);
        close();
        m_watchdog.done();
        const bool gone = WaitFor([] { return TFFPlayer::LiveSessions() == 0; }, kCloseLimitMs);
        const int64_t ms = timer.elapsed();
        m_longestMs = std::max(m_longestMs, ms);
        EXPECT_TRUE(gone && ms <= kCloseLimitMs)
            << what << " took " << ms << " ms to close, " << TFFPlayer::LiveSessions() << " sessions left";
    }
    bool withinBudget(const QElapsedTimer &run) const { return run.elapsed() < m_budgetMs; }
    void report(const char *kind, int cycles, const QElapsedTimer &run)
    {
        std::printf("%s: %d cycles in %.1f s, longest close %lld ms\n", kind, cycles, run.elapsed() / 1000.0,
                    static_cast<long long>(m_longestMs));
        std::fflush(stdout);
    }

    int m_cycles = 0;
    int64_t m_budgetMs = 0;
    int64_t m_longestMs = 0;
    std::mt19937 m_random;
    Watchdog m_watchdog;
};

TEST_F(Stress, PlayersOpenPlaySeekAndCloseWithoutHanging)
{
    const QStringList files = {Fixture("clip.mkv"), Fixture("clip.mp4"), Fixture("long.mkv"), Fixture("tone.wav")};
    NullSurface surface;
    auto player = std::make_unique<TFFPlayer>();
    std::atomic<int> hooked = 0;
    QElapsedTimer run;
    run.start();
    int cycle = 0;
    for (; cycle < m_cycles && withinBudget(run) && !HasFailure(); ++cycle) {
        const QString file = files[pick(int(files.size()))];
        const std::string name = "player cycle " + std::to_string(cycle) + " (" + file.toStdString() + ")";
        if (!player)
            player = std::make_unique<TFFPlayer>();
        if (pick(2)) {
            player->SetOnHook([&hooked](TFFPlayer *, QImage &picture, int64_t) {
                ++hooked;
                if (!picture.isNull())
                    picture.setPixel(0, 0, 0xff0000);
            });
            player->SetHook(true);
        }
        m_watchdog.watch(name + ": opening");
        const bool opened = player->Open(file, pick(2) ? &surface : nullptr);
        m_watchdog.done();
        ASSERT_TRUE(opened) << name;
        pause();
        for (int step = pick(4); step > 0; --step) {
            switch (pick(4)) {
            case 0:
                player->Pause();
                break;
            case 1:
                player->Resume();
                break;
            default: {
                const int64_t duration = std::max<int64_t>(player->Duration(), 1);
                m_watchdog.watch(name + ": seeking");
                player->Seek(pick(2) ? 0 : 4, pick(3) == 0,
                             std::uniform_int_distribution<int64_t>(0, duration)(m_random));
                m_watchdog.done();
            }
            }
            pause();
        }
        switch (pick(4)) {
        case 0:
            closeAndMeasure(name + ": Close(true)", [&] { player->Close(true); });
            break;
        case 1:
            closeAndMeasure(name + ": Close(false)", [&] { player->Close(false); });
            break;
        case 2:
            closeAndMeasure(name + ": the player destroyed", [&] { player.reset(); });
            break;
        default:
            // Opening another file closes this one first; then that one is closed.
            closeAndMeasure(name + ": another file opened, then closed", [&] {
                ASSERT_TRUE(player->Open(files[pick(int(files.size()))], &surface));
                pause();
                player->Close(pick(2));
            });
        }
        if (player && pick(2))
            player->SetOnHook({});
    }
    player.reset();
    report("players", cycle, run);
    EXPECT_EQ(TFFPlayer::LiveSessions(), 0);
}

TEST_F(Stress, EditorsOpenPlaySeekAndCloseWithoutHanging)
{
    Open();
    addThroughDialog({Fixture("clip.mkv"), Fixture("long.mkv"), Fixture("clip.mp4")});
    ASSERT_EQ(window().Files().count(), 3);
    QElapsedTimer run;
    run.start();
    int cycle = 0;
    for (; cycle < m_cycles && withinBudget(run) && !HasFailure(); ++cycle) {
        const int row = pick(3);
        TlvFilesRecord &item = *window().Files().row(row).Record;
        const bool watermark = pick(2);
        const std::string name = std::string(watermark ? "watermark" : "crop") + " editor cycle " +
                                 std::to_string(cycle) + " (" + item.SourceFile.toStdString() + ")";
        m_watchdog.watch(name + ": opening");
        std::unique_ptr<QDialog> editor;
        if (watermark)
            editor = std::make_unique<TfrmWaterMark>(item, &window());
        else
            editor = std::make_unique<TfrmCrop>(item, &window());
        editor->show();
        m_watchdog.done();
        pause();
        for (int step = pick(5); step > 0; --step) {
            const char *button = pick(2) ? "imgbtnPlay" : "imgbtnpause";
            QWidget *target = editor->findChild<QWidget *>(QString::fromLatin1(button));
            TTrackBar2 *track = editor->findChild<TTrackBar2 *>(QStringLiteral("trcPreview"));
            m_watchdog.watch(name + ": playing and seeking");
            if (pick(3) == 0 && track && track->isEnabled() && track->width() > 2) {
                // A press on the track seeks there (and in the watermark editor waits for it).
                QTest::mousePress(track, Qt::LeftButton, {}, QPoint(1 + pick(track->width() - 2), track->height() / 2));
                QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(1, track->height() / 2));
            } else if (target && target->isEnabled()) {
                QTest::mouseClick(target, Qt::LeftButton);
            }
            m_watchdog.done();
            pause();
        }
        switch (pick(4)) {
        case 0:
            closeAndMeasure(name + ": Ok", [&] {
                if (auto *ok = editor->findChild<QPushButton *>(QStringLiteral("btnOk")))
                    QTest::mouseClick(ok, Qt::LeftButton);
                editor.reset();
            });
            break;
        case 1:
            closeAndMeasure(name + ": rejected", [&] {
                editor->reject();
                editor.reset();
            });
            break;
        case 2:
            closeAndMeasure(name + ": closed", [&] {
                editor->close();
                pause();
                editor.reset();
            });
            break;
        default:
            closeAndMeasure(name + ": destroyed while playing", [&] { editor.reset(); });
        }
    }
    report("editors", cycle, run);
}

} // namespace
