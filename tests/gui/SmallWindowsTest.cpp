/*
 * Checks the program's small windows: the about box, the cover picture and the splash timer, the
 * progress window, the shutdown countdown and the file dialog filters. Most tests build the window
 * on the stack and call its timer slots directly instead of waiting for timers; only the shutdown
 * box runs its own event loop. Link clicks go to a recording shell, and the progress window reads
 * the test's own bitmap, so its picture changes follow the test's edits.
 */
#include "RecordingShell.h"
#include "TestEnv.h"
#include "core/GlobalUnit.h"
#include "engine/TFFmpegVCL.h"
#include "gui/dialogs/WinAbout.h"
#include "gui/dialogs/WinCover.h"
#include "gui/main/WinProgress.h"
#include "gui/widgets/ShutDownBox.h"
#include "gui/widgets/WidgetShell.h"
#include "jobs/FileList.h"
#include "platform/Jpeg.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

TEST_F(GlobalEnv, AboutShowsTheProductTheYearsAndTheSite)
{
    // The shell records opened links instead of opening them, so the click can be checked.
    RecordingShell shell;
    GlobalObject->SetWebsiteUrl("http://www.example.com/video/");
    TfrmAbout about;
    about.show();
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.size(), QSize(340, 187));
    EXPECT_EQ(about.findChild<QLabel *>("lblAppNameVer")->text(), "Vintra ver 1.30 ");
    EXPECT_EQ(about.findChild<QLabel *>("lbl1")->text(),
              QString("2007-%1 www.example.com").arg(QDateTime::currentDateTimeUtc().date().year()));
    EXPECT_EQ(about.findChild<QLabel *>("lbl2")->text(), "All Rights Reserved");
    auto *link = about.findChild<TLinkLabel *>("lblWebsite");
    ASSERT_NE(link, nullptr);
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(shell.openedUrls, (std::vector<QString>{"http://www.example.com/video/"}));
    QTest::mouseClick(about.findChild<QPushButton *>("btn1"), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

class Splash : public TestEnv
{};

TEST_F(Splash, ThePictureBesideTheProgramWinsWhenItCanBeRead)
{
    // A folder with no picture under it yields the built-in 480x300 picture.
    const QImage builtIn = LoadCoverPicture(tempPath("nothing-here"));
    ASSERT_FALSE(builtIn.isNull());
    EXPECT_EQ(builtIn.size(), QSize(480, 300));

    QImage own(64, 40, QImage::Format_RGB888);
    own.fill(QColor(200, 30, 30));
    QDir().mkpath(tempPath("prog/skin"));
    ASSERT_TRUE(own.save(tempPath("prog/skin/vintracover.jpg"), "JPEG", 95));
    const QImage loaded = LoadCoverPicture(tempPath("prog"));
    EXPECT_EQ(loaded.size(), QSize(64, 40));
    // The tolerance allows for JPEG's lossy compression of the red fill.
    EXPECT_NEAR(QColor(loaded.pixel(30, 20)).red(), 200, 6);

    // A damaged file leaves the built-in picture.
    writeAll(tempPath("prog/skin/vintracover.jpg"), QByteArray("\xFF\xD8\xFF\xE0 broken", 11));
    EXPECT_EQ(LoadCoverPicture(tempPath("prog")).size(), QSize(480, 300));
    // Bytes that are not a JPEG, and empty input, both give a null image.
    EXPECT_TRUE(platform::ReadJpeg(QByteArray(3000, 'x')).isNull());
    EXPECT_TRUE(platform::ReadJpeg(QByteArray()).isNull());
}

TEST(SplashTimer, TheSplashGoesAtTheFirstTickAfterTheMainWindowShows)
{
    QWidget main;
    TfrmCover cover(&main);
    cover.show();
    EXPECT_EQ(cover.size(), QSize(480, 300));
    // The timer slot is called by hand; the cover stays up until its parent main window is
    // visible.
    cover.tmr1Timer();
    EXPECT_TRUE(cover.isVisible()) << "the main window is not there yet";
    main.show();
    cover.tmr1Timer();
    EXPECT_FALSE(cover.isVisible());
}

TEST(ProgressWindow, ShowsTheRunningTaskAndPausesTheEngine)
{
    TFFmpegVCL engine;                             // no tasks: showing starts an empty run
    QImage bitmap(90, 160, QImage::Format_BGR888); // tall: margins left and right
    bitmap.fill(QColor(255, 0, 0));
    TfrmProgress progress(engine, bitmap);
    // Durations are in microseconds, so 5000000 reads "5 Second"; sizes are in bytes, so 250000
    // reads "250 kb".
    progress.BeginBatch({10000000});
    progress.show();
    EXPECT_EQ(progress.size(), QSize(420, 600));
    EXPECT_EQ(progress.windowTitle(), "Progress");

    TProgressInfo info;
    info.TaskIndex = 0;
    info.CurrentDuration = 5000000;
    info.TotalDuration = 10000000;
    info.CurrentSize = 250000;
    const QString caption = "/videos/" + QString(60, QLatin1Char('x')) + ".mkv";
    progress.ShowTaskProgress(info, ProgressTextsFor(info, 1, caption));
    EXPECT_EQ(progress.findChild<QLabel *>("lblTime")->text(), "5 Second");
    EXPECT_EQ(progress.findChild<QLabel *>("lblLength")->text(), "10 Second");
    EXPECT_EQ(progress.findChild<QLabel *>("lblSize")->text(), "250 kb");
    EXPECT_EQ(progress.findChild<QLabel *>("lblProgress")->text(), "[1/1]");
    auto *output = progress.findChild<QLabel *>("lblOutput");
    EXPECT_TRUE(output->text().endsWith(".mkv")) << "the extension stays in sight";
    // The 60-character caption is shortened, yet its end stays visible and it fits the label's
    // width.
    EXPECT_LE(output->fontMetrics().horizontalAdvance(output->text()), output->width());
    EXPECT_EQ(output->toolTip(), ShortTaskCaption(caption));

    // The picture box shows the conversion's picture fitted in the box on its colour.
    progress.Timer1Timer();
    const QImage box = progress.PreviewImage();
    // The 90x160 bitmap is scaled to the box height of 210, about 118 pixels wide and centred on x
    // = 186, so x = 2 lies in the margin.
    EXPECT_EQ(box.size(), QSize(372, 210));
    EXPECT_EQ(QColor(box.pixel(186, 105)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(box.pixel(2, 105)), QColor(166, 202, 240)) << "15780518 around the fitted picture";
    // A new picture from the engine is drawn at the next tick; the same one is not drawn
    // again (a stroke across the box stays until a new picture comes).
    progress.Timer1Timer();
    EXPECT_EQ(QColor(progress.PreviewImage().pixel(186, 105)), QColor(255, 0, 0));
    // The window reads this same bitmap object, so reassigning or refilling it is what the next
    // tick draws.
    bitmap = QImage(160, 90, QImage::Format_BGR888);
    bitmap.fill(QColor(0, 128, 0));
    progress.Timer1Timer();
    EXPECT_EQ(QColor(progress.PreviewImage().pixel(186, 105)), QColor(0, 128, 0));
    bitmap.fill(QColor(0, 0, 255)); // the same picture changed in place is a new one too
    progress.Timer1Timer();
    EXPECT_EQ(QColor(progress.PreviewImage().pixel(186, 105)), QColor(0, 0, 255));

    auto *pause = progress.findChild<QPushButton *>("btnPause");
    auto *resume = progress.findChild<QPushButton *>("btnResume");
    // Pause and Resume toggle the engine, and each button is enabled only while the other state
    // holds.
    QTest::mouseClick(pause, Qt::LeftButton);
    EXPECT_TRUE(engine.Paused());
    EXPECT_FALSE(pause->isEnabled());
    EXPECT_TRUE(resume->isEnabled());
    QTest::mouseClick(resume, Qt::LeftButton);
    EXPECT_FALSE(engine.Paused());
    EXPECT_TRUE(pause->isEnabled());
    progress.close();
}

TEST(ShutDownBox, CountsDownToZeroUnlessCancelled)
{
    EXPECT_EQ(ShutDownCountdownText(30), "The computer will shut down in 30 seconds.");
    EXPECT_EQ(ShutDownCountdownText(1), "The computer will shut down in 1 second.");
    TShutDownBox box(1);
    // A countdown of one second accepts by itself once exec's loop reaches zero.
    EXPECT_EQ(box.exec(), QDialog::Accepted);

    TShutDownBox cancelled(30);
    // The single shot is queued before exec, so it fires inside the dialog's loop and rejects it.
    QTimer::singleShot(50, &cancelled, &QDialog::reject);
    EXPECT_EQ(cancelled.exec(), QDialog::Rejected);
}

TEST(WidgetShell, TheDialogFiltersOfferBothLetterCases)
{
    // Each pattern is listed in lower and upper case, except "*.*", which stays single.
    const QStringList filters = DialogNameFilters(AddFilesFilter());
    ASSERT_EQ(filters.size(), 42);
    EXPECT_TRUE(filters[0].startsWith("All Supported Video Formats (*.avi *.AVI *.avm *.AVM "));
    EXPECT_EQ(filters[4], "MPEG files [*.mpg,*.mpeg] (*.mpg *.MPG *.mpeg *.MPEG)");
    EXPECT_EQ(filters.last(), "All files [*.*] (*.*)");
}

} // namespace
