/*
 * A row of play, pause and stop buttons, a seek slider, time labels and optional volume controls,
 * driving a TFFPlayer for the crop and trim editors. The player's file-open, position and state
 * callbacks are attached in the constructor and again before each open. They feed FileOpen,
 * PositionReported and StateChanged, which keep m_stopped, m_paused, m_playhead and the slider in
 * step. Each open also starts a background reader of picture times, m_pictures, and seeking and
 * stepping snap the playhead to those times. An optional play range limits playback: reaching its
 * end either loops or pauses.
 */
#include "gui/widgets/EditorPlayback.h"

#include "core/AppSettings.h"
#include "core/GlobalUnit.h"
#include "core/SettingsKeys.h"
#include "editing/PlaybackRules.h"
#include "editing/TimeText.h"
#include "editing/TrimRules.h"
#include "engine/VideoSurface.h"
#include "gui/widgets/PlaybackKeys.h"
#include "gui/widgets/SeekOnRelease.h"
#include "gui/widgets/Skin.h"
#include "gui/widgets/TrackBar2.h"
#include "gui/widgets/VolumeMute.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <cmath>

namespace {

const QString kZeroTime = PlayerTimeText(0);

QToolButton *Button(const char *name, const QString &picture, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    skin::SetupImageButton(button, picture, hint, 20);
    button->setToolTip(hint);
    return button;
}

} // namespace

TPlaybackConfig CropPlayback()
{
    return TPlaybackConfig{true, false, 15, 15, true, true};
}

TPlaybackConfig TrimPlayback()
{
    // Dividing by 2.0 keeps the half: the value is 6.5, not the integer 6.
    return TPlaybackConfig{false, true, 13 / 2.0, 13, false, false};
}

TEditorPlayback::TEditorPlayback(const TPlaybackConfig &config, TFFPlayer &player, QWidget *parent)
    : QWidget(parent)
    , m_config(config)
    , m_player(player)
    , m_imgbtnPlay(Button("imgbtnPlay", QStringLiteral("play"), tr("Play (Space)"), this))
    , m_imgbtnpause(Button("imgbtnpause", QStringLiteral("pause"), tr("Pause (Space)"), this))
    , m_imgbtnStop(Button("imgbtnStop", QStringLiteral("stop"), tr("Stop"), this))
    , m_trcPreview(new TTrackBar2(this))
    , m_lblTime(new QLabel(kZeroTime, this))
    , m_lblPTS(new QLabel(kZeroTime, this))
    , m_seek(new TSeekOnRelease(
          [this] {
              // Before a file has opened the maximum is 0 and a released slider seeks nowhere;
              // afterwards the slider position is turned into a time within m_duration.
              if (m_trcPreview->Maximum() > 0)
                  m_player.Seek(0, false,
                                SeekTargetFromSlider(m_trcPreview->Position(), m_trcPreview->Maximum(), m_duration));
          },
          this))
{
    m_trcPreview->setObjectName(QStringLiteral("trcPreview"));
    m_trcPreview->SetThumbPicture(skin::Pixmap(QStringLiteral("thumb"), QSize(config.ThumbWidth, config.ThumbWidth)));
    const double offset = config.MouseOffset;
    TTrackBar2 *slider = m_trcPreview;
    // The mapping reads the slider's maximum each time it is called, so it follows the maximum
    // FileOpen sets for each file.
    m_trcPreview->SetMouseMapping(
        [slider, offset](int x, int width) { return SliderFromMouse(x, width, offset, slider->Maximum()); });
    // The slider stays disabled until playback starts; ShowPlaying and ShowStopped switch it.
    m_trcPreview->setEnabled(false);
    m_seek->Watch(m_trcPreview);
    m_lblTime->setObjectName(QStringLiteral("lblTime"));
    m_lblTime->setToolTip(tr("The time of the picture shown. Space plays and pauses; comma and full stop "
                             "step one picture back and forward, and so do the arrow keys while paused"));
    m_lblPTS->setObjectName(QStringLiteral("lblPTS"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_imgbtnPlay);
    row->addWidget(m_imgbtnpause);
    row->addWidget(m_imgbtnStop);
    row->addSpacing(6);
    row->addWidget(m_trcPreview, 1);
    row->addSpacing(6);
    row->addWidget(m_lblTime);
    row->addWidget(new QLabel(QStringLiteral(" / "), this));
    row->addWidget(m_lblPTS);
    if (config.Volume) {
        m_imgbtnMute = Button("imgbtnMute", QStringLiteral("volume"), tr("Mute"), this);
        m_trcVolume = new TTrackBar2(this);
        m_trcVolume->setObjectName(QStringLiteral("trcVolume"));
        m_trcVolume->setFixedWidth(70);
        m_trcVolume->SetThumbPicture(skin::Pixmap(QStringLiteral("thumb"), QSize(13, 13)));
        m_volume = new TVolumeMute(m_trcVolume, m_imgbtnMute, m_player, this);
        row->addSpacing(10);
        row->addWidget(m_imgbtnMute);
        row->addWidget(m_trcVolume);
    }

    connect(m_imgbtnPlay, &QToolButton::clicked, this, &TEditorPlayback::imgbtnPlayClick);
    connect(m_imgbtnpause, &QToolButton::clicked, this, &TEditorPlayback::imgbtnpauseClick);
    connect(m_imgbtnStop, &QToolButton::clicked, this, &TEditorPlayback::imgbtnStopClick);
    ShowStopped();
    AttachPlayer();
    MakeKeys();
    connect(&m_pictures, &TPictureTimesReader::ready, this, &TEditorPlayback::picturesKnown);
}

TEditorPlayback::~TEditorPlayback()
{
    // The reader is stopped and the callbacks cleared so that neither the thread nor the player
    // calls into this widget after it is gone.
    m_pictures.Stop();
    m_player.SetOnFileOpen({});
    m_player.SetOnPosition({});
    m_player.SetOnState({});
}

void TEditorPlayback::AttachPlayer()
{
    m_player.SetOnFileOpen(
        [this](TFFPlayer *, int64_t duration, int w, int h, int &sw, int &sh) { FileOpen(duration, w, h, sw, sh); });
    m_player.SetOnPosition([this](TFFPlayer *, int64_t position) { PositionReported(position); });
    m_player.SetOnState([this](TFFPlayer *, TPlayState state) { StateChanged(state); });
}

void TEditorPlayback::LoadStoredVolume()
{
    if (m_volume)
        m_volume->LoadStored();
}

void TEditorPlayback::MakeKeys()
{
    MakePlaybackKeys(this, Qt::WindowShortcut,
                     {[this] { TogglePlay(); }, [this](int steps) { StepPictures(steps); },
                      [this](int direction) {
                          // An editor's arrow handler gets the key first; if it takes no action,
                          // arrows step pictures, but only while paused.
                          if (!m_arrowHandler || !m_arrowHandler(direction))
                              if (m_paused)
                                  StepPictures(direction);
                      }});
}

void TEditorPlayback::TogglePlay()
{
    // Playing pauses; paused or stopped plays.
    if (!m_stopped && !m_paused)
        imgbtnpauseClick();
    else
        imgbtnPlayClick();
}

void TEditorPlayback::StepPictures(int steps)
{
    // A stopped player shows no picture, so there is nothing to step from.
    if (m_stopped && !m_paused)
        return;
    // Pausing first keeps the player from running on past the picture it is sent to.
    if (!m_paused)
        imgbtnpauseClick();
    ShowTime(PlayheadStep(m_pictures.Times(), m_playhead, steps, m_duration));
}

void TEditorPlayback::ShowTime(int64_t us)
{
    if (m_stopped && !m_paused)
        return;
    // To the picture's own time: the player shows the first picture at or after a seek.
    m_playhead = PictureStartAt(m_pictures.Times(), us);
    m_player.Seek(0, false, m_playhead);
    m_lblTime->setText(TimeText(m_playhead));
    const int maximum = m_trcPreview->Maximum();
    // The thumb follows the time asked for, while the label shows the picture's start time.
    m_trcPreview->SetPosition(m_config.RoundReports ? SliderFromReportRounded(maximum, us, m_duration)
                                                    : SliderFromReportDivided(maximum, us, m_duration));
    emit playheadMoved(m_playhead);
}

void TEditorPlayback::SetPlayRange(int64_t startUs, int64_t endUs)
{
    // A negative start becomes 0; a negative end means no range, and every time counts as inside
    // it.
    m_rangeStart = std::max<int64_t>(startUs, 0);
    m_rangeEnd = endUs;
}

bool TEditorPlayback::InPlayRange(int64_t us) const
{
    // With a range of 2,000,000 to 5,000,000 µs, 4,999,999 is inside and 5,000,000 is not.
    return m_rangeEnd < 0 || (us >= m_rangeStart && us < m_rangeEnd);
}

void TEditorPlayback::CloseForEditor()
{
    m_pictures.Stop();
    // Whether the close waits follows the editor's configuration.
    m_player.Close(m_config.CloseWaits);
    // Stopped now, not when the close's own event arrives: a window shown again at once
    // opens its file afresh.
    m_stopped = true;
    m_paused = false;
    ShowStopped();
    if (m_config.CloseWaits) {
        // The window goes away; nothing of this file may reach it any more.
        m_player.SetOnFileOpen({});
        m_player.SetOnPosition({});
        m_player.SetOnState({});
    }
}

void TEditorPlayback::ShowPlaying()
{
    m_imgbtnPlay->setEnabled(false);
    m_imgbtnpause->setEnabled(true);
    m_imgbtnStop->setEnabled(true);
    m_trcPreview->setEnabled(true);
}

void TEditorPlayback::ShowStopped()
{
    m_imgbtnPlay->setEnabled(true);
    m_imgbtnpause->setEnabled(false);
    m_imgbtnStop->setEnabled(false);
    m_trcPreview->setEnabled(false);
}

bool TEditorPlayback::imgbtnPlayClick()
{
    if (m_paused) {
        // Playback of a range starts at its start unless the playhead is inside it.
        if (!InPlayRange(m_playhead))
            ShowTime(m_rangeStart);
        m_player.Resume();
        m_paused = false;
        m_stopped = false;
        ShowPlaying();
        return true;
    }
    // Already playing: nothing to do.
    if (!m_stopped)
        return true;
    // Attached again because a waiting CloseForEditor cleared the callbacks.
    AttachPlayer();
    // A failed open leaves the row stopped and reports false to the caller.
    if (!m_player.Open(m_source, m_surface, 0)) {
        ShowStopped();
        return false;
    }
    m_paused = false;
    m_stopped = false;
    m_playhead = 0;
    ShowPlaying();
    // The picture times are read again for each opening, as the source may have changed.
    m_pictures.Start(m_source);
    return true;
}

void TEditorPlayback::imgbtnpauseClick()
{
    m_paused = true;
    m_stopped = false;
    m_player.Pause();
    m_imgbtnPlay->setEnabled(true);
    m_imgbtnpause->setEnabled(false);
}

void TEditorPlayback::imgbtnStopClick()
{
    if (m_player.IsPausedOrIdle())
        m_player.Resume();
    m_player.Close(true);
    m_trcPreview->SetPosition(0);
    m_stopped = true;
    m_paused = false;
    ShowStopped();
    m_lblTime->setText(kZeroTime);
    m_lblPTS->setText(kZeroTime);
    // A blank picture clears the surface of the last frame.
    if (m_surface)
        m_surface->showPicture(QImage());
}

void TEditorPlayback::FileOpen(int64_t duration, int frameWidth, int frameHeight, int &screenWidth, int &screenHeight)
{
    m_duration = duration;
    m_lblPTS->setText(TimeText(duration));
    // The maximum is either the slider's width in pixels or whole seconds: 90,400,000 µs gives 90,
    // and a negative duration gives 0.
    const int maximum = m_config.SliderInPixels ? m_trcPreview->width()
                                                : int(std::nearbyint(double(std::max<int64_t>(duration, 0)) / 1e6));
    m_trcPreview->SetMaximum(maximum);
    if (m_volume) {
        m_volume->ApplyToPlayer();
    } else {
        // Only a stored 0 or 1 is applied; any other value leaves the player's mute as it is.
        const int mute = ReadSetting(GlobalObject->Settings(), Setting::Mute);
        if (mute == 0 || mute == 1)
            m_player.SetMute(mute == 1);
    }
    // A seek still waiting from the previous file is dropped before the thumb returns to 0.
    m_seek->Clear();
    m_trcPreview->SetPosition(0);
    if (m_onFileOpen)
        m_onFileOpen(duration, frameWidth, frameHeight, screenWidth, screenHeight);
}

void TEditorPlayback::PositionReported(int64_t position)
{
    m_lblTime->setText(TimeText(position));
    m_playhead = PictureStartAt(m_pictures.Times(), position);
    emit playheadMoved(m_playhead);
    if (!m_paused && !m_stopped) {
        // Only while playing: a paused or stopped player reporting a time past the range end is
        // left alone.
        if (m_rangeEnd >= 0 && position >= m_rangeEnd) {
            // The end of the range: from its start again, or paused on its last picture.
            if (m_loop) {
                ShowTime(m_rangeStart);
            } else {
                imgbtnpauseClick();
                // The last picture is the one holding the microsecond before the end: for an end
                // of 5,000,000, the picture that covers 4,999,999. With no times read yet, the end
                // itself is used.
                ShowTime(m_pictures.Times().empty() ? m_rangeEnd : StepPicture(m_pictures.Times(), m_rangeEnd - 1, 0));
            }
            return;
        }
    }
    // While a slider drag is waiting for release, reports leave the thumb where the user holds it.
    if (m_seek->Raised())
        return;
    const int maximum = m_trcPreview->Maximum();
    m_trcPreview->SetPosition(m_config.RoundReports ? SliderFromReportRounded(maximum, position, m_duration)
                                                    : SliderFromReportDivided(maximum, position, m_duration));
}

void TEditorPlayback::StateChanged(TPlayState state)
{
    switch (state) {
    case psPause:
        m_paused = true;
        m_stopped = false;
        m_imgbtnPlay->setEnabled(true);
        m_imgbtnpause->setEnabled(false);
        break;
    case psStop:
        m_paused = false;
        m_stopped = true;
        ShowStopped();
        break;
    case psEnd:
        m_imgbtnPlay->setEnabled(true);
        m_imgbtnpause->setEnabled(false);
        // Stopped is set here, and the Pause call below then makes the player report psPause,
        // which turns this into paused.
        m_stopped = true;
        // Back to the start (of the range), paused there: the pause's own event makes the
        // row Paused.
        m_playhead = m_rangeEnd >= 0 ? m_rangeStart : 0;
        // A range goes back to its start and a whole file to 0.
        m_player.Seek(0, false, m_playhead);
        m_player.Pause();
        break;
    default:
        break;
    }
}
