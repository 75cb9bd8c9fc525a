#pragma once

#include <QObject>

class QToolButton;
class TFFPlayer;
class TTrackBar2;

// A player's volume slider (0..128) and mute button, kept in the settings file: every
// change of the slider sets the player's volume and stores "volume"; the button toggles
// the mute, stores "mute" and shows the matching picture (its tag holds 1 when muted).
class TVolumeMute : public QObject
{
    Q_OBJECT
public:
    TVolumeMute(TTrackBar2 *slider, QToolButton *mute, TFFPlayer &player, QObject *parent = nullptr);

    // The slider and the button as stored: "volume" 0..128 (else 64, a missing key reads
    // 0); "mute" 1 or 0 (anything else leaves the button as it is).
    void LoadStored();
    // When a file opens: the player takes the slider's volume, and its mute follows
    // "mute" (1 on, 0 off, anything else unchanged).
    void ApplyToPlayer();
    bool MutedTag() const;

public slots:
    void MuteClicked();

private slots:
    void VolumeChanged(int value);

private:
    void ShowMute(int tag);

    TTrackBar2 *m_slider;
    QToolButton *m_mute;
    TFFPlayer &m_player;
    bool m_loading = false;
};

// The volume slider's formula: truncate(x / (width - 14) × maximum).
int VolumeFromMouse(int x, int width, int maximum);
