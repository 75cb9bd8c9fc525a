/*
 * Runs the preview's transport on the user-interface thread. m_stopped and m_paused hold the state
 * that CurrentState reads, and a stopped preview counts as Idle whatever m_paused says. Button
 * slots and keys change the state and the enabled buttons, then call the player. The player's
 * file-open, position and state callbacks come back into FileOpen, PositionReported and
 * StateChanged, which fill the labels and the slider. The picture times from m_pictures make the
 * playhead snap to the start of a picture, and the slider seeks only on release, through
 * SeekToSlider.
 */
#include "gui/main/MainPreview.h"

#include "editing/PlaybackRules.h"
#include "editing/TimeText.h"
#include "editing/TrimRules.h"
#include "gui/widgets/ErrorBox.h"
#include "gui/widgets/PlaybackKeys.h"
#include "gui/widgets/SeekOnRelease.h"
#include "gui/widgets/TrackBar2.h"
#include "gui/widgets/VideoSurfaceWidget.h"
#include "gui/widgets/VolumeMute.h"
#include "jobs/Snapshot.h"
#include "platform/Shell.h"
#include "windowlogic/WindowRules.h"

#include <QLabel>
#include <QToolButton>

namespace {
const QString kZeroTime = PlayerTimeText(0);
} // namespace

int PreviewSliderFromMouse(int x, int width, int maximum)
{
    // 21 / 2.0 is 10.5 in floating point; an integer 21 / 2 would give 10.
    return SliderFromMouse(x, width, 21 / 2.0, maximum);
}

TMainPreview::TMainPreview(const Controls &controls, TFFPlayer &player, List list, QObject *parent)
    : QObject(parent)
    , m_c(controls)
    , m_player(player)
    , m_list(std::move(list))
    , m_seek(new TSeekOnRelease([this] { SeekToSlider(); }, this))
    , m_volume(new TVolumeMute(controls.trcVolume, controls.imgbtnMute, player, this))
{
    m_seek->Watch(m_c.trcPreview);
    TTrackBar2 *slider = m_c.trcPreview;
    // The mapping reads the slider's maximum each time it is called, so it follows the width that
    // FileOpen sets.
    slider->SetMouseMapping([slider](int x, int width) { return PreviewSliderFromMouse(x, width, slider->Maximum()); });
    connect(m_c.imgbtnPlay, &QToolButton::clicked, this, &TMainPreview::imgbtnPlayClick);
    connect(m_c.imgbtnPause, &QToolButton::clicked, this, &TMainPreview::imgbtnPauseClick);
    connect(m_c.imgbtnStop, &QToolButton::clicked, this, &TMainPreview::imgbtnStopClick);
    connect(m_c.imgbtnNext, &QToolButton::clicked, this, &TMainPreview::imgbtnNextClick);
    connect(m_c.imgbtnPre, &QToolButton::clicked, this, &TMainPreview::imgbtnPreClick);
    connect(m_c.imgbtnSnap, &QToolButton::clicked, this, &TMainPreview::imgbtnSnapClick);

    // The keys belong to the picture alone: a focused button keeps Space for itself, and
    // the slider and the transport buttons hand the focus to the picture.
    m_c.pan1->setFocusPolicy(Qt::StrongFocus);
    m_c.trcPreview->setFocusPolicy(Qt::ClickFocus);
    m_c.trcPreview->setFocusProxy(m_c.pan1);
    for (QToolButton *button : {m_c.imgbtnPlay, m_c.imgbtnPause, m_c.imgbtnStop})
        connect(button, &QToolButton::clicked, m_c.pan1, [pan1 = m_c.pan1] { pan1->setFocus(Qt::OtherFocusReason); });
    MakePlaybackKeys(m_c.pan1, Qt::WidgetShortcut,
                     {[this] { TogglePlay(); }, [this](int steps) { StepPictures(steps); },
                      [this](int direction) {
                          // Left and Right step only while paused. Comma and full stop reach
                          // StepPictures in any state, and it ignores them when Idle.
                          if (CurrentState() == State::Paused)
                              StepPictures(direction);
                      }});

    m_player.SetOnFileOpen(
        [this](TFFPlayer *, int64_t duration, int w, int h, int &sw, int &sh) { FileOpen(duration, w, h, sw, sh); });
    m_player.SetOnPosition([this](TFFPlayer *, int64_t position) { PositionReported(position); });
    m_player.SetOnState([this](TFFPlayer *, TPlayState state) { StateChanged(state); });
}

TMainPreview::~TMainPreview()
{
    // The reader is stopped and the callbacks are cleared because each callback captures this, and
    // the player is held by reference, not owned.
    m_pictures.Stop();
    m_player.SetOnFileOpen({});
    m_player.SetOnPosition({});
    m_player.SetOnState({});
}

TMainPreview::State TMainPreview::CurrentState() const
{
    if (m_stopped)
        return State::Idle;
    return m_paused ? State::Paused : State::Playing;
}

void TMainPreview::SetButtons(bool play, bool pause, bool stop, bool snap)
{
    m_c.imgbtnPlay->setEnabled(play);
    m_c.imgbtnPause->setEnabled(pause);
    m_c.imgbtnStop->setEnabled(stop);
    m_c.imgbtnSnap->setEnabled(snap);
}

void TMainPreview::ShowIdle()
{
    SetButtons(true, false, false, false);
    m_c.imgbtnPre->setEnabled(false);
    m_c.imgbtnNext->setEnabled(false);
    m_c.trcPreview->setEnabled(false);
    m_stopped = true;
    m_paused = false;
    m_volume->LoadStored();
}

void TMainPreview::ReloadVolume()
{
    m_volume->LoadStored();
}

void TMainPreview::UpdateStepButtons()
{
    const int selected = m_list.selected();
    // No selection counts as row 0, and Next also needs a non-empty list.
    const TStepButtons buttons = StepButtonsFor(selected < 0 ? 0 : selected, m_list.count());
    m_c.imgbtnPre->setEnabled(buttons.Previous);
    m_c.imgbtnNext->setEnabled(buttons.Next && m_list.count() > 0);
}

void TMainPreview::imgbtnPlayClick()
{
    UpdateStepButtons();
    if (m_paused) {
        // The paused file goes on, whichever row is selected now.
        m_paused = false;
        m_stopped = false;
        SetButtons(false, true, true, true);
        if (m_player.IsPausedOrIdle())
            m_player.Resume();
        return;
    }
    // From here on, FileOpen reports the panel's size to the player.
    m_panelSet = true;
    if (m_list.count() == 0) {
        m_list.addThenPlay();
        return;
    }
    // All buttons are off while the file opens; a failed open turns Play back on.
    SetButtons(false, false, false, false);
    if (m_list.selected() < 0)
        m_list.select(0);
    const QString file = m_list.caption(m_list.selected());
    if (!m_player.Open(file, m_c.pan1, 0)) {
        // Nothing plays: back to idle, with the reason where the picture would be.
        m_stopped = true;
        m_paused = false;
        SetButtons(true, false, false, false);
        m_c.trcPreview->setEnabled(false);
        m_c.pan1->showMessage(tr("Cannot play this file: ") + CannotPlayReason(file) + QLatin1Char('.'));
        return;
    }
    m_paused = false;
    m_stopped = false;
    // A new file starts at 0, and its picture times are read afresh.
    m_playhead = 0;
    SetButtons(false, true, true, true);
    m_pictures.Start(file);
}

void TMainPreview::TogglePlay()
{
    if (CurrentState() == State::Playing)
        imgbtnPauseClick();
    else
        imgbtnPlayClick();
}

void TMainPreview::StepPictures(int steps)
{
    if (m_stopped)
        return;
    imgbtnPauseClick();
    // The step counts from the snapped playhead, so pausing first fixes the picture it starts
    // from.
    ShowTime(PlayheadStep(m_pictures.Times(), m_playhead, steps, m_duration));
}

void TMainPreview::ShowTime(int64_t us)
{
    // To the picture's own time: the player shows the first picture at or after a seek.
    m_playhead = PictureStartAt(m_pictures.Times(), us);
    m_player.Seek(0, false, m_playhead);
    m_c.lblTime->setText(TimeText(m_playhead));
    // The label and the slider follow the snapped time, not the time that was asked for.
    m_c.trcPreview->SetPosition(SliderFromReportRounded(m_c.trcPreview->Maximum(), m_playhead, m_duration));
}

void TMainPreview::imgbtnPauseClick()
{
    // A second Pause does not seek the picture again.
    if (m_paused)
        return;
    if (!m_player.IsPausedOrIdle())
        m_player.Pause();
    m_paused = true;
    m_stopped = false;
    SetButtons(true, false, true, true);
    // The clock stops a little before or after the picture on screen: paused, the picture,
    // the time and the playhead name one picture, the one a step goes on from.
    if (!m_pictures.Times().empty())
        ShowTime(m_player.Position());
}

void TMainPreview::imgbtnStopClick()
{
    if (m_player.IsPausedOrIdle())
        m_player.Resume();
    // Closes the file, stops the picture-times reader and resets the slider, both labels and the
    // picture.
    m_player.Close(true);
    m_pictures.Stop();
    m_c.trcPreview->SetPosition(0);
    m_c.trcPreview->setEnabled(false);
    m_stopped = true;
    m_paused = false;
    SetButtons(true, false, false, false);
    m_c.lblTime->setText(kZeroTime);
    m_c.lblPTS->setText(kZeroTime);
    m_c.pan1->showPicture(QImage());
}

void TMainPreview::imgbtnNextClick()
{
    UpdateStepButtons();
    // With no row selected the next row is 1, because -1 counts as 0.
    const int next = std::max(m_list.selected(), 0) + 1;
    if (next < m_list.count()) {
        m_list.select(next);
        imgbtnPlayClick();
    }
}

void TMainPreview::imgbtnPreClick()
{
    UpdateStepButtons();
    // With no row selected this counts as row 0, so nothing happens.
    const int selected = std::max(m_list.selected(), 0);
    if (selected > 0) {
        m_list.select(selected - 1);
        imgbtnPlayClick();
    }
}

void TMainPreview::imgbtnSnapClick()
{
    const QImage current = m_player.CurrentPicture();
    // A width of zero means there is no picture to save.
    if (current.width() <= 0)
        return;
    // A failed write shows in the error box, and the folder then stays shut.
    ReportErrors([&] {
        // Writes a copy of the full picture and a copy scaled to the panel's size.
        WriteSnapshot(current.copy(), StretchedSmallPicture(current, m_c.pan1->size()));
        // The folder the snapshot went to: without a stored folder that is the default one.
        platform::CurrentShell().openFolder(ReadSnapshotOptions().Dir);
    });
}

void TMainPreview::FileOpen(int64_t duration, int /*frameWidth*/, int /*frameHeight*/, int &screenWidth,
                            int &screenHeight)
{
    // The panel's dimensions replace the player's screen size only after a Play click.
    if (m_panelSet) {
        screenWidth = m_c.pan1->width();
        screenHeight = m_c.pan1->height();
    }
    m_duration = duration;
    m_c.lblPTS->setText(PlayerTimeText(duration));
    // The slider gets one step per pixel of its width, and a file of zero duration leaves it
    // disabled.
    m_c.trcPreview->SetMaximum(m_c.trcPreview->width());
    m_c.trcPreview->setEnabled(duration > 0);
    m_volume->ApplyToPlayer();
    m_c.trcPreview->SetPosition(0);
}

void TMainPreview::PositionReported(int64_t position)
{
    m_c.lblTime->setText(PlayerTimeText(position));
    m_playhead = PictureStartAt(m_pictures.Times(), position);
    // While a drag holds the slider it is not moved, but the label and the playhead still follow.
    if (!m_seek->Raised())
        m_c.trcPreview->SetPosition(SliderFromReportRounded(m_c.trcPreview->Maximum(), position, m_duration));
}

void TMainPreview::StateChanged(TPlayState state)
{
    // Only the end of the file is handled here.
    if (state != psEnd)
        return;
    m_c.trcPreview->SetPosition(0);
    // The file goes back to its start, paused, but the preview shows Idle, so Play then opens the
    // selected file afresh.
    m_player.Seek(4, false, 0);
    m_player.Pause();
    m_paused = false;
    m_stopped = true;
    SetButtons(true, false, false, false);
    m_c.trcPreview->setEnabled(false);
    m_c.lblTime->setText(kZeroTime);
    m_c.lblPTS->setText(kZeroTime);
}

void TMainPreview::SeekToSlider()
{
    // Nothing is sought when stopped, or when the maximum is zero, which gives no scale to map
    // from.
    if (m_stopped || m_c.trcPreview->Maximum() <= 0)
        return;
    m_player.Seek(0, false, SeekTargetFromSlider(m_c.trcPreview->Position(), m_c.trcPreview->Maximum(), m_duration));
}
