#pragma once

#include <QString>
#include <functional>

// The decisions behind the main window's handlers and its small dialogs, as plain
// functions over plain data, so that the windows only show what these say.

// The text of the application's error box: a full stop is added unless the message is
// empty or already ends in a character at or below "." (such as "." or "!").
QString ErrorBoxText(const QString &message);

// What Browse does with the folder the user picked.
struct TOutputDirChoice
{
    enum Kind {
        Unchanged, // nothing picked, or the folder shown already
        Invalid,   // too short to be a folder: warn, change nothing
        Accepted,  // writable: store and show it
        Fallback,  // not writable: warn, then store and show the fallback
    } Action = Unchanged;
    QString Dir;     // what to store and show (Accepted, Fallback)
    QString Warning; // the box to show first, caption "Warning" (Invalid, Fallback)
};
TOutputDirChoice ChooseOutputDir(const QString &picked, const QString &shown,
                                 const std::function<bool(const QString &)> &isWritable, const QString &userName,
                                 const QString &fallbackDir);

// The preview's previous/next buttons for the selected row i (0 when none) of count.
struct TStepButtons
{
    bool Previous = false;
    bool Next = false;
};
TStepButtons StepButtonsFor(int selected, int count);

// The volume slider's position for a stored "volume": 0..128 as stored, else 64.
int VolumeForSetting(int value);
// The mute button's tag for a stored "mute": 1 or 0 as stored; -1 leaves the button as
// it was designed.
int MuteTagForSetting(int value);

// The About box's year line: "2007-" + year + " " + the host of the address.
QString AboutYearLine(const QString &websiteUrl, int year);
