/*
 * Drives the main window end to end under the MainWindowEnv fixture: Open() shows it, and the
 * fixture's shell stands in for the dialogs. The shell records messages, file and folder requests,
 * opened folders, URLs and shutdown countdowns, and answers from queues the test fills. Settings
 * written through GlobalObject before Open() are what the first showing reads. addThroughDialog
 * answers the Add dialog with paths, and startBatch runs a conversion, calling an optional hook
 * while it is under way; row progress texts and the files in the output folder then tell the
 * outcome. SlowFile holds an Add open on a named pipe, so the test can see what the window does
 * meanwhile.
 */
#include "GuiTest.h"
#include "Media.h"
#include "core/GlobalUnit.h"
#include "core/SettingsKeys.h"
#include "engine/EngineTypes.h"
#include "gui/main/ProgramStart.h"
#include "gui/main/WinBatchSummary.h"
#include "gui/main/WinProgress.h"
#include "gui/widgets/FileListView.h"
#include "gui/widgets/FormatPicker.h"
#include "gui/widgets/TrackBar2.h"
#include "jobs/FileList.h"
#include "platform/Paths.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <csignal>
#include <sys/stat.h>
#include <thread>

namespace {

using media::Fixture;
using platform::MsgAnswer;
using platform::MsgIcon;

using MainWindow = MainWindowEnv;

TEST_F(MainWindow, FirstShowReadsTheSettingsAndFallsBackFromAnUnusableFolder)
{
    IniFile settings = GlobalObject->Settings();
    // /dev/null is a device, so /dev/null/videos can never be a folder; the window must fall back
    // to the profile folder shown in edDirectory.
    settings.writeString("settings", "OutPutDir", "/dev/null/videos");
    // 200 is beyond the volume range, and the first showing shows it as 64; the stored mute of 1
    // shows as the mute button's tag.
    settings.writeInteger("settings", "volume", 200);
    settings.writeInteger("settings", "mute", 1);
    Open();
    EXPECT_EQ(child<QLineEdit>("edDirectory")->text(), platform::ProfileFallbackDir());
    EXPECT_EQ(child<TTrackBar2>("trcVolume")->Position(), 64);
    EXPECT_EQ(child<QToolButton>("imgbtnMute")->property("tag").toInt(), 1);
    // The caption keeps a trailing space after the version number.
    EXPECT_EQ(child<QLabel>("lbl_appname")->text(), "Vintra 1.300 ");
    EXPECT_EQ(window().size(), QSize(920, 570));
    EXPECT_EQ(window().Picker()->Memo()->text(), "H.264/MPEG-4 AVC Video (*.mp4)");
    // The preview starts idle.
    EXPECT_TRUE(child<QToolButton>("imgbtnPlay")->isEnabled());
    for (const char *name : {"imgbtnPause", "imgbtnStop", "imgbtnSnap", "imgbtnPre", "imgbtnNext"})
        EXPECT_FALSE(child<QToolButton>(name)->isEnabled()) << name;
    EXPECT_FALSE(child<TTrackBar2>("trcPreview")->isEnabled());
    // The fallback from the unusable folder raises no box.
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(MainWindow, AddSkipsWhatCannotBeARow)
{
    Open();
    QDir().mkpath(tempPath("folder"));
    // Four answers: a media file, a folder, a text file, and the same clip again; only the first
    // clip becomes a row.
    addThroughDialog({Fixture("clip.mp4"), tempPath("folder"), Fixture("text.txt"), Fixture("clip.mp4")});
    // The Add dialog is asked for once, with the program's own filter and with multiple selection
    // on.
    ASSERT_EQ(shell.fileRequests.size(), 1u);
    EXPECT_EQ(shell.fileRequests[0].filter, AddFilesFilter());
    EXPECT_TRUE(shell.fileRequests[0].multiple);

    ASSERT_EQ(window().Files().count(), 1);
    const TFileRow &row = window().Files().row(0);
    EXPECT_EQ(row.Caption, Fixture("clip.mp4"));
    // The third subitem is an output name derived from the clip's base name.
    EXPECT_EQ(row.SubItems, (QStringList{"3", "3", "clip_(new)_ipod.mp4", ""}));
    EXPECT_TRUE(row.Checked);
    // The five columns exist only while the list has rows; the Remove test below sees the last row
    // take them away.
    EXPECT_EQ(window().FileModel().columnCount(), 5);
    EXPECT_TRUE(window().FileView()->header()->isVisible());
    // The new row is selected, and Remove, Clear and Start turn on with it.
    EXPECT_EQ(window().FileView()->SelectedRow(), 0);
    for (const char *name : {"btnRemove", "btnClear", "btnStart"})
        EXPECT_TRUE(child<QToolButton>(name)->isEnabled()) << name;
    // Adding on its own queues no engine task.
    EXPECT_EQ(window().Engine().TaskCount(), 0);

    // The text file is named once; the folder and the file listed already are no news.
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, NotAddedText({Fixture("text.txt") + ": " + NotMediaReason()}));

    // A cancelled dialog adds nothing.
    addThroughDialog({});
    EXPECT_EQ(window().Files().count(), 1);
    EXPECT_EQ(shell.messages.size(), 1u);
}

TEST_F(MainWindow, RemoveAndClearTakeTheColumnsWithTheLastRow)
{
    Open();
    addThroughDialog({Fixture("clip.mkv"), Fixture("clip.mp4"), Fixture("tone.wav")});
    ASSERT_EQ(window().Files().count(), 3);
    TFileListView *list = window().FileView();

    // With the middle of three rows selected and the click handler run, both step buttons are
    // enabled.
    list->SelectRow(1);
    window().lvFIlesClick();
    EXPECT_TRUE(child<QToolButton>("imgbtnPre")->isEnabled());
    EXPECT_TRUE(child<QToolButton>("imgbtnNext")->isEnabled());

    list->SelectRow(2);
    // Removing the selected last row moves the selection to the new last row, and Next turns off
    // because no row follows it.
    click("btnRemove");
    ASSERT_EQ(window().Files().count(), 2);
    EXPECT_EQ(list->SelectedRow(), 1) << "the new last row";
    EXPECT_FALSE(child<QToolButton>("imgbtnNext")->isEnabled());

    // The Delete key removes the selected row too.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(window().Files().count(), 1);
    click("btnRemove");
    // With the list empty the model drops all its columns, the header hides and Start turns off.
    EXPECT_EQ(window().Files().count(), 0);
    EXPECT_EQ(window().FileModel().columnCount(), 0);
    EXPECT_FALSE(list->header()->isVisible());
    EXPECT_FALSE(child<QToolButton>("btnStart")->isEnabled());

    addThroughDialog({Fixture("clip.mkv"), Fixture("tone.wav")});
    // Clear empties two rows at once and leaves the columns gone as well.
    click("btnClear");
    EXPECT_EQ(window().Files().count(), 0);
    EXPECT_EQ(window().FileModel().columnCount(), 0);
}

TEST_F(MainWindow, TheEditMenuNeedsASelectedRow)
{
    Open();
    // Runs the Edit menu's popup handler so the actions update, then lists the enabled actions by
    // text, skipping separators.
    auto enabled = [&] {
        window().EditMenuPopup();
        QStringList on;
        for (QAction *a : window().EditMenu()->actions())
            if (!a->isSeparator() && a->isEnabled())
                on.append(a->text());
        return on;
    };
    // With no rows only Add is enabled.
    EXPECT_EQ(enabled(), (QStringList{"&Add"}));
    addThroughDialog({Fixture("clip.mkv")});
    // The single row is selected after the Add, which enables the row actions as well.
    EXPECT_EQ(enabled(), (QStringList{"&Crop", "&Trim", "&Video Effect && Water Mark", "&Add", "&Remove", "&Clear",
                                      "&Start", "Video &Infomation"}));
    EXPECT_EQ(action(window().FileMenu(), "Se&ttings")->isEnabled(), true);
}

TEST_F(MainWindow, StartWithNothingCheckedOnlyWarns)
{
    Open();
    addThroughDialog({Fixture("clip.mkv")});
    TFileListView *list = window().FileView();
    // A click on the check box clears it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->CheckBoxRect(0).center());
    ASSERT_FALSE(window().Files().row(0).Checked);
    // Start with no checked row only warns: no progress window is made and no task is queued.
    click("btnStart");
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, "Please select a file by clicking the check box!");
    EXPECT_EQ(shell.messages[0].caption, "Warning");
    EXPECT_EQ(window().ProgressWindow(), nullptr);
    EXPECT_EQ(window().Engine().TaskCount(), 0);
    // Space checks it again.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(window().Files().row(0).Checked);
}

TEST_F(MainWindow, AWholeBatchConvertsEveryCheckedRowAndOpensTheFolderOnce)
{
    Open();
    addThroughDialog({Fixture("clip.mkv"), Fixture("clip.mp4"), Fixture("tone.wav")});
    // Without a hook, startBatch returns only after the batch has finished, so the results can be
    // read straight away.
    startBatch();
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(progressText(row), "100%") << row;
    // Output names take the base name plus _(new); the second clip shares its base name with the
    // first, so it gets _(new_1) and does not overwrite it.
    EXPECT_EQ(outputFiles(), (QStringList{"clip_(new).mp4", "clip_(new_1).mp4", "tone_(new).mp4"}));
    // The output folder is opened once for the whole batch, not once per file.
    EXPECT_EQ(shell.openedFolders, (std::vector<QString>{outDir()}));
    EXPECT_EQ(shell.shutDownCountdowns.size(), 0u);
    ASSERT_NE(window().ProgressWindow(), nullptr);
    // The progress window is kept, hidden, after the batch, and still shows its last counts.
    EXPECT_FALSE(window().ProgressWindow()->isVisible());
    EXPECT_EQ(window().ProgressWindow()->BatchText(), "Files done: 3 of 3");
    // TaskRows maps the tasks back to list rows 0, 1 and 2, in order.
    EXPECT_EQ(window().TaskRows(), (TTaskRows{0, 1, 2}));
    for (const char *name : {"btnAdd", "btnRemove", "btnClear", "btnStart"})
        EXPECT_TRUE(child<QToolButton>(name)->isEnabled()) << name;
    EXPECT_EQ(window().Engine().TaskCount(), 0);
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(MainWindow, CancelDuringTheSecondTaskStopsTheBatch)
{
    Open();
    // One file at a time, so that the third has not started when the second is cancelled.
    GlobalObject->Settings().writeInteger(SettingsKeys::SettingsSection, SettingsKeys::FilesAtOnce, 1);
    addThroughDialog({Fixture("clip.mkv"), Fixture("long.mkv"), Fixture("clip.mp4")});
    // Cancel as soon as the second file reports progress.
    QMetaObject::Connection watch;
    startBatch([&] {
        // Watches the model for the first change on row 1 that shows progress. The click is queued
        // on a zero timer, so it runs from the event loop and not inside the model's signal.
        watch = QObject::connect(&window().FileModel(), &QAbstractItemModel::dataChanged, [&](const QModelIndex &from) {
            if (from.row() == 1 && !progressText(1).isEmpty())
                QTimer::singleShot(0, [&] {
                    QTest::mouseClick(window().ProgressWindow()->findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
                });
        });
    });
    // The watch is dropped after the batch, so later row changes queue no more clicks through the
    // captured references.
    QObject::disconnect(watch);
    EXPECT_EQ(progressText(0), "100%");
    EXPECT_EQ(progressText(1), "Cancelled");
    EXPECT_EQ(progressText(2), "Cancelled") << "the third file never started";
    // The cancelled second file leaves no output behind.
    EXPECT_EQ(outputFiles(), (QStringList{"clip_(new).mp4"})) << "nothing half-written is left";
    // A cancelled batch opens no folder.
    EXPECT_TRUE(shell.openedFolders.empty());
    EXPECT_TRUE(window().ProgressWindow()->Cancelled());
    for (const char *name : {"btnAdd", "btnRemove", "btnClear", "btnStart"})
        EXPECT_TRUE(child<QToolButton>(name)->isEnabled()) << name;
}

TEST_F(MainWindow, AFailedFileSaysErrorWithItsReasonAndTheBatchGoesOn)
{
    Open();
    // A private copy, so shrinking it leaves the shared fixture untouched.
    const QString doomed = copyOf("clip.mp4", "doomed.mp4");
    addThroughDialog({Fixture("clip.mkv"), doomed, Fixture("tone.wav")});
    // The file goes bad after the batch was planned, before its task runs.
    startBatch([&] { QFile(doomed).resize(0); });
    EXPECT_EQ(progressText(0), "100%");
    EXPECT_EQ(progressText(1), "Error");
    // The reason for the failure is the tooltip of the row's Progress cell.
    const QString reason =
        window().FileModel().data(window().FileModel().index(1, TFileListModel::Progress), Qt::ToolTipRole).toString();
    EXPECT_TRUE(reason.contains("doomed.mp4")) << reason.toStdString();
    EXPECT_EQ(progressText(2), "100%");
    EXPECT_EQ(outputFiles(), (QStringList{"clip_(new).mp4", "tone_(new).mp4"}));
    EXPECT_EQ(shell.openedFolders.size(), 1u) << "the files that worked are there to see";
    EXPECT_TRUE(shell.messages.empty()) << "a failed file is shown in its row, not in a box";
}

TEST_F(MainWindow, TheProgressWindowSnapshotsTheFrameBeingConverted)
{
    Open();
    addThroughDialog({Fixture("long.mkv")});
    // Polls every 50 ms, because the first preview picture arrives at no known time.
    QTimer poll;
    startBatch([&] {
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TfrmProgress *progress = window().ProgressWindow();
            // Once a picture has arrived and been painted into the box: snapshot, then cancel.
            if (window().PreviewBitmap().isNull() ||
                progress->PreviewImage().pixelColor(186, 105) == QColor(166, 202, 240))
                return;
            // Polling stops first, so the snapshot and the close each happen once.
            poll.stop();
            progress->findChild<QToolButton *>("imgbtnSnap")->click();
            progress->close();
        });
        poll.start(50);
    });
    const QString dir = tempPath("snap");
    // The full snapshot is a BMP of the preview bitmap's own size and the small one a JPG of
    // 372×210, both in the snap folder.
    EXPECT_EQ(QImageReader(dir + "/Snapshot_full.bmp").size(), window().PreviewBitmap().size());
    EXPECT_EQ(QImageReader(dir + "/Snapshot_small.jpg").size(), QSize(372, 210));
    EXPECT_TRUE(shell.openedFolders.empty()) << "the progress window's snapshot opens no folder";
}

TEST_F(MainWindow, ShutDownAfterTheBatchCountsDownFirst)
{
    Open();
    // The batch runs twice, first refusing the countdown and then confirming it; only the
    // confirmed pass shuts down.
    for (const bool confirmed : {false, true}) {
        shell.confirmShutDowns = confirmed;
        // Clears the rows from the earlier pass, so each pass converts exactly one file.
        window().ClearList();
        addThroughDialog({Fixture("tone.wav")});
        startBatch([&] { window().ProgressWindow()->findChild<QCheckBox *>("ckShutDown")->setChecked(true); });
        EXPECT_EQ(shell.shutDowns, confirmed ? 1 : 0);
    }
    // Both passes showed a countdown of 30, whatever the answer was.
    EXPECT_EQ(shell.shutDownCountdowns, (std::vector<int>{30, 30}));
}

TEST_F(MainWindow, AConversionErrorWhileBuildingMarksTheRowAndIsSummedUp)
{
    Open();
    // The stored value "loud" is what building the task fails on; the summary is checked to quote
    // it.
    GlobalObject->Settings().writeString("formatInfo103", "paraVolume", "loud");
    addThroughDialog({Fixture("clip.mkv")});
    click("btnStart");
    EXPECT_TRUE(shell.messages.empty()) << "no box: the row says why";
    EXPECT_EQ(progressText(0), "Error");
    EXPECT_EQ(window().ProgressWindow(), nullptr) << "nothing is left to start";
    ASSERT_NE(window().BatchSummary(), nullptr);
    EXPECT_TRUE(window().BatchSummary()->Text().contains("loud")) << window().BatchSummary()->Text().toStdString();
}

TEST_F(MainWindow, ErrorsEscapingAHandlerAreShownAndTheProgramGoesOn)
{
    Open();
    // Both throws escape timer callbacks and reach the application's error handler. The engine
    // error shows as a warning with a full stop added; the other exception shows as an error with
    // its text unchanged.
    QTimer::singleShot(0, [] { throw EEngineError("Cannot ClearTasks while working"); });
    QTimer::singleShot(0, [] { throw std::runtime_error("The disc is full!"); });
    // 50 ms of event processing lets both zero timers fire.
    QTest::qWait(50);
    ASSERT_EQ(shell.messages.size(), 2u);
    EXPECT_EQ(shell.messages[0].text, "Cannot ClearTasks while working.");
    EXPECT_EQ(shell.messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(shell.messages[0].caption, QApplication::applicationName());
    EXPECT_EQ(shell.messages[1].text, "The disc is full!");
    EXPECT_EQ(shell.messages[1].icon, MsgIcon::Error);
    EXPECT_TRUE(window().isVisible());
}

// A file whose opening waits until the test lets it go: a named pipe that is fed a clip
// from another thread when Feed() is called (or at the latest when the pipe goes).
class SlowFile
{
public:
    // mkfifo makes a named pipe at path; a reader that opens it blocks until a writer opens the
    // other end.
    SlowFile(const QString &path, const QString &clip)
        : m_path(path)
        , m_clip(clip)
    {
        EXPECT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    // Feed runs first: without it the thread might not exist, join would fail, and a reader
    // blocked on the pipe would stay blocked.
    ~SlowFile()
    {
        Feed();
        m_feeder.join();
    }
    void Feed(int afterMs = 0)
    {
        // Only one feeder per pipe, so a second call, the destructor's included, does nothing.
        if (m_feeder.joinable())
            return;
        // The thread captures copies of the paths and does not touch this object's fields.
        m_feeder = std::thread([path = m_path, clip = m_clip, afterMs] {
            // The reader closes the pipe once it has read enough: the write then fails
            // here instead of ending the test program.
            sigset_t pipeSignal;
            sigemptyset(&pipeSignal);
            sigaddset(&pipeSignal, SIGPIPE);
            // Signal masks are per thread, so SIGPIPE is blocked only for this feeder.
            pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
            QFile in(clip), out(path);
            // Opening the pipe for writing is what releases the waiting reader; the whole clip is
            // then written in one call.
            if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
                out.write(in.readAll());
        });
    }

private:
    QString m_path, m_clip;
    // The single feeder thread; it becomes joinable once Feed has run.
    std::thread m_feeder;
};

// While files are still being read the window goes on, but nothing that would change
// the list under the Add runs; closing the window ends the Add instead of waiting.
TEST_F(MainWindow, AnAddUnderWayKeepsTheListAndClosingEndsIt)
{
    Open();
    // Opening slow.mkv blocks until the pipe is fed.
    SlowFile slow(tempPath("slow.mkv"), Fixture("clip.mkv"));
    QSignalSpy added(&window(), &TfrmMain::filesAdded);
    // The slow path sits in the middle. Rows are added in order, so only tone.wav can appear
    // before the pipe is fed.
    window().AddPaths({Fixture("tone.wav"), tempPath("slow.mkv"), Fixture("clip.mp4")});
    ASSERT_TRUE(WaitFor([&] { return window().Files().count() == 1; }));
    // A further 100 ms shows that clip.mp4 does not overtake the blocked file.
    QTest::qWait(100);
    EXPECT_EQ(window().Files().count(), 1) << "the rows after the slow file wait for it";
    EXPECT_TRUE(added.isEmpty());

    // Start and Clear during the Add are both ignored, and neither raises a message.
    window().StartBatch();
    window().ClearList();
    EXPECT_EQ(window().ProgressWindow(), nullptr) << "no batch starts during an Add";
    EXPECT_EQ(window().Files().count(), 1);
    EXPECT_TRUE(shell.messages.empty());

    slow.Feed();
    // filesAdded fires only when the whole Add has finished.
    ASSERT_TRUE(added.wait());
    ASSERT_EQ(window().Files().count(), 3);
    EXPECT_EQ(window().Files().row(1).Caption, tempPath("slow.mkv"));

    // Another slow Add, and the window closed while it waits: the close goes through.
    SlowFile slower(tempPath("slower.mkv"), Fixture("clip.mkv"));
    window().AddPaths({tempPath("slower.mkv")});
    QTest::qWait(50);
    slower.Feed(300); // the reader's open returns then, while the window is closing
    // The queued Yes answers the exit question.
    shell.answers = {MsgAnswer::Yes};
    EXPECT_TRUE(window().close());
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(window().Files().count(), 3) << "the file read after the close is not added";
}

TEST_F(MainWindow, DroppedFilesAndFoldersAreAddedInOrder)
{
    Open();
    // The drop folder holds two media files and a text file. The folder is expanded into its media
    // files and the text file is skipped, and tone.wav, the second URL, comes after them.
    const QString clip = copyOf("clip.mkv", "drop/clip.mkv");
    const QString song = copyOf("tone.mp3", "drop/song.mp3");
    writeAll(tempPath("drop/notes.txt"), "not media");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(tempPath("drop")), QUrl::fromLocalFile(Fixture("tone.wav"))});
    QWidget *viewport = window().FileView()->viewport();
    const QPoint at = viewport->rect().center();
    // The drag has to be accepted on entering, or a real drag would deliver no drop.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QSignalSpy added(&window(), &TfrmMain::filesAdded);
    QApplication::sendEvent(viewport, &drop);
    ASSERT_TRUE(added.wait());
    ASSERT_EQ(window().Files().count(), 3);
    EXPECT_EQ(window().Files().row(0).Caption, clip);
    EXPECT_EQ(window().Files().row(1).Caption, song);
    EXPECT_EQ(window().Files().row(2).Caption, Fixture("tone.wav"));

    // Files named on the command line take the same way, duplicates and all.
    addPaths({Fixture("tone.wav"), Fixture("clip.mp4"), tempPath("drop/notes.txt")});
    // tone.wav is listed already and notes.txt is not media, so only clip.mp4 adds a row.
    ASSERT_EQ(window().Files().count(), 4);
    EXPECT_EQ(window().Files().row(3).Caption, Fixture("clip.mp4"));
}

TEST_F(GlobalEnv, TheProgramAddsTheFilesItIsStartedWithAsWholePaths)
{
    // Fixture is called for each name before the start, so the files are in place when the program
    // resolves the bare names.
    for (const char *name : {"clip.mkv", "text.txt", "tone.wav"})
        Fixture(name);
    const QString before = QDir::currentPath();
    // The current folder becomes the fixtures' folder, so the bare names below resolve to the
    // fixtures; it is put back at the end.
    QDir::setCurrent(QFileInfo(Fixture("clip.mkv")).absolutePath());
    {
        TProgram program({"clip.mkv", "text.txt", "tone.wav"});
        // The program's own shell would show the notice of the file it could not read in a
        // real box; this one records it.
        RecordingShell notices;
        // Waits for two rows and one notice: text.txt makes no row, and both rows hold absolute
        // paths.
        ASSERT_TRUE(WaitFor([&] { return program.MainWindow().Files().count() == 2 && !notices.messages.empty(); }));
        EXPECT_EQ(program.MainWindow().Files().row(0).Caption, Fixture("clip.mkv"));
        EXPECT_EQ(program.MainWindow().Files().row(1).Caption, Fixture("tone.wav"));
        ASSERT_EQ(notices.messages.size(), 1u);
        EXPECT_TRUE(notices.messages[0].text.contains(QStringLiteral("text.txt")))
            << notices.messages[0].text.toStdString();
    }
    QDir::setCurrent(before);
}

TEST_F(MainWindow, TheCloseQuestionAnsweredNoKeepsEverything)
{
    Open();
    addThroughDialog({Fixture("clip.mkv")});
    // The settings file's bytes before the question, so the test can show that No changes nothing
    // on disk.
    const QByteArray before = readAll(GlobalObject->SettingsFile());
    shell.answers = {MsgAnswer::No};
    EXPECT_FALSE(window().close());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().Files().count(), 1);
    EXPECT_EQ(readAll(GlobalObject->SettingsFile()), before);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, "Do you really want to exit?");
    EXPECT_EQ(shell.messages[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(shell.messages[0].icon, MsgIcon::Question);

    // Yes saves the picker's categories as they are now.
    const QString settingsFile = GlobalObject->SettingsFile();
    TFormatPicker *picker = window().Picker();
    // Opens the picker, expands its first category and closes it; the Yes close then stores that
    // category state under lstformat.
    picker->imgbtn1Click();
    picker->lst1MouseDown(QPoint(10, 10)); // the first category's expander
    picker->Close();
    EXPECT_TRUE(window().close());
    EXPECT_EQ(IniFile(settingsFile).readString("lstformat", "0", ""), "0");
}

TEST_F(MainWindow, BrowseAndOpenTheOutputFolder)
{
    Open();
    // Three answers in turn: a path that is no folder, a real folder, and a path under /dev/null
    // that cannot be written.
    shell.directoryAnswers = {"/tm", tempPath("chosen"), "/dev/null/x"};
    QDir().mkpath(tempPath("chosen"));
    click("btnBrows");
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, "The path /tm is not a valid directory.");
    // A rejected answer leaves the edit as it was.
    EXPECT_EQ(child<QLineEdit>("edDirectory")->text(), outDir());

    click("btnBrows");
    EXPECT_EQ(child<QLineEdit>("edDirectory")->text(), tempPath("chosen"));
    // A good choice is stored at once, not on close.
    EXPECT_EQ(GlobalObject->Settings().readString("settings", "OutPutDir", ""), tempPath("chosen"));

    click("btnBrows");
    ASSERT_EQ(shell.messages.size(), 2u);
    EXPECT_TRUE(shell.messages[1].text.startsWith("You login as "));
    EXPECT_TRUE(shell.messages[1].text.endsWith(" .You don't have permission to write to directory:/dev/null/x"));
    // The unwritable choice is reported with the folder's path, and the edit falls back to the
    // profile folder.
    EXPECT_EQ(child<QLineEdit>("edDirectory")->text(), platform::ProfileFallbackDir());
    EXPECT_EQ(shell.directoryRequests, (std::vector<QString>{"/", "/", "/"})) << "every showing starts at the root";

    click("btnOpen");
    // Open shows the folder that is in the edit at that moment.
    EXPECT_EQ(shell.openedFolders, (std::vector<QString>{platform::ProfileFallbackDir()}));
}

TEST_F(MainWindow, HelpAndWebsiteOpenTheirAddresses)
{
    Open();
    action(window().HelpMenu(), "&Help")->trigger();
    action(window().HelpMenu(), "&Support and Contact")->trigger();
    click("menubtnWebsite");
    // Three addresses, in order: help, support and website.
    ASSERT_EQ(shell.openedUrls.size(), 3u);
    EXPECT_EQ(shell.openedUrls[0], GlobalObject->HelpUrl());
    EXPECT_TRUE(shell.openedUrls[1].startsWith("https://"));
    EXPECT_EQ(shell.openedUrls[2], GlobalObject->WebsiteUrl());
}

} // namespace
