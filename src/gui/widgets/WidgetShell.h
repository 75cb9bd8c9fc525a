#pragma once

#include "platform/Shell.h"

// The shell of the program with windows: real message boxes, file dialogs, the
// desktop's opener and a countdown before the machine is powered off. (The folder
// chooser is a dialog of the program's own: TDialogShell adds it.)
class TWidgetShell : public platform::HeadlessShell
{
public:
    platform::MsgAnswer messageBox(const QString &text, const QString &caption, platform::MsgButtons buttons,
                                   platform::MsgIcon icon) override;
    QStringList openFiles(const platform::FileOpenRequest &request) override;
    void beep() override;
    bool confirmShutDown(int seconds) override;
};

// A "|"-joined filter (description|patterns|…, patterns split by ";") as the file
// dialog's name filters; each pattern is offered in upper and lower case, since the
// file system tells them apart.
QStringList DialogNameFilters(const QString &filter);
// The patterns of each entry of a "|"-joined filter, in its order.
QStringList FilterPatterns(const QString &filter);
