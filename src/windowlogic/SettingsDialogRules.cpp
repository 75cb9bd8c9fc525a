/*
 * Holds the settings dialog's checks and OK output apart from its window. SettingsOkValues gathers
 * the values OK writes. TypedValueProblem and CheckFrameSize judge what the typed boxes hold when
 * they lose focus. The key filters decide which keystrokes reach those boxes.
 */
#include "windowlogic/SettingsDialogRules.h"

#include "core/EncoderTables.h"
#include "core/FormatCatalog.h"
#include "core/SettingsKeys.h"
#include "jobs/JobBuilder.h"

#include <QCoreApplication>

namespace {

const QString kAsSource = QStringLiteral("as source");

} // namespace

std::vector<IniValue> SettingsOkValues(const TFormatChoices &choices, const QString &code, const QString &name,
                                       const TFormatList &pickerRows)
{
    std::vector<IniValue> values = FormatChoiceValues(choices, code, name);
    for (IniValue &v : CategoryStateValues(pickerRows))
        values.push_back(std::move(v));
    for (IniValue &v : CurrentFormatValues(name, code))
        values.push_back(std::move(v));
    return values;
}

QString TypedValueProblem(TTypedBox box, const QString &text)
{
    // Any box takes an integer or the exact text "as source", case included. The audio bit rate
    // also takes any number, and the video bit rate also takes text that QualityLevelOf
    // recognizes.
    const bool valid = IsInteger(text) || text == kAsSource || (box == TTypedBox::AudioBitRate && IsNumber(text)) ||
                       (box == TTypedBox::VideoBitRate && QualityLevelOf(text));
    if (valid)
        return QString();
    switch (box) {
    case TTypedBox::VideoBitRate:
        return QCoreApplication::translate("FormatChoices", "Video BitRate is not a valid value!");
    case TTypedBox::SampleRate:
        return QCoreApplication::translate("FormatChoices", "Audio SampleRate is not a valid value!");
    case TTypedBox::AudioBitRate:
        return QCoreApplication::translate("FormatChoices", "Audio BitRate is not a valid value!");
    }
    return QString();
}

TFrameSizeCheck CheckFrameSize(const QString &text)
{
    TFrameSizeCheck check;
    // Here "as source" counts in any case and anywhere in the text.
    if (text.toLower().contains(kAsSource))
        return check;
    // Split at the last lowercase x; "640X480" has none and is invalid.
    const qsizetype x = text.lastIndexOf(QLatin1Char('x'));
    const QString width = x < 0 ? QString() : text.left(x);
    const QString height = x < 0 ? QString() : text.mid(x + 1);
    // A negative size is no size either.
    if (x < 0 || !IsInteger(width) || !IsInteger(height) || ToInteger(width) < 0 || ToInteger(height) < 0) {
        check.Result = TFrameSizeCheck::Invalid;
        check.Message = QCoreApplication::translate("FormatChoices", "Frame Size is not a valid value!");
        return check;
    }
    const int w = ToInteger(width);
    const int h = ToInteger(height);
    if (w % 2 == 0 && h % 2 == 0 && w != 0 && h != 0)
        return check;
    // Each side is rounded down to even, with 0 and 1 becoming 2: "641x0" gives "640x2" and
    // "1x481" gives "2x480".
    auto even = [](int v) { return v / 2 * 2 == 0 ? 2 : v / 2 * 2; };
    check.Result = TFrameSizeCheck::Evened;
    check.Corrected = QString::number(even(w)) + QLatin1Char('x') + QString::number(even(h));
    check.Message =
        QCoreApplication::translate("FormatChoices", "Frame Size must be a multiple of 2.\nThe correct value:") +
        check.Corrected;
    return check;
}

bool NumericKeyAccepted(QChar key)
{
    // QChar(8) is Backspace, so the user can still delete.
    return key == QChar(8) || (key >= QLatin1Char('0') && key <= QLatin1Char('9'));
}

bool FrameSizeKeyAccepted(QChar key, const QString &text)
{
    // A second x is refused while the text already holds one.
    return NumericKeyAccepted(key) || (key == QLatin1Char('x') && !text.contains(QLatin1Char('x')));
}
