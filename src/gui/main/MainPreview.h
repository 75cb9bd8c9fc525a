#pragma once

#include "engine/TFFPlayer.h"
#include "gui/widgets/PictureTimesReader.h"

#include <QObject>
#include <QStringList>
#include <functional>

class QLabel;
class QToolButton;
class TSeekOnRelease;
class TTrackBar2;
class TVideoSurfaceWidget;
class TVolumeMute;

// The main window's preview: plays the selected row's file in the black panel, with play,
// pause, stop, the previous and next rows, a position slider that seeks when released,
// the time labels, volume and mute kept in the settings file, and snapshots.
//
// Idle (stopped), Playing and Paused: Play opens the selected file from Idle and resumes
// from Paused; the end of the file goes back to Idle with the file paused at its start.
//
// Keys, while the picture has the focus (a click on it, on its slider or on Play, Pause or
// Stop gives it; the file list keeps Space for its check boxes): Space plays and pauses;
// comma and full stop step one picture back and forward (pausing first), and so do Left
// and Right while paused. Steps go by the stream's own picture times, read on a thread
// of their own when a file opens.
//
// Everything here runs on the user-interface thread, the player's events included.
class TMainPreview : public QObject
{
    Q_OBJECT
public:
    struct Controls
    {
        TVideoSurfaceWidget *pan1;
        TTrackBar2 *trcPreview;
        TTrackBar2 *trcVolume;
        QToolButton *imgbtnPre, *imgbtnPlay, *imgbtnPause, *imgbtnStop, *imgbtnNext, *imgbtnSnap, *imgbtnMute;
        QLabel *lblTime, *lblPTS;
    };
    // What the preview needs of the file list.
    struct List
    {
        std::function<int()> count;
        std::function<int()> selected; // -1 when none
        std::function<void(int)> select;
        std::function<QString(int)> caption;
        // Play on an empty list: remember to play, then run Add.
        std::function<void()> addThenPlay;
    };

    TMainPreview(const Controls &controls, TFFPlayer &player, List list, QObject *parent = nullptr);
    ~TMainPreview() override;

    enum class State { Idle, Playing, Paused };
    State CurrentState() const;
    int64_t Duration() const { return m_duration; }
    TSeekOnRelease &SeekDrag() { return *m_seek; }
    // The playing file's picture times (empty until known, and for sound only).
    bool PicturesKnown() const { return m_pictures.Known(); }
    const TPictureTimes &Pictures() const { return m_pictures.Times(); }
    // Where the picture shown starts, in µs from the start of the file.
    int64_t Playhead() const { return m_playhead; }

    // The controls as the window first shows them, the stored volume and mute included.
    void ShowIdle();
    // Volume and mute again from the settings file (an editor may have changed them).
    void ReloadVolume();
    void UpdateStepButtons();

public slots:
    void imgbtnPlayClick();
    void imgbtnPauseClick();
    void imgbtnStopClick();
    void imgbtnNextClick();
    void imgbtnPreClick();
    void imgbtnSnapClick();
    // Play and pause in turn (the Space key).
    void TogglePlay();
    // Pauses (when playing) and shows the picture steps pictures away; nothing when idle.
    void StepPictures(int steps);

private:
    void FileOpen(int64_t duration, int frameWidth, int frameHeight, int &screenWidth, int &screenHeight);
    void PositionReported(int64_t position);
    void StateChanged(TPlayState state);
    void SeekToSlider();
    void ShowTime(int64_t us);
    void SetButtons(bool play, bool pause, bool stop, bool snap);

    Controls m_c;
    TFFPlayer &m_player;
    List m_list;
    TSeekOnRelease *m_seek;
    TVolumeMute *m_volume;
    bool m_paused = false;
    bool m_stopped = true;
    bool m_panelSet = false;
    int64_t m_duration = 0;
    TPictureTimesReader m_pictures;
    int64_t m_playhead = 0;
};

// The preview slider's formula: truncate(x / (width - 21 / 2) × maximum).
int PreviewSliderFromMouse(int x, int width, int maximum);
