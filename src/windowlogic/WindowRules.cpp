/*
 * Turns inputs from the main window and its small dialogs into plain decisions: the error box's
 * text, what Browse does with a picked folder, which step buttons are on, how stored volume and
 * mute values map onto controls, and the About box's year line. Each function only maps its
 * arguments, except ChooseOutputDir, which asks the caller's isWritable callback about the folder.
 */
#include "windowlogic/WindowRules.h"

#include <QCoreApplication>

QString ErrorBoxText(const QString &message)
{
    // "Saved" ends in "d", which is above ".", so it becomes "Saved."; "Done!" ends in "!", which
    // is below ".", so it is kept as it is.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

TOutputDirChoice ChooseOutputDir(const QString &picked, const QString &shown,
                                 const std::function<bool(const QString &)> &isWritable, const QString &userName,
                                 const QString &fallbackDir)
{
    TOutputDirChoice choice;
    if (picked.isEmpty() || picked == shown)
        return choice;
    // This check comes before the writability check, so a three-character pick such as "C:/" gives
    // a warning without isWritable being asked.
    if (picked.size() < 4) {
        choice.Action = TOutputDirChoice::Invalid;
        choice.Warning = QCoreApplication::translate("WindowRules", "The path ") + picked +
                         QCoreApplication::translate("WindowRules", " is not a valid directory.");
        return choice;
    }
    if (isWritable(picked)) {
        choice.Action = TOutputDirChoice::Accepted;
        choice.Dir = picked;
        return choice;
    }
    choice.Action = TOutputDirChoice::Fallback;
    choice.Warning = QCoreApplication::translate("WindowRules", "You login as ") + userName.trimmed() +
                     QCoreApplication::translate("WindowRules", " .You don't have permission to write to directory:") +
                     picked;
    choice.Dir = fallbackDir;
    return choice;
}

TStepButtons StepButtonsFor(int selected, int count)
{
    // With count 5, row 0 turns Previous off and Next on, and row 4 turns Previous on and Next
    // off.
    return TStepButtons{selected > 0, selected + 1 != count};
}

int VolumeForSetting(int value)
{
    // A stored 200 or -1 moves the slider to 64, while 0 and 128 are kept.
    return value >= 0 && value <= 128 ? value : 64;
}

int MuteTagForSetting(int value)
{
    return value == 0 || value == 1 ? value : -1;
}

QString AboutYearLine(const QString &websiteUrl, int year)
{
    // Everything after the scheme and its two slashes, whatever the scheme's length
    // ("https" is one character longer than "http").
    const qsizetype scheme = websiteUrl.indexOf(QStringLiteral("://"));
    const QString rest = scheme >= 0 ? websiteUrl.mid(scheme + 3) : websiteUrl.mid(7);
    const qsizetype slash = rest.left(rest.size() - 1).indexOf(QLatin1Char('/'));
    const QString host = slash >= 0 ? rest.left(slash) : rest;
    return QStringLiteral("2007-") + QString::number(year) + QLatin1Char(' ') + host;
}
