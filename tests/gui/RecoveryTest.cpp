/*
 * Checks how the main window copes with bad input and interruptions: files that break after being
 * added, files that cannot be added, missing watermark images, a list file that cannot be written,
 * cancelled batches, trimming an unplayable row, and restoring the saved list after the process is
 * killed. Each test breaks a temporary copy of a fixture on purpose, then reads the row's progress
 * text, its tooltip reason, the single summary window and the scripted message boxes. The last two
 * tests run as a pair: one starts the test binary again, filtered to the other, and kills it to
 * simulate a crash.
 */
#include "GuiTest.h"
#include "Launcher.h"
#include "Media.h"
#include "core/GlobalUnit.h"
#include "core/SettingsKeys.h"
#include "gui/editors/WinTrim.h"
#include "gui/main/WinBatchSummary.h"
#include "gui/main/WinProgress.h"
#include "gui/widgets/FileListView.h"
#include "gui/widgets/TrackBar2.h"
#include "gui/widgets/VideoSurfaceWidget.h"
#include "jobs/SavedList.h"
#include "platform/Paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <csignal>

namespace {

using media::Fixture;
using platform::MsgAnswer;

// Fixture adding a way to read a row's reason from the tooltip of its Progress column.
class Recovery : public MainWindowEnv
{
protected:
    QString hint(int row)
    {
        return window()
            .FileModel()
            .data(window().FileModel().index(row, TFileListModel::Progress), Qt::ToolTipRole)
            .toString();
    }
};

// A batch with one deleted, one overwritten and one truncated source converts the good rows, marks
// each bad one with its reason and shows one summary at the end, with no boxes along the way.
TEST_F(Recovery, TheBatchGoesOnPastBadRowsAndSumsThemUpOnce)
{
    Open();
    const QString gone = copyOf("clip.mp4", "bad/gone.mp4");
    const QString text = copyOf("clip.mkv", "bad/text.mkv");
    const QString cut = copyOf("long.mkv", "bad/cut.mkv");
    // The three broken copies sit between two good files, so the batch has to get past them to
    // reach tone.wav.
    addThroughDialog({Fixture("clip.mkv"), gone, text, cut, Fixture("tone.wav")});
    ASSERT_EQ(window().Files().count(), 5);
    // After they were added: one deleted, one replaced by text, one cut to a third.
    QFile::remove(gone);
    writeAll(text, "these are notes, not a video");
    // Cutting long.mkv to a third still converts, but only part of its 30 s, so the row ends as a
    // warning rather than an error.
    QFile(cut).resize(QFileInfo(cut).size() / 3);

    startBatch();
    EXPECT_EQ(progressText(0), "100%");
    EXPECT_EQ(progressText(1), "Error");
    EXPECT_EQ(hint(1), "the file is gone");
    EXPECT_EQ(progressText(2), "Error");
    EXPECT_EQ(hint(2), "it is no longer a media file that can be read");
    EXPECT_EQ(progressText(3), "Warning");
    EXPECT_TRUE(hint(3).startsWith("converted ")) << hint(3).toStdString();
    EXPECT_TRUE(hint(3).endsWith(" s of 30.0 s: the source may be damaged")) << hint(3).toStdString();
    EXPECT_EQ(progressText(4), "100%");
    // The truncated file still produces output; only the deleted and overwritten ones do not.
    EXPECT_EQ(outputFiles(), (QStringList{"clip_(new).mp4", "cut_(new).mp4", "tone_(new).mp4"}));
    EXPECT_TRUE(shell.messages.empty()) << "no box per file, none before the batch";

    // One summary, every failed or warned file with its reason, selectable text.
    TfrmBatchSummary *summary = window().BatchSummary();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->isVisible());
    EXPECT_FALSE(summary->isModal());
    EXPECT_EQ(summary->Heading(), "2 of 5 files could not be converted; 1 was converted with a warning.");
    const QString listed = summary->Text();
    EXPECT_EQ(listed.count('\n'), 5) << listed.toStdString();
    // Failed entries are the path followed by an indented reason line; the warned file is checked
    // by its path only.
    for (const QString &expected : {gone + "\n    Error: the file is gone",
                                    text + "\n    Error: it is no longer a media file that can be read", cut})
        EXPECT_TRUE(listed.contains(expected)) << expected.toStdString();
    auto *memo = summary->findChild<QPlainTextEdit *>("memFiles");
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_TRUE(memo->textInteractionFlags() & Qt::TextSelectableByMouse);

    // The selected row's state reads under the list without hovering.
    window().FileView()->SelectRow(1);
    // RowStateText combines the selected row's file name and its state.
    EXPECT_EQ(window().RowStateText(), "gone.mp4: Error: the file is gone");
    window().FileView()->SelectRow(0);
    EXPECT_EQ(window().RowStateText(), "clip.mkv: Converted");
}

// When every checked row is already known to be bad, Start skips the progress window and goes
// straight to the summary.
TEST_F(Recovery, ABatchOfOnlyBadRowsShowsTheSummaryWithoutStarting)
{
    Open();
    const QString gone = copyOf("clip.mp4", "gone.mp4");
    addThroughDialog({gone});
    QFile::remove(gone);
    click("btnStart");
    // A null progress window means the batch never started.
    EXPECT_EQ(window().ProgressWindow(), nullptr);
    EXPECT_EQ(progressText(0), "Error");
    ASSERT_NE(window().BatchSummary(), nullptr);
    EXPECT_EQ(window().BatchSummary()->Heading(), "1 of 1 file could not be converted.");
    EXPECT_TRUE(shell.messages.empty());
}

// Files that fail while being added are reported together in one warning box, and only the
// readable file becomes a row.
TEST_F(Recovery, FilesThatCannotBeAddedAreNamedOnce)
{
    Open();
    const QString cut = copyOf("clip.mp4", "cut.mp4");
    QFile(cut).resize(QFileInfo(cut).size() / 2); // an MP4 cut off loses its index at the end
    // tempPath("never.mp4") is never created, so that entry is reported as gone.
    addThroughDialog({Fixture("clip.mkv"), Fixture("text.txt"), cut, tempPath("never.mp4")});
    EXPECT_EQ(window().Files().count(), 1);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].caption, "Warning");
    const QString text = shell.messages[0].text;
    EXPECT_TRUE(text.startsWith("These 3 files could not be read and were not added:\n\n")) << text.toStdString();
    for (const QString &line : {tempPath("never.mp4") + ": the file is gone",
                                Fixture("text.txt") + ": " + NotMediaReason(), cut + ": " + NotMediaReason()})
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
}

// A watermark image that is missing is raised in one question before the batch; No cancels the
// batch, while Yes converts with the row marked as a warning.
TEST_F(Recovery, AMissingWatermarkPictureIsAskedAboutFirstAndMarksItsRow)
{
    Open();
    addThroughDialog({Fixture("clip.mkv"), Fixture("tone.wav")});
    auto mark = std::make_unique<TWmRec>();
    mark->Kind = TWmKind::Image;
    mark->ImageFile = tempPath("logo.bmp");
    mark->EndSec = 60;
    // The watermark is attached straight to row 0's record, bypassing the editor, with a path that
    // does not exist.
    window().Files().row(0).Record->WaterMarks.push_back(std::move(mark));

    // The scripted box answers No to the question asked on Start.
    shell.answers = {MsgAnswer::No};
    click("btnStart");
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].caption, "Warning");
    EXPECT_EQ(shell.messages[0].text, "This file will not come out as set:\n\n" + Fixture("clip.mkv") +
                                          ": the watermark picture " + tempPath("logo.bmp") +
                                          ": the file is gone\n\nConvert anyway?");
    EXPECT_EQ(window().ProgressWindow(), nullptr) << "No converts nothing";
    EXPECT_TRUE(outputFiles().isEmpty());

    shell.answers = {MsgAnswer::Yes};
    startBatch();
    EXPECT_EQ(progressText(0), "Warning");
    // The row's reason begins with the same watermark message that the question showed.
    EXPECT_TRUE(hint(0).startsWith("the watermark picture " + tempPath("logo.bmp") + ": the file is gone"))
        << hint(0).toStdString();
    EXPECT_EQ(progressText(1), "100%");
    EXPECT_EQ(outputFiles().size(), 2);
}

// A list that cannot be kept (here a folder stands where the file goes; a full disc
// does the same) is said once, not at every change, and the window goes on.
TEST_F(Recovery, AListThatCannotBeKeptIsSaidOnce)
{
    // A folder at the list file's path makes each attempt to write the list fail.
    QDir().mkpath(platform::DataFolder() + "/vintralist.json");
    Open();
    addThroughDialog({Fixture("clip.mkv"), Fixture("tone.wav")});
    // Three changes, each followed by a wait, so the list is written several times and fails each
    // time.
    for (int row : {0, 1, 0}) {
        window().FileModel().SetChecked(row, false);
        QTest::qWait(700);
    }
    int said = 0;
    for (const auto &m : shell.messages)
        said += m.text.startsWith("The list cannot be kept in " + platform::DataFolder() + "/vintralist.json") ? 1 : 0;
    EXPECT_EQ(said, 1);
    // The failed saves leave the rows in the window.
    EXPECT_EQ(window().FileModel().List().count(), 2);
}

TEST_F(Recovery, CancelledRowsSayCancelled)
{
    // One at a time: the short clip must still be waiting when Cancel comes, however fast
    // the machine converts.
    GlobalObject->Settings().writeInteger(SettingsKeys::SettingsSection, SettingsKeys::FilesAtOnce, 1);
    Open();
    addThroughDialog({Fixture("long.mkv"), Fixture("clip.mkv")});
    startBatch([&] {
        // Cancel is clicked 300 ms into the batch, while long.mkv is still converting.
        QTimer::singleShot(300, [&] {
            QTest::mouseClick(window().ProgressWindow()->findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
        });
    });
    EXPECT_EQ(progressText(0), "Cancelled");
    EXPECT_EQ(progressText(1), "Cancelled");
    // A cancelled batch has no failures to summarise, so the summary either does not exist or is
    // hidden.
    EXPECT_TRUE(window().BatchSummary() == nullptr || !window().BatchSummary()->isVisible());
}

// Trim on a file that cannot be played, after a trim was moved and cancelled on
// another row: nothing of that row shows, and Ok keeps this row's own trim.
TEST_F(Recovery, TrimOnAnUnplayableFileShowsAndWritesNothingOfAnotherRow)
{
    Open();
    const QString broken = copyOf("clip.mkv", "broken.mkv");
    addThroughDialog({Fixture("long.mkv"), broken});
    TlvFilesRecord &item = *window().Files().row(1).Record;
    // Row 1 is given a 1 s start and 1 s length, in microseconds as its start text below shows,
    // before its file is overwritten.
    item.TrimStart = 1000000;
    item.TrimLength = 1000000;
    writeAll(broken, "no longer a video");

    TfrmTrim trim(&window());
    trim.SetRow(window().FileModel(), 0);
    trim.show();
    // Two clicks on row 0's range slider set a start mark, which is then thrown away with Cancel.
    QTest::mouseClick(trim.RangeSlider(), Qt::LeftButton, {}, QPoint(200, 10));
    QTest::mouseClick(trim.RangeSlider(), Qt::LeftButton, {}, QPoint(600, 10));
    ASSERT_EQ(trim.Marks().Start, 6);
    QTest::mouseClick(trim.findChild<QPushButton *>("btnCancel"), Qt::LeftButton);

    // The same editor instance is reused for row 1, so any leftover state from row 0 would show
    // here.
    trim.SetRow(window().FileModel(), 1);
    trim.show();
    auto *surface = trim.findChild<TVideoSurfaceWidget *>("imgPreview");
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->message().startsWith("Cannot play this file: ")) << surface->message().toStdString();
    EXPECT_TRUE(surface->picture().isNull()) << "no picture of the other row";
    // The marks are cleared rather than keeping row 0's 6.
    EXPECT_EQ(trim.Marks().Start, 0);
    EXPECT_EQ(trim.Marks().End, 0);
    EXPECT_EQ(trim.StartText(), "0:00:01.000") << "the row's own trim";
    EXPECT_FALSE(trim.RangeSlider()->isEnabled());
    // The row's column text is kept to show that Ok leaves it as it was.
    const QString column = window().Files().row(1).SubItems[1];
    QTest::mouseClick(trim.findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    EXPECT_EQ(item.TrimStart, 1000000);
    EXPECT_EQ(item.TrimLength, 1000000);
    EXPECT_EQ(window().Files().row(1).SubItems[1], column);
}

// The child of the next test: a window with three edited rows, killed while it runs.
TEST_F(Recovery, ChildEditsThreeRowsAndWaitsToBeKilled)
{
    // The shared folder is only set when the parent test launches this process; a normal run skips
    // the test.
    const QString shared = qEnvironmentVariable("VINTRA_RECOVERY_CONFIG");
    if (shared.isEmpty())
        GTEST_SKIP() << "started by AKilledWindowsListComesBackWithItsSettings";
    // The child uses the shared folder as its config home, so the list it saves lands where the
    // parent can see it.
    setEnv("XDG_CONFIG_HOME", shared);
    Open();
    QTest::qWait(50); // the window takes the saved list's lock after its first show
    addThroughDialog({Fixture("clip.mkv"), Fixture("clip.mp4"), Fixture("tone.wav")});
    TFileList &files = window().Files();
    TlvFilesRecord &first = *files.row(0).Record;
    first.CropTop = 8;
    first.CropRight = 16;
    first.Brightness = 300;
    first.Exposure = 2;
    // Marked done so that after the restore the row comes back unchecked as already converted.
    files.row(0).Outcome = {TRowState::Done, QString()};
    TlvFilesRecord &second = *files.row(1).Record;
    second.TrimStart = 1000000;
    second.TrimLength = 1000000;
    auto mark = std::make_unique<TWmRec>();
    mark->Text = "wm-text";
    mark->Font.Bold = true;
    mark->TextLeft = 12;
    mark->StartSec = 1;
    mark->EndSec = 2;
    files.row(2).Record->WaterMarks.push_back(std::move(mark));
    // A change through the list saves it all.
    window().FileModel().SetChecked(1, false);
    QElapsedTimer t;
    t.start();
    bool saved = false;
    while (!saved && t.elapsed() < 20000) {
        QFile file(platform::DataFolder() + "/vintralist.json");
        // The watermark text is the last edit made, so finding it in the file shows the save
        // included every edit.
        saved = file.open(QIODevice::ReadOnly) && file.readAll().contains("wm-text");
        if (!saved)
            QTest::qWait(20);
    }
    // The parent fails at once, with the reason, when the list was never saved.
    writeAll(shared + "/ready", saved ? "1" : "never saved");
    // Stays alive long enough for the parent to kill it.
    QTest::qWait(120000);
}

TEST_F(Recovery, AKilledWindowsListComesBackWithItsSettings)
{
    const QString shared = tempPath("config");
    launcher::Process child;
    // Starts this same test binary, running only the child test, with an offscreen display.
    ASSERT_TRUE(child.start(QCoreApplication::applicationFilePath(),
                            {"--gtest_filter=Recovery.ChildEditsThreeRowsAndWaitsToBeKilled"},
                            {{"VINTRA_RECOVERY_CONFIG", shared}, {"QT_QPA_PLATFORM", "offscreen"}}));
    QElapsedTimer t;
    t.start();
    // Waits for the ready file to have content, since an empty file may exist before it is
    // written.
    while (t.elapsed() < 60000 && QFileInfo(shared + "/ready").size() == 0) // written, not only made
        QThread::msleep(20);
    ASSERT_TRUE(QFileInfo::exists(shared + "/ready")) << "the child never got its rows";
    QFile ready(shared + "/ready");
    ASSERT_TRUE(ready.open(QIODevice::ReadOnly));
    ASSERT_EQ(ready.readAll(), "1") << "the child's list was never saved";
    ::kill(child.pid(), SIGKILL);
    ASSERT_TRUE(child.wait(20000).finished);

    // The next start asks, and Yes brings the rows back as they were.
    shell.answers = {MsgAnswer::Yes};
    Open();
    t.restart();
    // Polls up to 5 s for the restored rows to appear.
    while (t.elapsed() < 5000 && window().Files().count() == 0)
        QTest::qWait(20);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].caption, "Restore");
    EXPECT_EQ(shell.messages[0].text, RestoreQuestion(3));
    TFileList &files = window().Files();
    ASSERT_EQ(files.count(), 3);
    EXPECT_EQ(files.row(0).Caption, Fixture("clip.mkv"));
    // Row 0 was marked done in the child, so it comes back unchecked.
    EXPECT_FALSE(files.row(0).Checked) << "converted already";
    EXPECT_EQ(files.row(0).Record->CropTop, 8);
    EXPECT_EQ(files.row(0).Record->CropRight, 16);
    EXPECT_EQ(files.row(0).Record->Brightness, 300);
    EXPECT_EQ(files.row(0).Record->Exposure, 2);
    EXPECT_FALSE(files.row(1).Checked) << "unchecked by the user";
    EXPECT_EQ(files.row(1).Record->TrimStart, 1000000);
    EXPECT_EQ(files.row(1).Record->TrimLength, 1000000);
    EXPECT_TRUE(files.row(2).Checked);
    ASSERT_EQ(files.row(2).Record->WaterMarks.size(), 1u);
    const TWmRec &mark = *files.row(2).Record->WaterMarks[0];
    EXPECT_EQ(mark.Text, "wm-text");
    EXPECT_TRUE(mark.Font.Bold);
    EXPECT_EQ(mark.TextLeft, 12);
    EXPECT_EQ(mark.StartSec, 1);
    EXPECT_EQ(mark.EndSec, 2);
    EXPECT_EQ(window().FileModel().rowCount(), 3);

    // A clean exit removes the saved list: the next start begins empty, unasked.
    window().close();
    EXPECT_FALSE(QFileInfo::exists(SavedListPath()));
}

} // namespace
