#pragma once

#include "engine/TFFPlayer.h"
#include "gui/widgets/PictureTimesReader.h"

#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;
class TSeekOnRelease;
class TTrackBar2;
class TVideoSurface;
class TVolumeMute;

// How the crop and the trim editor's playback rows differ.
struct TPlaybackConfig
{
    // The position slider's maximum: its own width in pixels, or the duration in whole
    // seconds (rounded).
    bool SliderInPixels = true;
    // A position report moves the slider to maximum × position / duration, rounded (ties
    // to even) or by integer division.
    bool RoundReports = false;
    // While the button is held the slider follows truncate(x / (width - offset) × maximum).
    double MouseOffset = 15;
    int ThumbWidth = 15;
    // A volume slider and a mute button, both kept in the settings file; without them the
    // player keeps its own volume and only follows "mute" when a file opens.
    bool Volume = true;
    // Closing the editor closes the player with waiting (and detaches its events).
    bool CloseWaits = true;
};

TPlaybackConfig CropPlayback();
TPlaybackConfig TrimPlayback();

// The editors' row of playback controls over the editor's own player: Play, Pause, Stop,
// the position slider that seeks when released, the time labels and, for the crop
// editor, volume and mute.
//
// Playing, Paused and Stopped: Play opens the file from Stopped and resumes from Paused;
// the end of the file pauses it at its start (a later Play resumes from there).
//
// Keys, in the whole window: Space plays and pauses; comma and full stop step one picture
// back and forward (pausing first), and so do Left and Right while paused. Steps go from
// picture to picture by the stream's own picture times, read on a thread of its own
// when a file opens (picturesKnown() when they are there).
//
// A play range (the trim editor's marks): Play starts at its start when the playhead is
// outside it, and playback pauses at its end or, looping, goes back to its start.
//
// Everything here runs on the user-interface thread, the player's events included.
class TEditorPlayback : public QWidget
{
    Q_OBJECT
public:
    TEditorPlayback(const TPlaybackConfig &config, TFFPlayer &player, QWidget *parent = nullptr);
    ~TEditorPlayback() override;

    // Where Open shows the pictures, and which file plays.
    void SetSurface(TVideoSurface *surface) { m_surface = surface; }
    void SetSource(const QString &file) { m_source = file; }
    // Called inside the player's file-open event, after the row has taken the duration.
    using FileOpenHandler =
        std::function<void(int64_t duration, int frameWidth, int frameHeight, int &screenWidth, int &screenHeight)>;
    void SetFileOpenHandler(FileOpenHandler handler) { m_onFileOpen = std::move(handler); }

    bool Stopped() const { return m_stopped; }
    bool Paused() const { return m_paused; }
    int64_t Duration() const { return m_duration; }
    TTrackBar2 *Slider() const { return m_trcPreview; }
    TSeekOnRelease &SeekDrag() { return *m_seek; }
    QToolButton *PlayButton() const { return m_imgbtnPlay; }
    QToolButton *PauseButton() const { return m_imgbtnpause; }
    QToolButton *StopButton() const { return m_imgbtnStop; }
    QLabel *TimeLabel() const { return m_lblTime; }
    QLabel *DurationLabel() const { return m_lblPTS; }

    // The stream's picture times (empty until known, and for sound only).
    const TPictureTimes &Pictures() const { return m_pictures.Times(); }
    bool PicturesKnown() const { return m_pictures.Known(); }
    // Where the picture shown starts, in µs from the start of the file.
    int64_t Playhead() const { return m_playhead; }
    // Pauses (when playing) and shows the picture steps pictures away.
    void StepPictures(int steps);
    // Shows the picture at a time (paused or playing as it was); the playhead is then
    // where that picture starts.
    void ShowTime(int64_t us);
    void SetPlayRange(int64_t startUs, int64_t endUs);
    void SetLoop(bool loop) { m_loop = loop; }
    bool Loop() const { return m_loop; }
    // Play and pause in turn (the Space key).
    void TogglePlay();
    // The window's own use of the arrow keys (by direction), before the row's: true when
    // it took the key.
    void SetArrowHandler(std::function<bool(int)> handler) { m_arrowHandler = std::move(handler); }

    // The window opens: the stored volume and mute are shown (crop editor).
    void LoadStoredVolume();
    // The window closes: the player closes (with or without waiting, as configured).
    void CloseForEditor();

public slots:
    // Play: true when the file plays (resumed or opened).
    bool imgbtnPlayClick();
    void imgbtnpauseClick();
    void imgbtnStopClick();

signals:
    void picturesKnown();
    // The playhead moved (a position report or a step).
    void playheadMoved(int64_t us);

private:
    void MakeKeys();
    bool InPlayRange(int64_t us) const;
    void FileOpen(int64_t duration, int frameWidth, int frameHeight, int &screenWidth, int &screenHeight);
    void PositionReported(int64_t position);
    void StateChanged(TPlayState state);
    void ShowPlaying();
    void ShowStopped();
    void AttachPlayer();

    const TPlaybackConfig m_config;
    TFFPlayer &m_player;
    TVideoSurface *m_surface = nullptr;
    QString m_source;
    FileOpenHandler m_onFileOpen;
    bool m_stopped = true;
    bool m_paused = false;
    int64_t m_duration = 0;

    QToolButton *m_imgbtnPlay;
    QToolButton *m_imgbtnpause;
    QToolButton *m_imgbtnStop;
    TTrackBar2 *m_trcPreview;
    QLabel *m_lblTime;
    QLabel *m_lblPTS;
    TTrackBar2 *m_trcVolume = nullptr;
    QToolButton *m_imgbtnMute = nullptr;
    TVolumeMute *m_volume = nullptr;
    TSeekOnRelease *m_seek;

    TPictureTimesReader m_pictures;
    int64_t m_playhead = 0;
    int64_t m_rangeStart = 0;
    int64_t m_rangeEnd = -1; // none
    bool m_loop = false;
    std::function<bool(int)> m_arrowHandler;
};
