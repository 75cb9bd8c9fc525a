#pragma once

#include "gui/widgets/WidgetShell.h"

#include <QPointer>

class TfmDirectory;

// The program's shell: the widget shell, with the program's own folder chooser.
class TDialogShell : public TWidgetShell
{
public:
    ~TDialogShell() override;
    // Shows the folder chooser (made on first use, owned by the window active then, and
    // kept) and gives its result: empty unless a folder was confirmed.
    QString chooseDirectory(const QString &caption, const QString &start) override;

private:
    QPointer<TfmDirectory> m_chooser;
};
