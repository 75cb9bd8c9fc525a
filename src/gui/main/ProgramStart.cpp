#include "gui/main/ProgramStart.h"

#include "core/DataFiles.h"
#include "gui/dialogs/DialogShell.h"
#include "gui/dialogs/WinCover.h"
#include "gui/main/WinMain.h"
#include "gui/widgets/Skin.h"
#include "gui/widgets/WidgetShell.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

TProgram::TProgram(const QStringList &files)
    : m_shell(std::make_unique<TDialogShell>())
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        skin::Apply(*app);
    platform::InstallShell(m_shell.get());
    InstallDataFiles(platform::DataFolder());

    m_main = std::make_unique<TfrmMain>();
    m_cover = std::make_unique<TfrmCover>(m_main.get());
    m_cover->show();
    m_cover->repaint();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_main->move(screen->availableGeometry().center() - m_main->rect().center());
    m_main->show();
    // Without a window manager to keep it on top, the splash would vanish behind the
    // window that appeared after it.
    m_cover->raise();
    if (!files.isEmpty()) {
        // Relative names mean the folder the program was started in; the list keeps
        // whole paths, as Add and a drop give them.
        QStringList paths;
        for (const QString &file : files)
            paths.append(QFileInfo(file).absoluteFilePath());
        TfrmMain *main = m_main.get();
        QTimer::singleShot(0, main, [main, paths] { main->AddPaths(paths); });
    }
}

TProgram::~TProgram()
{
    m_cover.reset();
    m_main.reset();
    platform::InstallShell(nullptr);
}
