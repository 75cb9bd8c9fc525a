#include "engine/TFFPlayer.h"

#include "engine/EngineLog.h"
#include "engine/PlayerSession.h"

#include <condition_variable>
#include <cstring>
#include <system_error>
#include <thread>

struct TFFPlayer::Link
{
    explicit Link(TFFPlayer *owner)
        : player(owner)
        , owner(owner)
    {}

    // Posts work to the player's thread, unless the player has gone.
    void post(std::function<void(TFFPlayer *)> work)
    {
        std::lock_guard lock(mutex);
        if (player)
            QMetaObject::invokeMethod(
                player, [p = player, work = std::move(work)] { work(p); }, Qt::QueuedConnection);
    }

    std::mutex mutex;
    TFFPlayer *player; // null once the player has gone

    TFFPlayer *const owner; // handed to the hook, which only runs while the player is there
    std::mutex hookMutex;   // held for the whole of each hook call
    HookHandler hook;
    std::atomic<bool> hookOn = false;
};

// A session being closed: the clean-up thread owns it and says when it is gone.
struct TFFPlayer::Closing
{
    std::unique_ptr<PlayerSession> session;
    std::mutex mutex;
    std::condition_variable gone; // notified once done is set, under mutex
    bool done = false;
};

TFFPlayer::TFFPlayer(QObject *parent)
    : QObject(parent)
    , m_link(std::make_shared<Link>(this))
{
    connect(&m_positionTimer, &QTimer::timeout, this, &TFFPlayer::CheckPosition);
}

TFFPlayer::~TFFPlayer()
{
    m_onFileOpen = nullptr;
    m_onPosition = nullptr;
    m_onState = nullptr;
    m_positionTimer.stop();
    {
        // A hook call under way ends first; none starts after this.
        std::lock_guard lock(m_link->hookMutex);
        m_link->hook = nullptr;
        m_link->hookOn = false;
    }
    {
        std::lock_guard lock(m_link->mutex);
        m_link->player = nullptr;
    }
    // Files closed without waiting are waited for too (within the same bound), so that a
    // program ending soon after has no player thread left.
    CloseSession(false);
    WaitForClosings(std::chrono::steady_clock::now() + std::chrono::milliseconds(kCloseWaitMs));
}

bool TFFPlayer::LoadAVLib(const QString &)
{
    InstallFFmpegLog();
    return true;
}

int TFFPlayer::LiveSessions()
{
    return PlayerSession::Live();
}

void TFFPlayer::SetOnHook(HookHandler handler)
{
    std::lock_guard lock(m_link->hookMutex);
    m_link->hook = std::move(handler);
}

void TFFPlayer::SetHook(bool hook)
{
    m_link->hookOn = hook;
}

bool TFFPlayer::Hook() const
{
    return m_link->hookOn;
}

bool TFFPlayer::Open(const QString &fileName, TVideoSurface *surface, int)
{
    Close(true);
    std::unique_ptr<PlayerSession> session = PlayerSession::Open(fileName);
    if (!session)
        return false;
    m_probe.Open(fileName);
    const uint64_t generation = ++m_generation;
    m_paused = false;
    m_ended = false;
    m_surface = surface;
    m_lastPosition = -1;

    int screenWidth = session->width(), screenHeight = session->height();
    if (m_onFileOpen)
        m_onFileOpen(this, session->duration(), session->width(), session->height(), screenWidth, screenHeight);
    if (m_surface) {
        m_surface->setDisplaySize(QSize(screenWidth, screenHeight));
        m_surface->showPicture(session->currentPicture());
    }

    PlayerSession::Callbacks callbacks;
    // The session's threads see only the link: the session may outlive this object when
    // its closing is slow.
    const std::shared_ptr<Link> link = m_link;
    callbacks.presented = [link, generation](const QImage &picture, int64_t) {
        link->post([generation, picture](TFFPlayer *p) {
            if (generation == p->m_generation && p->m_surface)
                p->m_surface->showPicture(picture);
        });
    };
    callbacks.ended = [link, generation] {
        link->post([generation](TFFPlayer *p) {
            if (generation != p->m_generation)
                return;
            p->m_ended = true;
            p->CheckPosition();
            if (p->m_onState)
                p->m_onState(p, psEnd);
        });
    };
    // The hook sees the picture before it is shown; when it throws, the picture is shown
    // as it was decoded. The copy for that lives as long as the file plays.
    auto backup = std::make_shared<std::vector<uint8_t>>();
    callbacks.hook = [link, backup](QImage &picture, int64_t pts) {
        if (!link->hookOn)
            return;
        std::lock_guard lock(link->hookMutex);
        const HookHandler &handler = link->hook;
        if (!link->hookOn || !handler)
            return;
        const size_t bytes = size_t(picture.sizeInBytes());
        backup->resize(bytes);
        std::memcpy(backup->data(), picture.constBits(), bytes);
        auto restore = [&] {
            if (size_t(picture.sizeInBytes()) == bytes)
                std::memcpy(picture.bits(), backup->data(), bytes);
        };
        try {
            handler(link->owner, picture, pts);
        } catch (const std::exception &e) {
            EngineLog(QStringLiteral("Error occurs OnHook: ") + QString::fromUtf8(e.what()));
            restore();
        } catch (...) {
            EngineLog(QStringLiteral("Error occurs OnHook: unknown error"));
            restore();
        }
    };
    session->start(std::move(callbacks));
    m_session = std::move(session);
    ApplyGain();
    m_positionTimer.start(20);
    RaiseState(psPlay);
    return true;
}

void TFFPlayer::Pause()
{
    if (!m_session || m_paused)
        return;
    m_session->setPaused(true);
    m_paused = true;
    RaiseState(psPause);
}

void TFFPlayer::Resume()
{
    if (!m_session || !m_paused)
        return;
    m_session->setPaused(false);
    m_paused = false;
    RaiseState(psResume);
}

bool TFFPlayer::IsPausedOrIdle() const
{
    return !m_session || m_paused;
}

void TFFPlayer::Close(bool wait)
{
    if (!m_session)
        return;
    ++m_generation;
    m_positionTimer.stop();
    m_probe.Close();
    m_paused = false;
    m_ended = false;
    m_surface = nullptr;
    CloseSession(wait);
    if (wait && m_onState)
        m_onState(this, psStop);
}

void TFFPlayer::CloseSession(bool wait)
{
    std::erase_if(m_closing, [](const std::shared_ptr<Closing> &c) {
        std::lock_guard lock(c->mutex);
        return c->done;
    });
    if (!m_session)
        return;
    auto closing = std::make_shared<Closing>();
    closing->session = std::move(m_session);
    std::shared_ptr<Link> link = wait ? nullptr : m_link;
    auto cleanUp = [closing, link = std::move(link)] {
        closing->session->stop();
        closing->session.reset();
        {
            std::lock_guard lock(closing->mutex);
            closing->done = true;
        }
        closing->gone.notify_all();
        if (link)
            link->post([](TFFPlayer *p) {
                if (p->m_onState)
                    p->m_onState(p, psStop);
            });
    };
    try {
        std::thread(cleanUp).detach();
    } catch (const std::system_error &) {
        cleanUp(); // no thread to be had: here, then
    }
    if (wait) {
        std::unique_lock lock(closing->mutex);
        if (closing->gone.wait_for(lock, std::chrono::milliseconds(kCloseWaitMs), [&] { return closing->done; }))
            return;
        EngineLog(QStringLiteral("The player's threads did not end within %1 ms; they are left to end on their own")
                      .arg(kCloseWaitMs));
    }
    m_closing.push_back(std::move(closing));
}

bool TFFPlayer::WaitForClosings(std::chrono::steady_clock::time_point deadline)
{
    bool allDone = true;
    for (const std::shared_ptr<Closing> &c : m_closing) {
        std::unique_lock lock(c->mutex);
        allDone = c->gone.wait_until(lock, deadline, [&] { return c->done; }) && allDone;
    }
    return allDone;
}

void TFFPlayer::Seek([[maybe_unused]] int flags, bool wait, int64_t position)
{
    if (!m_session)
        return;
    const int64_t duration = m_session->duration();
    position = std::max<int64_t>(0, duration > 0 ? std::min(position, duration) : position);
    m_ended = false;
    m_session->seek(position);
    m_lastPosition = -1; // the first position after a seek is always told
    if (wait) {
        // The picture is decoded and handed to the hook on the session's threads, which
        // never wait for this one; its showing is posted here and follows.
        m_session->waitForSeek(kSeekWaitMs);
        CheckPosition();
    }
}

QImage TFFPlayer::CurrentPicture() const
{
    return m_session ? m_session->currentPicture() : QImage();
}

int64_t TFFPlayer::Duration() const
{
    return m_session ? m_session->duration() : -1;
}

int64_t TFFPlayer::Position() const
{
    return m_session ? m_session->position() : 0;
}

int64_t TFFPlayer::DroppedPictures() const
{
    return Statistics().dropped;
}

TPlayerStatistics TFFPlayer::Statistics() const
{
    return m_session ? m_session->statistics() : TPlayerStatistics();
}

void TFFPlayer::SetAudioVolume(int volume)
{
    m_volume = std::clamp(volume, 0, 128);
    ApplyGain();
}

void TFFPlayer::SetMute(bool mute)
{
    m_mute = mute;
    ApplyGain();
}

void TFFPlayer::ApplyGain()
{
    if (m_session)
        m_session->setGain(m_mute ? 0.0f : float(m_volume) / 128.0f);
}

void TFFPlayer::CheckPosition()
{
    if (!m_session)
        return;
    bool known = false;
    const int64_t position = m_session->position(&known);
    if (!known)
        return; // the first picture or sound of the file or of the seek is not out yet
    if (m_lastPosition >= 0 && std::abs(position - m_lastPosition) <= 10000)
        return;
    m_lastPosition = position;
    if (m_onPosition)
        m_onPosition(this, position);
}

void TFFPlayer::RaiseState(TPlayState state)
{
    QMetaObject::invokeMethod(
        this,
        [this, state, generation = m_generation] {
            if (generation == m_generation && m_onState)
                m_onState(this, state);
        },
        Qt::QueuedConnection);
}
