#include "Media.h"
#include "TestEnv.h"
#include "engine/PlayerSession.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using media::Fixture;
using namespace std::chrono_literals;

// Holds the video thread in the gap between finding no spare image and sleeping, until
// stop() has sent its notification (or a second has gone by: a mended stop() cannot
// send it while the video thread holds the lock in that gap).
class HeldInTheGap
{
public:
    HeldInTheGap()
    {
        PlayerSession::SetWaitSeam([this](PlayerSession::WaitPoint point) {
            std::unique_lock lock(m_mutex);
            if (point == PlayerSession::WaitPoint::StopNotified) {
                m_stopNotified = true;
                m_changed.notify_all();
                return;
            }
            if (!m_armed || m_held)
                return;
            m_held = true;
            m_changed.notify_all();
            m_changed.wait_for(lock, 1s, [this] { return m_stopNotified; });
        });
    }
    ~HeldInTheGap() { PlayerSession::SetWaitSeam(nullptr); }

    void arm()
    {
        std::lock_guard lock(m_mutex);
        m_armed = true;
    }
    bool waitUntilHeld()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 20s, [this] { return m_held; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_armed = false;
    bool m_held = false;
    bool m_stopNotified = false;
};

class PlayerWaits : public TestEnv
{};

TEST_F(PlayerWaits, StopWakesAVideoThreadCaughtBetweenItsCheckAndItsSleep)
{
    HeldInTheGap gap;
    std::unique_ptr<PlayerSession> session = PlayerSession::Open(Fixture("long.mkv"));
    ASSERT_TRUE(session);
    // Paused, the presenter shows the first picture and then gives no image back: the
    // video thread fills the picture queue and runs out of spare images. Nothing but
    // stop() notifies it after that.
    session->setPaused(true);
    session->start({});
    const auto firstShown = std::chrono::steady_clock::now();
    while (session->statistics().shown < 1 && std::chrono::steady_clock::now() - firstShown < 20s)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(session->statistics().shown, 1);
    gap.arm();
    session->setPaused(true); // a wake-up that gives no image: the video thread looks again
    ASSERT_TRUE(gap.waitUntilHeld());

    std::mutex mutex;
    std::condition_variable changed;
    bool stopped = false;
    std::thread stopper([&] {
        session->stop();
        std::lock_guard lock(mutex);
        stopped = true;
        changed.notify_all();
    });
    bool ended = false;
    {
        std::unique_lock lock(mutex);
        ended = changed.wait_for(lock, 10s, [&] { return stopped; });
    }
    EXPECT_TRUE(ended) << "stop() is still joining a video thread that slept through its wake-up";
    if (!ended)
        session->setPaused(false); // a notification of its own frees it, so that this test ends
    stopper.join();
}

} // namespace
