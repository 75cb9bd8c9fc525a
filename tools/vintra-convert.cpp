// vintra-convert: converts files in one batch from a terminal, exactly as the program's
// Start button does, with the program's settings and format profiles.

#include "ConvertArgs.h"
#include "TerminalProgress.h"
#include "core/AppSettings.h"
#include "core/DataFiles.h"
#include "core/FormatCatalog.h"
#include "core/GlobalUnit.h"
#include "core/SettingsKeys.h"
#include "engine/TFFmpegVCL.h"
#include "jobs/ConversionRun.h"
#include "jobs/JobBuilder.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/SystemInfo.h"
#include "windowlogic/FileInfoText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

std::atomic<bool> g_interrupted = false;

void OnSignal(int)
{
    g_interrupted = true;
}

void Out(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

void Err(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

// Message boxes of a terminal run: the frame-size question gets the answer from the
// command line; anything else is printed.
class TerminalShell : public platform::HeadlessShell
{
public:
    explicit TerminalShell(bool sizeYes)
        : m_sizeYes(sizeYes)
    {}
    platform::MsgAnswer messageBox(const QString &text, const QString &caption, platform::MsgButtons buttons,
                                   platform::MsgIcon) override
    {
        if (text.startsWith(QLatin1String("Error output Video Size"))) {
            Err(QStringLiteral("%1 Answered %2.").arg(text, m_sizeYes ? "yes" : "no"));
            return m_sizeYes ? platform::MsgAnswer::Yes : platform::MsgAnswer::No;
        }
        Err(caption + QStringLiteral(": ") + text);
        return buttons == platform::MsgButtons::YesNo ? platform::MsgAnswer::Yes : platform::MsgAnswer::Ok;
    }

private:
    bool m_sizeYes;
};

int Usage(const QString &error)
{
    Err(QStringLiteral("vintra-convert: ") + error);
    Err(QStringLiteral("Try vintra-convert --help."));
    return 2;
}

void PrintInfo(const QString &file, TFFmpegVCL &engine)
{
    const TFileInfoView v = ReadFileInfo(file, engine);
    Out(QStringLiteral("File Name: ") + v.FileName);
    Out(QStringLiteral("Duration: ") + v.Duration);
    Out(QStringLiteral("Format: ") + v.Format);
    Out(QStringLiteral("Resloution: ") + v.Resolution);
    Out(QStringLiteral("Bit Rate: ") + v.BitRate);
    Out(QStringLiteral("Frame Rate: ") + v.FrameRate);
    Out(QStringLiteral("Total Frame: ") + v.TotalFrame);
    Out(QStringLiteral("Audio Format: ") + v.AudioFormat);
    Out(QStringLiteral("Audio Bit Rate: ") + v.AudioBitRate);
    Out(QStringLiteral("Sample Rate: ") + v.SampleRate);
    Out(QStringLiteral("Channel: ") + v.Channel);
}

// This run's chosen format and output folder live in a copy of the settings file, so
// that the user's own is not changed. An error text, or nothing.
QString UseRunSettings(const TConvertArgs &args, const QTemporaryDir &scratch)
{
    if (!args.format && args.outputDir.isEmpty())
        return {};
    const QString copy = scratch.filePath(QStringLiteral("vintraconverter.ini"));
    if (QFile::exists(GlobalObject->SettingsFile()) && !QFile::copy(GlobalObject->SettingsFile(), copy))
        return QStringLiteral("Cannot copy the settings file to %1").arg(copy);
    GlobalObject->SetSettingsFile(copy);
    IniFile ini = GlobalObject->Settings();
    if (args.format)
        WriteCurrentFormat(CatalogFormatText(*args.format), *args.format);
    if (!args.outputDir.isEmpty())
        WriteSetting(ini, Setting::OutputDir, QDir(args.outputDir).absolutePath());
    return {};
}

// The whole list (command line, then the list file) as absolute paths, each once. An
// error text, or nothing.
QString ReadFileArgs(const TConvertArgs &args, QStringList &allFiles)
{
    for (const QString &file : args.files)
        allFiles << QFileInfo(file).absoluteFilePath();
    if (!args.filesFrom.isEmpty()) {
        QFile listFile;
        const bool opened = args.filesFrom == QLatin1String("-")
                                ? listFile.open(stdin, QIODevice::ReadOnly)
                                : (listFile.setFileName(args.filesFrom), listFile.open(QIODevice::ReadOnly));
        if (!opened)
            return QStringLiteral("Cannot read the list %1").arg(args.filesFrom);
        for (const QString &file : ParseFileList(listFile.readAll()))
            allFiles << QFileInfo(file).absoluteFilePath();
    }
    allFiles.removeDuplicates();
    return {};
}

// Gives every row the command line's edits. An error text, or nothing.
QString ApplyEditsToRows(const TConvertArgs &args, TFileList &list)
{
    for (int row = 0; row < list.count(); ++row) {
        TlvFilesRecord &item = *list.row(row).Record;
        // Only crop and watermarks need the picture size (another opening of the file,
        // which counts in batches of thousands of small files).
        QSize picture;
        if (args.crop || !args.watermarks.empty()) {
            TAVProbe probe;
            probe.Open(item.SourceFile);
            const TVideoStreamInfo video = probe.FirstVideoStreamInfo();
            picture = QSize(video.Width, video.Height);
        }
        if (QString error = ApplyEdits(args, item, picture); !error.isEmpty())
            return error;
    }
    return {};
}

// Processes that share a list (--shard) share the output folder too: each claims its
// names there by creating them empty (only one process can create a file), and goes on
// to the next free name where another got there first, so that no two processes ever
// write the same file, however far apart they start. The finished conversion replaces
// its empty claim; the claims of tasks that did not finish are removed. Which tasks
// hold a claim.
std::vector<bool> ClaimSharedNames(TFFmpegVCL &engine, const TFileList &list, const TTaskRows &taskRows)
{
    std::vector<bool> claimed(taskRows.size(), false);
    QSet<QString> taken;
    for (size_t t = 0; t < taskRows.size(); ++t) {
        TOutputOptions out = *engine.TaskOutputOptions(int(t));
        const QString suffix = QLatin1Char('.') + QFileInfo(out.OutFileName).suffix();
        QString name = out.OutFileName;
        for (;;) {
            const int fd = ::open(QFile::encodeName(name).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0) {
                ::close(fd);
                claimed[t] = true;
                break;
            }
            if (errno != EEXIST)
                break; // the task will say why the folder cannot be written
            taken.insert(name);
            name = BuildOutputName(list.row(taskRows[t]).Caption, suffix, &taken);
        }
        engine.SetOutputFile(int(t), name, out);
    }
    return claimed;
}

// What became of the files that did not become tasks.
struct TLeftOut
{
    QStringList unreadable;
    QHash<QString, QString> notBuilt; // source → why it could not become a task
};

int PrintJobs(TFFmpegVCL &engine, const TFileList &list, const TTaskRows &taskRows, const TLeftOut &leftOut)
{
    for (size_t t = 0; t < taskRows.size(); ++t)
        Out(JobText(list.row(taskRows[t]).Caption, *engine.TaskInputOptions(int(t)),
                    *engine.TaskOutputOptions(int(t))));
    for (const QString &path : leftOut.unreadable)
        Out(QStringLiteral("FAILED %1: not a media file that can be read").arg(path));
    for (auto it = leftOut.notBuilt.cbegin(); it != leftOut.notBuilt.cend(); ++it)
        Out(QStringLiteral("FAILED %1: %2").arg(it.key(), it.value()));
    return leftOut.unreadable.isEmpty() && leftOut.notBuilt.isEmpty() ? 0 : 1;
}

// Runs the tasks, jobs at once, with their progress on the terminal; returns each task's
// end. SIGINT and SIGTERM stop the run (the tasks end at their next packet).
std::vector<TTerminateInfo> RunTasks(QGuiApplication &app, TFFmpegVCL &engine, TFileList &list,
                                     const TTaskRows &taskRows, int jobs, TerminalProgress &progress)
{
    std::mutex mutex;
    std::vector<TTerminateInfo> ends(taskRows.size());
    bool cancelled = false;
    ConnectFrameHook(engine, list, taskRows);
    engine.SetOnProgress([&](TFFmpegVCL *, const TProgressInfo &p) {
        const QString name = QFileInfo(list.row(taskRows[size_t(p.TaskIndex)]).Caption).fileName();
        const QString percent = p.TotalDuration > 0
                                    ? QStringLiteral("%1%").arg(p.CurrentDuration * 100 / p.TotalDuration)
                                    : QStringLiteral("?");
        const QString line = QStringLiteral("[%1/%2] %3: %4 (%5 s, %6 kb)")
                                 .arg(p.TaskIndex + 1)
                                 .arg(taskRows.size())
                                 .arg(name, percent)
                                 .arg(p.CurrentDuration / 1000000)
                                 .arg(p.CurrentSize / 1000);
        progress.report(p.TaskIndex, line);
    });
    engine.SetOnTerminate([&](TFFmpegVCL *, const TTerminateInfo &info) {
        if (info.TaskIndex >= 0) {
            {
                std::lock_guard lock(mutex);
                ends[size_t(info.TaskIndex)] = info;
            }
            QMetaObject::invokeMethod(
                &app, [&progress, task = info.TaskIndex] { progress.ended(task); }, Qt::QueuedConnection);
            return;
        }
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (g_interrupted && !cancelled) {
            cancelled = true;
            engine.Stop(false); // the run's end notification follows
        }
    });
    watch.start(100);
    // What ends the waits here: the event loop quits on the run's end notification, which
    // comes once every task has ended, finished, failed or stopped (an interrupt stops the
    // engine, whose tasks end at their next packet); the Stop after it joins a run that
    // has already ended.
    if (!taskRows.empty()) {
        engine.Start(jobs);
        app.exec();
    }
    engine.Stop(true);
    progress.close();
    // The callbacks capture this frame's locals: none may run after it.
    engine.SetOnProgress({});
    engine.SetOnTerminate({});
    std::lock_guard lock(mutex);
    return ends;
}

// One line per file, in the order given; the exit status: 0 all converted, 1 any failed,
// 3 all written but some shorter than their source says.
int ReportResults(const QStringList &files, const TFileList &list, const TTaskRows &taskRows,
                  const std::vector<TTerminateInfo> &ends, const std::vector<QString> &destinations,
                  const std::vector<bool> &claimed, const TLeftOut &leftOut)
{
    QHash<QString, std::vector<size_t>> tasksOf; // source → its tasks, in task order
    for (size_t t = 0; t < taskRows.size(); ++t)
        tasksOf[list.row(taskRows[t]).Caption].push_back(t);
    bool allOk = leftOut.unreadable.isEmpty() && leftOut.notBuilt.isEmpty();
    bool anyWarning = false; // written, but shorter than the source says it is
    for (const QString &path : files) {
        if (leftOut.unreadable.contains(path)) {
            Out(QStringLiteral("FAILED %1: not a media file that can be read").arg(path));
            continue;
        }
        if (leftOut.notBuilt.contains(path)) {
            Out(QStringLiteral("FAILED %1: %2").arg(path, leftOut.notBuilt.value(path)));
            continue;
        }
        for (size_t t : tasksOf.value(path)) {
            const TTerminateInfo &end = ends[t];
            if (end.Finished) {
                const TRowOutcome outcome = OutcomeOfEnd(end, false, StatedOutputLength(*list.row(taskRows[t]).Record));
                anyWarning = anyWarning || outcome.State == TRowState::Warning;
                // The destination ends its line, so that a script can take it as it is.
                Out(QStringLiteral("OK %1 -> %2").arg(path, destinations[t]));
                if (outcome.State == TRowState::Warning)
                    Out(QStringLiteral("  warning: ") + outcome.Reason);
                if (!end.Note.isEmpty())
                    Out(QStringLiteral("  ") + end.Note);
            } else {
                if (claimed[t] && QFileInfo(destinations[t]).size() == 0)
                    QFile::remove(destinations[t]);
                allOk = false;
                Out(QStringLiteral("FAILED %1: %2")
                        .arg(path, end.Exception ? end.ExceptionMsg : QStringLiteral("stopped before it was done")));
            }
        }
    }
    if (!allOk)
        return 1;
    return anyWarning ? 3 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts for text watermarks need a GUI application, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::EnsureRuntimeDir();
    QGuiApplication app(argc, argv);

    TConvertArgs args;
    if (const QString error = ParseConvertArgs(app.arguments().mid(1), args); !error.isEmpty())
        return Usage(error);
    if (args.help) {
        Out(ConvertUsage());
        return 0;
    }
    if (args.version) {
        Out(QStringLiteral("vintra-convert ") + platform::ProgramVersion());
        return 0;
    }
    if (args.listFormats) {
        for (int code : CatalogFormatCodes())
            Out(QString::number(code) + QLatin1Char('\t') + CatalogFormatText(code));
        return 0;
    }

    InstallDataFiles(platform::DataFolder());
    CreateGlobalObject();
    TFFmpegVCL engine;
    if (!args.infoFile.isEmpty()) {
        PrintInfo(args.infoFile, engine);
        return 0;
    }
    QTemporaryDir scratch;
    if (const QString error = UseRunSettings(args, scratch); !error.isEmpty())
        return Usage(error);
    QStringList allFiles;
    if (const QString error = ReadFileArgs(args, allFiles); !error.isEmpty())
        return Usage(error);
    const QStringList myFiles = ShardOf(allFiles, args.shard, args.shards);

    TerminalShell shell(args.sizeQuestionYes);
    platform::InstallShell(&shell);

    // Add the files as "Add" does, as many opened at once as tasks may run; give each its
    // edits.
    const int jobs = args.jobs > 0 ? args.jobs : std::max(1, QThread::idealThreadCount());
    TFileList list;
    AddFilesToList(list, myFiles, engine, jobs);
    TLeftOut leftOut;
    for (const QString &path : myFiles)
        if (!list.contains(path))
            leftOut.unreadable << path;
    if (const QString error = ApplyEditsToRows(args, list); !error.isEmpty())
        return Usage(error);

    TTaskRows taskRows;
    if (list.count() > 0) {
        try {
            std::vector<TRowProblem> failed;
            BuildBatch(list, engine, taskRows, {}, &failed);
            for (const TRowProblem &f : failed)
                leftOut.notBuilt.insert(list.row(f.Row).Caption, f.Reason);
        } catch (const std::exception &e) {
            const QString source = taskRows.empty() ? QString() : list.row(taskRows.back()).Caption;
            Out(QStringLiteral("FAILED %1: %2").arg(source, QString::fromUtf8(e.what())));
            return 1;
        }
    }
    const std::vector<bool> claimed = args.shards > 1 && !args.printJob ? ClaimSharedNames(engine, list, taskRows)
                                                                        : std::vector<bool>(taskRows.size(), false);
    std::vector<QString> destinations;
    for (size_t t = 0; t < taskRows.size(); ++t)
        destinations.push_back(engine.TaskOutputOptions(int(t))->OutFileName);
    if (args.printJob)
        return PrintJobs(engine, list, taskRows, leftOut);

    // Outlives the run: a task's end may still be on its way to it when the run returns.
    TerminalProgress progress(stderr, isatty(fileno(stderr)));
    const std::vector<TTerminateInfo> ends = RunTasks(app, engine, list, taskRows, jobs, progress);
    const int status = ReportResults(myFiles, list, taskRows, ends, destinations, claimed, leftOut);
    platform::InstallShell(nullptr);
    FreeGlobalObject();
    return status;
}
