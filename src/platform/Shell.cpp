/*
 * Holds the process-wide Shell pointer, which starts at a static HeadlessShell, and implements
 * that headless shell. InstallShell swaps the pointer without taking ownership. The MessageBox and
 * Beep wrappers forward to whichever shell is current at the moment of the call.
 */
#include "platform/Shell.h"

#include <QDebug>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace platform {

namespace {
HeadlessShell g_headless;
// Only a pointer is kept: an installed shell must outlive its time as the current one.
Shell *g_shell = &g_headless;
} // namespace

Shell &CurrentShell()
{
    return *g_shell;
}

Shell *InstallShell(Shell *shell)
{
    Shell *previous = g_shell;
    // nullptr falls back to the headless shell, so CurrentShell never dereferences a null pointer.
    g_shell = shell ? shell : &g_headless;
    return previous;
}

MsgAnswer HeadlessShell::messageBox(const QString &text, const QString &caption, MsgButtons buttons, MsgIcon)
{
    qWarning().noquote() << caption + QStringLiteral(": ") + text;
    // YesNo and YesNoCancel answer Yes; Ok and OkCancel answer Ok.
    return (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel) ? MsgAnswer::Yes : MsgAnswer::Ok;
}

QStringList HeadlessShell::openFiles(const FileOpenRequest &)
{
    return {};
}

void HeadlessShell::beep() {}

bool HeadlessShell::openFolder(const QString &dir)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(dir));
}

bool HeadlessShell::openUrl(const QString &url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

// Returns whether systemctl could be started, not whether the machine actually powers off.
bool HeadlessShell::shutDown()
{
    // An ordinary power-off request: logind honours the other programs' inhibitors and
    // lets the session ask them to close, unlike a forced one.
    return QProcess::startDetached(QStringLiteral("systemctl"), {QStringLiteral("poweroff")});
}

QString HeadlessShell::chooseDirectory(const QString &, const QString &)
{
    return QString();
}

bool HeadlessShell::confirmShutDown(int)
{
    return false;
}

MsgAnswer MessageBox(const QString &text, const QString &caption, MsgButtons buttons, MsgIcon icon)
{
    return CurrentShell().messageBox(text, caption, buttons, icon);
}

void Beep()
{
    CurrentShell().beep();
}

} // namespace platform
