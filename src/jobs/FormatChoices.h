#pragma once

#include "platform/IniFile.h"

#include <QString>
#include <QStringList>
#include <vector>

// The settings dialog without its window: the ten boxes of one format as plain data, how
// they are loaded from the two INI files, what Default chooses and what OK writes into
// the format's section. Starting a batch uses the same values for a format that was
// never confirmed; the dialog's own checks are in windowlogic/SettingsDialogRules.h.

// One box: its entries, the chosen one and the text it shows.
struct TChoiceBox
{
    QStringList Entries;
    int Index = -1;     // the chosen entry; -1 for none (a typed value counts as none)
    QString Text;       // the chosen entry's text, a typed value, or empty
    bool Typed = false; // the box takes typed values besides its entries

    // Chooses an entry; an index the box has no entry for leaves no choice and no text.
    void Choose(int index);
    // A value that is no choice: a typed box shows it, a list box shows nothing.
    void SetText(const QString &text);
};

struct TFormatChoices
{
    TFormatChoices();

    // Video group
    TChoiceBox VideoSize;    // typed
    TChoiceBox VideoBitRate; // typed
    TChoiceBox VideoEncoder;
    TChoiceBox FrameRate;
    TChoiceBox Zoom; // fixed entries: "Full screen", "Letterbox", "Pan and Scan"
    // Audio group
    TChoiceBox SampleRate;   // typed
    TChoiceBox AudioBitRate; // typed
    TChoiceBox AudioEncoder;
    TChoiceBox Channel;
    TChoiceBox Volume;

    // A group is usable when its encoder box has entries; the audio bit rate box also
    // needs entries of its own.
    bool VideoGroupEnabled() const { return !VideoEncoder.Entries.isEmpty(); }
    bool AudioGroupEnabled() const { return !AudioEncoder.Entries.isEmpty(); }
    bool AudioBitRateEnabled() const { return AudioGroupEnabled() && !AudioBitRate.Entries.isEmpty(); }
    // Copy passes the stream through as it is: its rate and format boxes do not apply
    // (the frame size, crop and volume still do: Start refuses them with copy).
    bool VideoCopied() const;
    bool AudioCopied() const;
};

enum class TLoadRule {
    // Showing the dialog: the stored index, and for a negative one the stored value.
    Showing,
    // Another format picked in the dialog: the stored index only.
    FormatChange,
};

// Fills the boxes for a format code (text, as the settings file stores it): the entries
// from the profile file, the choices from the settings file. The zoom box keeps its
// choice when the stored zoom is none of the four known ones.
void LoadFormatChoices(TFormatChoices &choices, const QString &code, TLoadRule rule);

// Default: the profile's default entries, zoom "Full screen".
void ChooseProfileDefaults(TFormatChoices &choices, const QString &code);

// A modern format that has no section in the settings file (made by an earlier version,
// or never confirmed in the dialog): the values OK would write for its defaults, which
// the job builder then uses. Empty for any other format.
std::vector<IniValue> UnconfirmedFormatDefaults(int code);

// What OK writes into the format's settings section, in the order of its steps; the
// format's display name goes into "Description". Throws EConversionError (before
// anything is written) for a volume entry or an encoder tuning value of the profile
// that is no number.
std::vector<IniValue> FormatChoiceValues(const TFormatChoices &choices, const QString &code, const QString &name);
