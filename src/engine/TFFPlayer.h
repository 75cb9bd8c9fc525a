#pragma once

#include "engine/EngineTypes.h"
#include "engine/PlayerStatistics.h"
#include "engine/TAVProbe.h"
#include "engine/VideoSurface.h"

#include <QImage>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class PlayerSession;

enum TPlayState { psPlay, psPause, psResume, psStep, psStop, psEnd };

// Plays one file into a display surface, with sound through Qt Multimedia when there is
// an audio device (otherwise silently, on the wall clock).
//
// Threads: the object lives on the user-interface thread and every operation is called
// there. The open file (a PlayerSession) plays on threads of its own (read, video,
// presenter, audio; see PlayerSession.h). Every event arrives on the user-interface
// thread, queued, except OnHook, which runs on the presenter thread with the picture
// before it is shown. OnFileOpen is raised inside Open.
//
// The session's threads reach this object only through m_link, which they share: its
// mutex is held while an event is posted here (never longer), and the hook's mutex for
// the whole of each hook call. The end of this object cuts the link under both, so no
// event and no hook call reaches it afterwards, and SetOnHook returns only once a hook
// call of the handler it replaces has ended.
//
// Locks: m_link->mutex guards the link's player; m_link->hookMutex the hook handler. The
// other fields belong to the user-interface thread.
//
// Closing never waits without a bound on the user-interface thread. The file is stopped
// on a clean-up thread of its own, detached, which owns the session and shares the
// closing's state and the link; everything the session's threads touch is theirs or
// shared with them, so the clean-up may outlive this object. Close(true) waits for it on
// a condition variable at most kCloseWaitMs (the clean-up sets its flag under the
// closing's mutex, then notifies: the wait cannot miss it); the destructor waits so for
// every closing of this player still under way, all within one kCloseWaitMs. Normally
// the threads end within milliseconds (see PlayerSession.h for what wakes each one);
// should one hang (a read that never returns, a decoder that misbehaves), closing goes on
// after that bound with a line in the log, and the clean-up ends whenever the thread does.
//
// The one wait closing leaves to others is a hook call under way: SetOnHook and the
// destructor wait for it, because the handler may use what its owner is about to free.
// So the handler must end without waiting on anything unbounded: not on the
// user-interface thread, nor on a lock that thread holds while it calls SetOnHook or
// destroys the player (the editors' handlers copy a picture under a short lock).
class TFFPlayer : public QObject
{
    Q_OBJECT
public:
    explicit TFFPlayer(QObject *parent = nullptr);
    ~TFFPlayer() override; // closes with waiting

    bool AVLibLoaded() const { return true; }
    bool LoadAVLib(const QString &folder);
    QString LastErrorText() const { return QString(); }

    // Closes any open file, then opens and plays this one. OnFileOpen comes before this
    // returns. False when the file cannot be played.
    bool Open(const QString &fileName, TVideoSurface *surface, int flags = 0);
    void Pause();  // only while playing: psPause
    void Resume(); // only while paused: psResume
    bool IsPausedOrIdle() const;
    // Ends playback and closes the file. With wait, returns after the threads have ended,
    // or after kCloseWaitMs should they not (they end later on their own); psStop is raised
    // before it returns. Without wait, psStop is posted once the threads have ended.
    void Close(bool wait);
    static constexpr int kCloseWaitMs = 3000;
    static constexpr int kSeekWaitMs = 5000;
    // To the position in µs (clamped to the duration). Flags 0 and 4 (any frame) both
    // show the picture at the position, decoded forward from the key frame before it.
    // With wait, returns when the picture at the position is current (at most
    // kSeekWaitMs; the window is not served meanwhile, and a seek takes milliseconds).
    // The surface is given that picture through the event loop, after this returns.
    void Seek(int flags, bool wait, int64_t position);

    // A 24-bit BGR picture of the video's size: black until the first picture, zero size
    // when nothing with video is open.
    QImage CurrentPicture() const;
    TAVProbe &Probe() { return m_probe; }
    int64_t Duration() const;
    int64_t Position() const;
    int64_t DroppedPictures() const;
    // Pictures shown and dropped, and the decoding speed, of the open file (zeros when none).
    TPlayerStatistics Statistics() const;

    int AudioVolume() const { return m_volume; }
    void SetAudioVolume(int volume); // 0..128
    bool Mute() const { return m_mute; }
    void SetMute(bool mute);
    bool Hook() const;
    void SetHook(bool hook);

    using FileOpenHandler = std::function<void(TFFPlayer *, int64_t duration, int frameWidth, int frameHeight,
                                               int &screenWidth, int &screenHeight)>;
    using PositionHandler = std::function<void(TFFPlayer *, int64_t pts)>;
    using StateHandler = std::function<void(TFFPlayer *, TPlayState state)>;
    using HookHandler = std::function<void(TFFPlayer *, QImage &bitmap, int64_t pts)>;
    void SetOnFileOpen(FileOpenHandler handler) { m_onFileOpen = std::move(handler); }
    void SetOnPosition(PositionHandler handler) { m_onPosition = std::move(handler); }
    void SetOnState(StateHandler handler) { m_onState = std::move(handler); }
    void SetOnHook(HookHandler handler);

    // Open files and files still closing, of all players (for leak checks).
    static int LiveSessions();

private:
    struct Link;
    struct Closing;
    void RaiseState(TPlayState state);
    void ApplyGain();
    void CheckPosition();
    // Stops and frees the open session on a clean-up thread; with wait, waits for that at
    // most kCloseWaitMs.
    void CloseSession(bool wait);
    // Waits for closings not yet done until the deadline; false when one is still going.
    bool WaitForClosings(std::chrono::steady_clock::time_point deadline);

    std::unique_ptr<PlayerSession> m_session;
    const std::shared_ptr<Link> m_link;
    // Closings under way (the done ones are let go at the next close).
    std::vector<std::shared_ptr<Closing>> m_closing;
    TVideoSurface *m_surface = nullptr;
    TAVProbe m_probe;
    QTimer m_positionTimer;
    int64_t m_lastPosition = -1;
    int m_volume = 128;
    bool m_mute = false;
    bool m_paused = false;
    bool m_ended = false;
    uint64_t m_generation = 0; // events of an earlier file are dropped

    FileOpenHandler m_onFileOpen;
    PositionHandler m_onPosition;
    StateHandler m_onState;
};
