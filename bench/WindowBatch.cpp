// vintra-bench-window-batch FORMAT AT-ONCE OUTPUT-DIR LIST
//
// The program with windows, offscreen, converting the files named in LIST (one a line)
// into OUTPUT-DIR with the format of code FORMAT, AT-ONCE files at once (0: Automatic),
// the way a user does it: the files added to the list, then Start. Prints the seconds
// from Start to the end of the batch (the last file done), or the reason it failed.
// The settings live where HOME and XDG_CONFIG_HOME point; the caller chooses them.

#include "WindowWait.h"
#include "core/FormatCatalog.h"
#include "core/GlobalUnit.h"
#include "core/SettingsKeys.h"
#include "gui/main/ProgramStart.h"
#include "gui/main/VintraApplication.h"
#include "gui/main/WinMain.h"
#include "jobs/FileList.h"
#include "jobs/SavedList.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <cstdio>

// Where the process's time goes besides the batch, on stderr: start-up, adding the files,
// and the end.
static QElapsedTimer g_sinceStart;
static void Phase(const char *what)
{
    std::fprintf(stderr, "%-8s %.3f s\n", what, g_sinceStart.nsecsElapsed() / 1e9);
}

int main(int argc, char **argv)
{
    g_sinceStart.start();
    if (argc != 5) {
        std::fprintf(stderr, "usage: vintra-bench-window-batch FORMAT AT-ONCE OUTPUT-DIR LIST\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int format = atoi(argv[1]);
    const int atOnce = atoi(argv[2]);
    const QString outputDir = QString::fromLocal8Bit(argv[3]);
    QFile list(QString::fromLocal8Bit(argv[4]));
    if (!list.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[4]);
        return 2;
    }
    QStringList files;
    for (const QByteArray &line : list.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            files << QString::fromLocal8Bit(line.trimmed());

    platform::EnsureRuntimeDir();
    TVintraApplication app(argc, argv);
    // Every run starts as a first start: a list kept by the previous run would be offered
    // back in a question box that stays open during the whole batch.
    QFile::remove(SavedListPath());
    Phase("app");
    TProgram program({});
    Phase("program");
    IniFile ini = GlobalObject->Settings();
    ini.writeString(SettingsKeys::SettingsSection, SettingsKeys::FormatName, CatalogFormatText(format));
    ini.writeString(SettingsKeys::SettingsSection, SettingsKeys::FormatCode, QString::number(format));
    ini.writeString(SettingsKeys::SettingsSection, SettingsKeys::OutPutDir, outputDir);
    ini.writeInteger(SettingsKeys::SettingsSection, SettingsKeys::FilesAtOnce, atOnce);

    TfrmMain &window = program.MainWindow();
    Phase("window");
    int status = 1;
    // The progress window's "open the output folder" would start a file manager. Looked
    // for until the window is there, then left alone: a timer waking the window all
    // through the batch would be counted as the window's own cost.
    QTimer dontOpen;
    QObject::connect(&dontOpen, &QTimer::timeout, [&dontOpen] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == QLatin1String("frmProgress"))
            if (auto *open = modal->findChild<QCheckBox *>(QStringLiteral("ckOpen"))) {
                open->setChecked(false);
                dontOpen.stop();
            }
    });
    QTimer::singleShot(0, [&] {
        Phase("loop");
        AddAndWait(window, files);
        Phase("added");
        if (window.Files().count() != files.size()) {
            std::fprintf(stderr, "%d of %d files entered the list\n", int(window.Files().count()), int(files.size()));
            QCoreApplication::exit(1);
            return;
        }
        dontOpen.start(5);
        QElapsedTimer clock;
        clock.start();
        StartAndWait(window);
        const double seconds = clock.nsecsElapsed() / 1e9;
        int done = 0;
        for (int row = 0; row < window.Files().count(); ++row)
            done += window.Files().row(row).SubItems.value(3) == QLatin1String("100%");
        if (done == files.size()) {
            std::printf("%.2f\n", seconds);
            status = 0;
        } else {
            std::fprintf(stderr, "%d of %d files converted\n", done, int(files.size()));
        }
        Phase("end");
        QCoreApplication::exit(status);
    });
    app.exec();
    return status;
}
