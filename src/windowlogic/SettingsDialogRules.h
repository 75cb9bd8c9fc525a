#pragma once

#include "core/FormatList.h"
#include "jobs/FormatChoices.h"

#include <QChar>
#include <QString>
#include <vector>

// The settings dialog's own rules on top of a format's choices: everything its OK
// writes, and the checks of the boxes that take typed values.

// Everything OK writes: the format's section, the picker's category state and the
// chosen format.
std::vector<IniValue> SettingsOkValues(const TFormatChoices &choices, const QString &code, const QString &name,
                                       const TFormatList &pickerRows);

// The typed boxes' checks when they lose the focus.
enum class TTypedBox { VideoBitRate, SampleRate, AudioBitRate };
// The message for an invalid value, empty for a valid one.
QString TypedValueProblem(TTypedBox box, const QString &text);

struct TFrameSizeCheck
{
    enum Kind {
        Valid,
        Invalid, // Message "Frame Size is not a valid value!"
        Evened,  // Message for the "Input Error!" box; the box then shows Corrected
    } Result = Valid;
    QString Message;
    QString Corrected;
};
TFrameSizeCheck CheckFrameSize(const QString &text);

// The key filters: Backspace and digits pass; the frame size box also takes one "x".
bool NumericKeyAccepted(QChar key);
bool FrameSizeKeyAccepted(QChar key, const QString &text);
