#pragma once

#include "platform/Shell.h"

// The shell of the program with windows: real message boxes, file and folder dialogs,
// the desktop's opener and a countdown before the machine is powered off.
class TWidgetShell : public platform::HeadlessShell
{
public:
    platform::MsgAnswer messageBox(const QString &text, const QString &caption, platform::MsgButtons buttons,
                                   platform::MsgIcon icon) override;
    QStringList openFiles(const platform::FileOpenRequest &request) override;
    void beep() override;
    QString chooseDirectory(const QString &caption, const QString &start) override;
    bool confirmShutDown(int seconds) override;
};

// A "|"-joined filter (description|patterns|…, patterns split by ";") as the file
// dialog's name filters; each pattern is offered in upper and lower case, since the
// file system tells them apart.
QStringList DialogNameFilters(const QString &filter);
