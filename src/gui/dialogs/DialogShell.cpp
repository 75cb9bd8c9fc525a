#include "gui/dialogs/DialogShell.h"

#include "gui/dialogs/WinDirectory.h"

#include <QApplication>

TDialogShell::~TDialogShell()
{
    // A chooser with an owner goes with its owner; one made while no window was active
    // is this shell's.
    if (m_chooser && !m_chooser->parent())
        delete m_chooser.data();
}

QString TDialogShell::chooseDirectory(const QString &caption, const QString &start)
{
    if (!m_chooser)
        m_chooser = new TfmDirectory(QApplication::activeWindow());
    m_chooser->setWindowTitle(caption);
    m_chooser->SetStartFolder(start);
    m_chooser->exec();
    return m_chooser->SelectedDir();
}
