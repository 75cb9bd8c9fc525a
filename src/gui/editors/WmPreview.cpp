/*
 * Couples the editor's player to its view. The constructor installs the player's file-open, state
 * and frame callbacks; Start opens the source and Stop closes it, once only. Each frame reaches
 * FFPlayerHook on the player's thread, which marks each row's visibility, outlines the crop and
 * leaves the converted frame in m_pending for ShowHookedFrame on the user-interface thread. Play,
 * pause, track presses, track drags and picture steps all drive the player. m_viewLive decides
 * whether arriving frames reach the view, and m_seeking keeps the track's thumb where the user put
 * it.
 */
#include "gui/editors/WmPreview.h"

#include "core/AppSettings.h"
#include "core/GlobalUnit.h"
#include "core/SettingsKeys.h"
#include "editing/PlaybackRules.h"
#include "editing/TimeText.h"
#include "editing/TrimRules.h"
#include "editing/WaterMark.h"
#include "editing/WmPreviewRules.h"
#include "gui/editors/WmBusy.h"
#include "gui/editors/WmLayer.h"
#include "gui/editors/WmLayerView.h"
#include "gui/editors/WmRows.h"
#include "gui/widgets/PlaybackKeys.h"
#include "gui/widgets/TrackBar2.h"
#include "jobs/ConversionItem.h"

#include <QLabel>
#include <QToolButton>
#include <cmath>

namespace {

constexpr int kSeekAnyFrame = 4; // FFmpeg's AVSEEK_FLAG_ANY
constexpr int kResumeAfterMs = 500;

} // namespace

TWmPreview::TWmPreview(const Controls &controls, TFFPlayer &player, TWmRowModel &rows, TWmBusy &busy,
                       const TlvFilesRecord &item, QObject *parent)
    : QObject(parent)
    , m_c(controls)
    , m_player(player)
    , m_rows(rows)
    , m_busy(busy)
    , m_source(item.SourceFile)
    , m_crop{item.CropTop, item.CropLeft, item.CropBottom, item.CropRight}
    , m_gate(std::make_shared<HookGate>())
{
    // The gate points here before any hook is installed, so the first hook call already finds this
    // object.
    m_gate->preview = this;
    // Single-shot, so each restart moves the one pending resume later rather than adding another.
    m_resumeTimer.setSingleShot(true);
    connect(&m_resumeTimer, &QTimer::timeout, this, &TWmPreview::ResumeAfterSeek);

    TTrackBar2 *track = m_c.trcPreview;
    // P(x) = x / (width - half the thumb picture) × maximum, truncated.
    track->SetMouseMapping([track](int x, int width) {
        // Half the thumb is rounded to nearest: a 12-pixel thumb gives 6.
        return SliderFromMouse(x, width, std::nearbyint(track->ThumbWidth() / 2.0), track->Maximum());
    });
    // The track stays disabled until playing starts; SetPlaying enables it.
    track->setEnabled(false);
    MakeKeys(m_c.view);
    connect(track, &TTrackBar2::mousePressed, this, &TWmPreview::trcPreviewMouseDown);
    connect(track, &TTrackBar2::mouseMoved, this, &TWmPreview::trcPreviewMouseMove);
    connect(m_c.imgbtnPlay, &QToolButton::clicked, this, &TWmPreview::imgbtnPlayClick);
    connect(m_c.imgbtnpause, &QToolButton::clicked, this, &TWmPreview::imgbtnpauseClick);

    m_player.SetOnFileOpen([this](TFFPlayer *, int64_t duration, int w, int h, int &sw, int &sh) {
        FFPlayerFileOpen(duration, w, h, sw, sh);
    });
    m_player.SetOnState([this](TFFPlayer *, TPlayState state) { FFPlayerState(state); });
    // The hook reaches this object only through the gate, which its end closes.
    m_player.SetOnHook([gate = m_gate](TFFPlayer *, QImage &bitmap, int64_t pts) {
        std::lock_guard lock(gate->mutex);
        if (TWmPreview *preview = gate->preview)
            preview->FFPlayerHook(bitmap, pts);
    });
}

TWmPreview::~TWmPreview()
{
    // The hook and the callbacks are detached before the gate closes, so no new call can start
    // once the lock is taken.
    m_player.SetHook(false);
    m_player.SetOnHook({});
    m_player.SetOnFileOpen({});
    m_player.SetOnState({});
    // A hook call already under way finishes before this object goes.
    std::lock_guard lock(m_gate->mutex);
    m_gate->preview = nullptr;
}

bool TWmPreview::Start()
{
    m_c.imgbtnPlay->setEnabled(false);
    m_c.imgbtnpause->setEnabled(false);
    // The library is loaded only when it is not loaded already; failing that, the preview does not
    // start.
    if (!m_player.AVLibLoaded() && !m_player.LoadAVLib(QStringLiteral("LibAV")))
        return false;
    m_player.SetHook(true);
    if (!m_player.Open(m_source, nullptr, 0)) {
        // After a failed open the hook goes back off, so no frame handling is left switched on.
        m_player.SetHook(false);
        m_c.view->ShowMessage(tr("Cannot play this file: ") + CannotPlayReason(m_source) + QLatin1Char('.'));
        return false;
    }
    m_started = true;
    SetPlaying(true);
    // Reading the picture times starts only after the open succeeds; until they are known, steps
    // stay on the shown time.
    m_pictures.Start(m_source);
    return true;
}

void TWmPreview::Stop(Finish how)
{
    // Stop runs once; later calls do nothing.
    if (m_stopped)
        return;
    m_stopped = true;
    m_pictures.Stop();
    m_resumeTimer.stop();
    HookOff();
    if (how == Finish::Cancel && m_player.IsPausedOrIdle())
        m_player.Resume();
    m_player.Close(how != Finish::Closed);
    // Once stopped, no frame reaches the view.
    m_viewLive = false;
}

void TWmPreview::HookOff()
{
    m_player.SetHook(false);
}

void TWmPreview::HookOn()
{
    if (!m_stopped && m_started)
        m_player.SetHook(true);
}

void TWmPreview::MakeKeys(QWidget *window)
{
    MakePlaybackKeys(window, Qt::WindowShortcut,
                     {[this] { TogglePlay(); }, [this](int steps) { StepPictures(steps); },
                      [this](int direction) {
                          // Left and Right step only while paused; comma and full stop pause
                          // first.
                          if (!m_playing)
                              StepPictures(direction);
                      }});
}

void TWmPreview::TogglePlay()
{
    if (m_playing)
        imgbtnpauseClick();
    else
        imgbtnPlayClick();
}

void TWmPreview::StepPictures(int steps)
{
    if (!m_started || m_stopped)
        return;
    if (m_playing)
        imgbtnpauseClick();
    // Before any frame is shown m_shownPts is −1, so steps are counted from 0.
    const int64_t from = std::max<int64_t>(m_shownPts, 0);
    const TPictureTimes &pictures = m_pictures.Times();
    const int64_t to = pictures.empty() ? from : StepPicture(pictures, from, steps);
    // A stepped-to frame is shown even after the end of the file had frozen the view.
    m_viewLive = true;
    m_player.Seek(kSeekAnyFrame, false, to);
}

void TWmPreview::SetPlaying(bool playing)
{
    m_playing = playing;
    m_c.imgbtnPlay->setEnabled(!playing);
    m_c.imgbtnpause->setEnabled(playing);
    // Pausing leaves the track enabled; only the end of the file disables it.
    if (playing)
        m_c.trcPreview->setEnabled(true);
}

void TWmPreview::FFPlayerFileOpen(int64_t duration, int frameWidth, int frameHeight, int &, int &)
{
    // No frames arrive while the editor builds rows and layers in the handler; HookOn at the end
    // turns the hook back on, but only when started and not stopped.
    HookOff();
    m_viewLive = true;
    m_duration = duration;
    m_c.lblPTS->setText(TimeText(duration));
    m_c.trcPreview->SetRange(0, PreviewTrackMaximum(duration));
    m_c.view->SetPictureSize(QSize(frameWidth, frameHeight));
    // With a zero size, SetPictureSize has already fallen back to the default stage.
    if (frameWidth <= 0 || frameHeight <= 0)
        m_c.view->ShowMessage(tr("This file holds no pictures to place watermarks on."));
    const int mute = ReadSetting(GlobalObject->Settings(), Setting::Mute);
    // A Mute setting other than 0 or 1 leaves the player's mute as it is.
    if (mute == 0 || mute == 1)
        m_player.SetMute(mute == 1);
    if (m_fileOpened)
        m_fileOpened(duration, frameWidth, frameHeight);
    m_started = true;
    HookOn();
}

void TWmPreview::FFPlayerHook(QImage &bitmap, int64_t pts)
{
    QImage shown;
    // When the view is not live, rows and picture stay untouched, but the time still goes on so
    // the label and the thumb follow.
    if (m_viewLive) {
        {
            std::lock_guard busy(m_busy);
            for (int i = 0; i < m_rows.Count(); ++i) {
                TWmItemRec &row = m_rows.Row(i);
                row.ShowNow = InWmWindow(row.StartSec, row.EndSec, pts);
            }
        }
        // The outline is drawn into the player's own frame before the copy, so the shown picture
        // carries it.
        DrawCropOutline(bitmap, CropOutlineRect(bitmap.size(), m_crop[0], m_crop[1], m_crop[2], m_crop[3]));
        // Converted here, off the user-interface thread, into what painting wants.
        shown = bitmap.convertToFormat(QImage::Format_RGB32);
    }
    bool post = false;
    {
        std::lock_guard lock(m_pendingMutex);
        m_pending.hasTime = true;
        m_pending.pts = pts;
        if (!shown.isNull())
            m_pending.frame = std::move(shown);
        // Posts only when nothing is waiting: if frames at 40 ms and 80 ms both arrive before the
        // user-interface thread runs, one ShowHookedFrame shows the 80 ms frame.
        post = !std::exchange(m_pending.posted, true);
    }
    // One hand-over at a time: a frame that comes before the last one was shown
    // replaces it.
    if (post)
        QMetaObject::invokeMethod(this, &TWmPreview::ShowHookedFrame, Qt::QueuedConnection);
}

void TWmPreview::ShowHookedFrame()
{
    Pending taken;
    {
        std::lock_guard lock(m_pendingMutex);
        taken = std::move(m_pending);
        // The reset clears posted, so the next hook call posts again.
        m_pending = Pending();
    }
    if (m_stopped || !taken.hasTime)
        return;
    m_c.lblTime->setText(TimeText(taken.pts));
    // While a seek is in progress the thumb stays where the user put it.
    if (!m_seeking)
        m_c.trcPreview->SetPosition(SliderFromReportDivided(m_c.trcPreview->Maximum(), taken.pts, m_duration));
    if (taken.frame.isNull())
        return;
    m_shownPts = taken.pts;
    m_c.view->SetPicture(taken.frame);
    // Visibility changes together with the picture, so layers never show against a frame from
    // another time.
    ApplyVisibility();
}

void TWmPreview::ApplyVisibility()
{
    std::lock_guard busy(m_busy);
    for (int i = 0; i < m_rows.Count(); ++i) {
        const TWmItemRec &row = m_rows.Row(i);
        if (row.Layer)
            row.Layer->setVisible(row.ShowNow);
    }
}

void TWmPreview::RefreshVisibility()
{
    // Nothing has been shown yet, so there is no time to judge the windows by.
    if (m_shownPts < 0)
        return;
    {
        std::lock_guard busy(m_busy);
        for (int i = 0; i < m_rows.Count(); ++i) {
            TWmItemRec &row = m_rows.Row(i);
            row.ShowNow = InWmWindow(row.StartSec, row.EndSec, m_shownPts);
        }
    }
    ApplyVisibility();
}

void TWmPreview::FFPlayerState(TPlayState state)
{
    // Only the end of the file is handled, and only before Stop.
    if (state != psEnd || m_stopped)
        return;
    // The end of the file cancels any pending resume from a track click.
    EndSeekWait();
    // The view keeps the last picture of the file: it lets go of the frames before the
    // player goes back to the start, whose first picture must not reach it.
    m_viewLive = false;
    m_player.Seek(kSeekAnyFrame, false, 0);
    m_player.Pause();
    m_c.imgbtnPlay->setEnabled(true);
    m_c.imgbtnpause->setEnabled(false);
    m_c.trcPreview->setEnabled(false);
    m_playing = false;
}

void TWmPreview::imgbtnPlayClick()
{
    if (!m_started || m_stopped)
        return;
    EndSeekWait();
    // Resume and Pause run under the editor's lock, which the hook also takes for the rows.
    std::lock_guard busy(m_busy);
    m_player.Resume();
    // After the end of the file the view follows the picture again.
    m_viewLive = true;
    SetPlaying(true);
}

void TWmPreview::imgbtnpauseClick()
{
    if (!m_started || m_stopped)
        return;
    // A pause pressed in the half second after a click on the track is the last word.
    EndSeekWait();
    std::lock_guard busy(m_busy);
    m_player.Pause();
    SetPlaying(false);
}

void TWmPreview::trcPreviewMouseDown(int)
{
    if (!m_started || m_stopped)
        return;
    // The thumb is at P(x) already (the track follows the mouse).
    m_seeking = true;
    // The thumb already sits at the pressed place; TrackPressSeek turns it into two seek targets
    // for the file.
    const int thumb = m_c.trcPreview->Position();
    const TTrackSeek seek = TrackPressSeek(thumb, m_c.trcPreview->Maximum(), m_duration);
    m_player.Pause();
    m_player.Seek(kSeekAnyFrame, true, seek.First);
    // The first seek is waited for, so Stop can run during it; after that, nothing else is done.
    if (m_stopped)
        return; // the window finished while the seek was waited for
    m_player.Seek(0, false, seek.Second);
    // Half a second later the file plays on from there; the window is not held up.
    m_resumeTimer.start(kResumeAfterMs);
}

void TWmPreview::trcPreviewMouseMove(int)
{
    if (!m_started || m_stopped)
        return;
    m_seeking = true;
    // m_seeking is set only for the length of the seek call.
    m_player.Seek(0, false, SeekTargetFromSlider(m_c.trcPreview->Position(), m_c.trcPreview->Maximum(), m_duration));
    m_seeking = false;
    // Dragging on: the file plays on half a second after the last move.
    if (m_resumeTimer.isActive())
        m_resumeTimer.start(kResumeAfterMs);
}

void TWmPreview::EndSeekWait()
{
    m_resumeTimer.stop();
    // Cancels a pending resume, so the play or pause that follows has the last word.
    m_seeking = false;
}

void TWmPreview::ResumeAfterSeek()
{
    if (m_stopped)
        return;
    m_player.Resume();
    // The view follows the picture again, including after the end of the file had frozen it.
    m_viewLive = true;
    SetPlaying(true);
    m_seeking = false;
}
