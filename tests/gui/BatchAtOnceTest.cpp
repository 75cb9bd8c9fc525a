#include "GuiTest.h"
#include "Media.h"
#include "core/GlobalUnit.h"
#include "core/SettingsKeys.h"
#include "gui/main/WinProgress.h"
#include "gui/widgets/FileListModel.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <set>
#include <vector>

namespace {

using media::Fixture;

class BatchAtOnce : public MainWindowEnv
{
protected:
    void setFilesAtOnce(int n)
    {
        GlobalObject->Settings().writeInteger(SettingsKeys::SettingsSection, SettingsKeys::FilesAtOnce, n);
    }
    TfrmProgress &progress() { return *window().ProgressWindow(); }

    // What the window showed while the batch ran, sampled every 20 ms.
    struct Seen
    {
        size_t mostRunning = 0;
        // Rows whose Progress column showed a percentage below 100 while another row did too.
        std::set<int> rowsRunningTogether;
        int mostDone = 0;
        bool batchBarMoved = false;
    };
    void watch(QTimer &poll, Seen &seen, int rows)
    {
        QObject::connect(&poll, &QTimer::timeout, [this, &seen, rows] {
            seen.mostRunning = std::max(seen.mostRunning, size_t(progress().RunningFiles().size()));
            std::vector<int> running;
            for (int row = 0; row < rows; ++row) {
                const QString text = progressText(row);
                if (text.endsWith('%') && text != "100%")
                    running.push_back(row);
            }
            if (running.size() >= 2)
                seen.rowsRunningTogether.insert(running.begin(), running.end());
            const int percent = progress().BatchPercent();
            seen.batchBarMoved = seen.batchBarMoved || (percent > 0 && percent < 100);
        });
        poll.start(20);
    }
};

// The batch runs several files at once: every output right (two rows with the same
// destination name get two names), each running row shows its own percentage, the
// progress window lists the running files, a file that fails does not stop the others,
// and the folder opens once, after the last file.
TEST_F(BatchAtOnce, SeveralFilesConvertTogetherAndEachRowReportsItsOwnProgress)
{
    Open();
    // Automatic runs one at a time on a machine of one core; the explicit 3 runs anywhere.
    const std::vector<int> settings = QThread::idealThreadCount() >= 2 ? std::vector{0, 3} : std::vector{3};
    for (const int setting : settings) {
        SCOPED_TRACE(setting == 0 ? "Automatic" : "3 at once");
        window().ClearList();
        shell.openedFolders.clear();
        QDir(outDir()).removeRecursively();
        QDir().mkpath(outDir());
        setFilesAtOnce(setting);
        const QString doomed = copyOf("clip.mp4", QStringLiteral("s%1/doomed.mp4").arg(setting));
        const QString twin = copyOf("long.mkv", QStringLiteral("s%1/twin/long.mkv").arg(setting));
        addThroughDialog({Fixture("long.mkv"), twin, doomed, Fixture("grain.webm"), Fixture("tone.wav")});
        Seen seen;
        QTimer poll;
        startBatch([&] {
            QFile(doomed).resize(0); // goes bad after the batch was planned
            watch(poll, seen, 5);
        });
        poll.stop();
        for (const int row : {0, 1, 3, 4})
            EXPECT_EQ(progressText(row), "100%") << row;
        EXPECT_EQ(progressText(2), "Error");
        EXPECT_EQ(outputFiles(),
                  (QStringList{"grain_(new).mp4", "long_(new).mp4", "long_(new_1).mp4", "tone_(new).mp4"}));
        for (const char *name : {"long_(new).mp4", "long_(new_1).mp4"})
            EXPECT_NEAR(media::DurationOf(media::Probe(outDir() + "/" + name)), 30.0, 0.2) << name;
        EXPECT_GE(seen.mostRunning, 2u) << "several files were listed as running at once";
        EXPECT_GE(seen.rowsRunningTogether.size(), 2u) << "rows showed their own percentages side by side";
        EXPECT_TRUE(seen.batchBarMoved);
        EXPECT_EQ(progress().BatchText(), "Files done: 5 of 5");
        EXPECT_EQ(progress().BatchPercent(), 100);
        EXPECT_EQ(shell.openedFolders, (std::vector<QString>{outDir()})) << "the folder opens once, at the end";
        EXPECT_TRUE(shell.messages.empty());
        EXPECT_EQ(window().Engine().TaskCount(), 0);
    }
}

// Pause holds every running file, Resume lets all go on, and Cancel stops them all and
// leaves no file, whole or partial.
TEST_F(BatchAtOnce, PauseResumeAndCancelActOnEveryRunningFile)
{
    Open();
    setFilesAtOnce(3);
    addThroughDialog({Fixture("long.mkv"), copyOf("long.mkv", "b/long.mkv"), copyOf("long.mkv", "c/long.mkv")});
    QTimer poll;
    int step = 0;
    QString pausedRows;
    startBatch([&] {
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *pause = progress().findChild<QPushButton *>("btnPause");
            auto *resume = progress().findChild<QPushButton *>("btnResume");
            if (step == 0 && progress().RunningFiles().size() == 3) {
                QTest::mouseClick(pause, Qt::LeftButton);
                step = 1;
            } else if (step >= 1 && step < 60) { // paused for 60 ticks: no row moves on
                // A report a task sent just before it stopped may still be on its way:
                // the rows are read once that has long arrived.
                if (step == 25)
                    pausedRows = progressText(0) + progressText(1) + progressText(2);
                EXPECT_TRUE(window().Engine().Paused());
                EXPECT_FALSE(pause->isEnabled());
                ++step;
            } else if (step == 60) {
                EXPECT_EQ(progressText(0) + progressText(1) + progressText(2), pausedRows);
                QTest::mouseClick(resume, Qt::LeftButton);
                EXPECT_FALSE(window().Engine().Paused());
                pausedRows = progressText(0) + progressText(1) + progressText(2);
                step = 61;
            } else if (step >= 61 && progressText(0) + progressText(1) + progressText(2) != pausedRows) {
                poll.stop(); // moving again: cancel all
                QTest::mouseClick(progress().findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
            }
        });
        poll.start(20);
    });
    poll.stop();
    EXPECT_GE(step, 61);
    EXPECT_TRUE(progress().Cancelled());
    EXPECT_EQ(outputFiles(), QStringList()) << "nothing half-written is left";
    for (int row = 0; row < 3; ++row)
        EXPECT_NE(progressText(row), "100%") << row;
    EXPECT_TRUE(shell.openedFolders.empty());
    EXPECT_FALSE(window().Engine().Working());
}

// The user picks which running file the window shows; its picture and facts follow.
TEST_F(BatchAtOnce, TheShownFileCanBeSwitched)
{
    Open();
    setFilesAtOnce(2);
    addThroughDialog({Fixture("long.mkv"), copyOf("grain.webm", "g/grain.webm")});
    QTimer poll;
    std::vector<int> shown;
    startBatch([&] {
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *list = progress().findChild<QTreeWidget *>("lvRunning");
            if (list->topLevelItemCount() < 2 || window().PreviewBitmap().isNull())
                return;
            shown.push_back(progress().ShownTask());
            // The rows are in the order the files first reported, not in task order.
            QTreeWidgetItem *other = list->topLevelItem(0);
            if (other->data(0, Qt::UserRole).toInt() == progress().ShownTask())
                other = list->topLevelItem(1);
            list->doItemsLayout(); // where the rows are, before the view's delayed layout has run
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(other).center());
            shown.push_back(progress().ShownTask());
            EXPECT_TRUE(window().PreviewBitmap().isNull()) << "the other file's picture is dropped";
            poll.stop();
            progress().close();
        });
        poll.start(20);
    });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0], shown[1]);
}

} // namespace
