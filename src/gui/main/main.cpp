// Program start: the application, the main window, the splash, then the event loop.

#include "core/DataFiles.h"
#include "gui/dialogs/WinCover.h"
#include "gui/main/VintraApplication.h"
#include "gui/main/winMain.h"
#include "gui/widgets/Skin.h"
#include "gui/widgets/WidgetShell.h"
#include "platform/Paths.h"
#include "platform/Shell.h"

#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char **argv)
{
    if (!HasDisplay()) {
        std::fputs("vintra: there is no display to show the window on; to convert files without one, use "
                   "vintra-convert (vintra-convert --help)\n",
                   stderr);
        return 1;
    }
    platform::EnsureRuntimeDir();
    TVintraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vintra Converter"));
    skin::Apply(app);
    TWidgetShell shell;
    platform::InstallShell(&shell);

    InstallDataFiles(platform::DataFolder());

    TfrmMain frmMain;

    TfrmCover cover(&frmMain);
    cover.show();
    cover.repaint();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        frmMain.move(screen->availableGeometry().center() - frmMain.rect().center());
    frmMain.show();
    // Without a window manager to keep it on top, the splash would vanish behind the
    // window that appeared after it.
    cover.raise();
    QStringList files = QApplication::arguments().mid(1);
    if (!files.isEmpty())
        QTimer::singleShot(0, &frmMain, [&frmMain, files] { frmMain.AddPaths(files); });

    const int status = app.exec();
    platform::InstallShell(nullptr);
    return status;
}
