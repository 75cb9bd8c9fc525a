/*
 * Ties one volume slider and one mute button to a player and the settings file. The constructor
 * sets the 0..128 range and the mouse mapping and wires the signals. LoadStored reads both
 * settings into the controls, ApplyToPlayer pushes them into the player, and the slots write each
 * user change back. The mute state lives in the button's "tag" property, which ShowMute sets
 * together with the icon and tooltip.
 */
#include "gui/widgets/VolumeMute.h"

#include "core/AppSettings.h"
#include "core/GlobalUnit.h"
#include "core/SettingsKeys.h"
#include "editing/PlaybackRules.h"
#include "engine/TFFPlayer.h"
#include "gui/widgets/ErrorBox.h"
#include "gui/widgets/Skin.h"
#include "gui/widgets/TrackBar2.h"
#include "windowlogic/WindowRules.h"

#include <QCoreApplication>
#include <QToolButton>

int VolumeFromMouse(int x, int width, int maximum)
{
    // The mute pictures are 27 pixels wide; half of that, rounded, is taken off.
    return SliderFromMouse(x, width, 14, maximum);
}

TVolumeMute::TVolumeMute(TTrackBar2 *slider, QToolButton *mute, TFFPlayer &player, QObject *parent)
    : QObject(parent)
    , m_slider(slider)
    , m_mute(mute)
    , m_player(player)
{
    m_slider->SetRange(0, 128);
    // The mapping uses the same maximum as the range, so mouse positions land inside it.
    m_slider->SetMouseMapping([](int x, int width) { return VolumeFromMouse(x, width, 128); });
    connect(m_slider, &TTrackBar2::positionChanged, this, &TVolumeMute::VolumeChanged);
    connect(m_mute, &QToolButton::clicked, this, &TVolumeMute::MuteClicked);
    // A button without a tag starts in the unmuted look; a tag set earlier is kept.
    if (!m_mute->property("tag").isValid())
        ShowMute(0);
}

void TVolumeMute::LoadStored()
{
    const IniFile settings = GlobalObject->Settings();
    m_loading = true; // showing the stored value is no change to store
    // SetPosition still emits positionChanged when the value differs, so VolumeChanged sets the
    // player's volume; only the write to the settings is skipped.
    m_slider->SetPosition(VolumeForSetting(ReadSetting(settings, Setting::Volume)));
    m_loading = false;
    const int tag = MuteTagForSetting(ReadSetting(settings, Setting::Mute));
    // A negative tag from MuteTagForSetting leaves the button as it is.
    if (tag >= 0)
        ShowMute(tag);
    // The slider is repainted even if the position was unchanged and no signal fired.
    m_slider->update();
}

void TVolumeMute::ApplyToPlayer()
{
    m_player.SetAudioVolume(m_slider->Position());
    // Mute is read again from the settings, not taken from the button's tag.
    const int mute = ReadSetting(GlobalObject->Settings(), Setting::Mute);
    if (mute == 0 || mute == 1)
        m_player.SetMute(mute == 1);
}

bool TVolumeMute::MutedTag() const
{
    return m_mute->property("tag").toInt() == 1;
}

void TVolumeMute::VolumeChanged(int value)
{
    m_player.SetAudioVolume(value);
    // Each change outside loading, including every step of a drag, is written through
    // ReportErrors.
    if (!m_loading)
        ReportErrors([value] { WriteSetting(GlobalObject->Settings(), Setting::Volume, value); });
}

void TVolumeMute::MuteClicked()
{
    // The toggle turns tag 1 into 0, and anything else (0 or no tag) into 1. The player, the
    // setting and then the button look follow in that order.
    const int tag = MutedTag() ? 0 : 1;
    m_player.SetMute(tag == 1);
    ReportErrors([tag] { WriteSetting(GlobalObject->Settings(), Setting::Mute, tag); });
    ShowMute(tag);
}

void TVolumeMute::ShowMute(int tag)
{
    m_mute->setProperty("tag", tag);
    m_mute->setIcon(skin::Icon(tag == 1 ? QStringLiteral("mute") : QStringLiteral("volume")));
    m_mute->setToolTip(tag == 1 ? QCoreApplication::translate("TVolumeMute", "Sound on")
                                : QCoreApplication::translate("TVolumeMute", "Mute"));
}
