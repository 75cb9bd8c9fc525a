#pragma once

#include "engine/TFFPlayer.h"
#include "gui/widgets/PictureTimesReader.h"

#include <QObject>
#include <QRect>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QLabel;
class QToolButton;
class TTrackBar2;
class TWmBusy;
class TWmLayerView;
class TWmRowModel;
struct TlvFilesRecord;

// The watermark editor's preview: plays the item's source in the editor's own player,
// shows each frame in the editor's view under the item layers with the item's crop
// outlined in green, shows each layer only inside its time window, and offers play,
// pause and seeking on its track. It gives the editor the source's duration and picture
// size (through FileOpened, where the editor loads its stored items).
//
// Not started → playing → paused (Pause, or the end of the file) → playing (Play) → …
// → stopped for good when the editor finishes.
//
// Keys in the editor's window: Space plays and pauses; comma and full stop step one
// picture back and forward (pausing first), and so do Left and Right while paused, by
// the stream's own picture times (read on a thread of their own once the file opens).
//
// Threads: the player's frame hook runs on the player's presenter thread. There it
// draws the crop outline into the frame, decides under the editor's lock (TWmBusy)
// which rows' layers show, and leaves a copy of the frame with its time in m_pending;
// everything the user sees (the picture, the layers' visibility, the time label and the
// track's thumb) is then changed on the user-interface thread, so painting never races
// the player. Everything else runs on the user-interface thread.
//
// Locks: m_pendingMutex guards m_pending; m_gate->mutex is held for the whole of each
// hook call, and the preview's end takes it to make sure no call is still running.
//
// Waits: the hand-over has none: the hook leaves the newest frame in m_pending and posts
// at most one ShowHookedFrame at a time; a frame that comes first replaces the one
// waiting. The hook takes the editor's TWmBusy and m_pendingMutex, both held only for
// short work without other waits, so a hook call always ends; the preview's end (and
// TFFPlayer::SetOnHook) wait for that call and no more. Stop closes the player through
// TFFPlayer::Close, whose wait is bounded (see TFFPlayer.h).
class TWmPreview : public QObject
{
    Q_OBJECT
public:
    struct Controls
    {
        TWmLayerView *view;
        TTrackBar2 *trcPreview;
        QLabel *lblTime, *lblPTS;
        QToolButton *imgbtnPlay, *imgbtnpause;
    };
    // How the editor finishes: the player is closed with waiting on Ok and Cancel (and
    // resumed first on Cancel), without waiting when the window is closed otherwise.
    enum class Finish { Ok, Cancel, Closed };

    TWmPreview(const Controls &controls, TFFPlayer &player, TWmRowModel &rows, TWmBusy &busy,
               const TlvFilesRecord &item, QObject *parent = nullptr);
    ~TWmPreview() override;

    // What the editor does once the file is open, before the hook goes on: its sliders'
    // ranges and its stored items.
    using FileOpenedHandler = std::function<void(int64_t duration, int frameWidth, int frameHeight)>;
    void SetFileOpened(FileOpenedHandler handler) { m_fileOpened = std::move(handler); }

    // Opens the item's source; false (with the reason on the view) when it cannot play.
    bool Start();
    void Stop(Finish how);

    // The hook switch: off while the editor makes rows and layers.
    void HookOff();
    void HookOn();

    int64_t Duration() const { return m_duration; }
    bool DurationKnown() const { return m_duration > 0; }
    bool ViewLive() const { return m_viewLive; }
    bool Seeking() const { return m_seeking; }
    bool Started() const { return m_started; }
    // The time of the frame the view shows, -1 before the first.
    int64_t ShownTime() const { return m_shownPts; }
    bool Playing() const { return m_playing; }
    bool PicturesKnown() const { return m_pictures.Known(); }
    // Pauses (when playing) and shows the picture steps pictures away.
    void StepPictures(int steps);
    void TogglePlay();

    // The player's events (public so that tests can raise them with chosen values).
    void FFPlayerFileOpen(int64_t duration, int frameWidth, int frameHeight, int &screenWidth, int &screenHeight);
    void FFPlayerHook(QImage &bitmap, int64_t pts);
    void FFPlayerState(TPlayState state);

    // Shows or hides every layer by its window at the shown frame's time (after a window
    // changed while nothing plays).
    void RefreshVisibility();

public slots:
    void imgbtnPlayClick();
    void imgbtnpauseClick();

private:
    // The hook's way in: held for the whole of each hook call, so that closing it (the
    // preview set to null under the lock) waits for a call under way.
    struct HookGate
    {
        std::mutex mutex;
        std::atomic<TWmPreview *> preview = nullptr;
    };
    struct Pending
    {
        bool hasTime = false;
        int64_t pts = 0;
        QImage frame; // null when the hook left the view alone
        bool posted = false;
    };

    void ShowHookedFrame();
    void ApplyVisibility();
    void trcPreviewMouseDown(int x);
    void trcPreviewMouseMove(int x);
    void ResumeAfterSeek();
    void EndSeekWait();
    void SetPlaying(bool playing);
    void MakeKeys(QWidget *window);

    Controls m_c;
    TFFPlayer &m_player;
    TWmRowModel &m_rows;
    TWmBusy &m_busy;
    const QString m_source;
    const int m_crop[4]; // top, left, bottom, right: fixed while the editor is open
    FileOpenedHandler m_fileOpened;

    int64_t m_duration = 0; // the file's length in µs, 0 until it is open
    std::atomic<bool> m_viewLive = false;
    bool m_seeking = false;
    bool m_started = false;
    bool m_stopped = false;
    int64_t m_shownPts = -1;
    bool m_playing = false;
    TPictureTimesReader m_pictures;
    QTimer m_resumeTimer; // the half second after a click on the track

    std::shared_ptr<HookGate> m_gate;
    std::mutex m_pendingMutex;
    Pending m_pending;
};
