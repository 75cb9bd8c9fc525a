/*
 * Drives the main window's preview panel through its buttons, keys, slider and settings, using the
 * shared main-window test environment with its scripted file dialogs and message boxes. Each test
 * opens the window, adds fixture files through the dialog, then checks the preview's state, the
 * five enabled flags and the labels against what the player reports. Play, pause, stop, end of
 * file, row stepping, seeking, volume, snapshots, unplayable files, the trim editor and keyboard
 * focus are covered in turn. Most waits poll with WaitFor because the player runs asynchronously
 * and reports its position later.
 */
#include "GuiTest.h"
#include "Media.h"
#include "core/GlobalUnit.h"
#include "editing/TimeText.h"
#include "gui/main/MainPreview.h"
#include "gui/widgets/FileListView.h"
#include "gui/widgets/SeekOnRelease.h"
#include "gui/widgets/TrackBar2.h"
#include "gui/widgets/VideoSurfaceWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

using media::Fixture;
using State = TMainPreview::State;

// Fixture holding the helpers shared by all preview tests; the window and its children come from
// MainWindowEnv.
class Preview : public MainWindowEnv
{
protected:
    // Which buttons are enabled: Play, Pause, Stop, snapshot, and the slider.
    std::string buttons()
    {
        // Builds one '1' or '0' per control in a fixed order, so "10000" means only Play is
        // enabled and "01111" means everything but Play is.
        std::string s;
        for (const char *name : {"imgbtnPlay", "imgbtnPause", "imgbtnStop", "imgbtnSnap"})
            s += child<QWidget>(name)->isEnabled() ? '1' : '0';
        // The slider is appended last, making the string always five characters long.
        s += child<QWidget>("trcPreview")->isEnabled() ? '1' : '0';
        return s;
    }
    // The preview object whose CurrentState, Playhead and seek flag the tests read directly.
    TMainPreview &preview() { return window().Preview(); }
    // The grey of the counter fixture's picture on the panel (frame n has luma 3n).
    int panelGrey() { return child<TVideoSurfaceWidget>("pan1")->picture().constScanLine(20)[3 * 30 + 1]; }
};

// Covers a full cycle: idle, playing, paused with the position held, resumed from the held point,
// then stopped with every display reset and the player released.
TEST_F(Preview, PlayPauseResumeStop)
{
    Open();
    // long.mkv comes first so that row 0, the file played, is long enough for the waits below;
    // clip.mkv only provides a second row to select.
    addThroughDialog({Fixture("long.mkv"), Fixture("clip.mkv")});
    EXPECT_EQ(buttons(), "10000");
    click("imgbtnPlay");
    EXPECT_EQ(preview().CurrentState(), State::Playing);
    EXPECT_EQ(buttons(), "01111");
    // The total-time label shows the 30 s length of long.mkv as soon as playback starts.
    EXPECT_TRUE(child<QLabel>("lblPTS")->text().startsWith("0:00:30."))
        << child<QLabel>("lblPTS")->text().toStdString();
    // Waits until playback has really advanced, so the elapsed-time label below cannot still read
    // zero.
    ASSERT_TRUE(WaitFor([&] { return window().Player().Position() > 400000; }));
    EXPECT_NE(child<QLabel>("lblTime")->text(), "0:00:00.000");

    click("imgbtnPause");
    EXPECT_EQ(preview().CurrentState(), State::Paused);
    EXPECT_EQ(buttons(), "10111");
    // Position is sampled once; after 300 ms paused it must have moved by less than 50000 of the
    // player's units.
    const int64_t held = window().Player().Position();
    QTest::qWait(300);
    EXPECT_LT(std::abs(window().Player().Position() - held), 50000);

    // Play resumes the paused file even with another row selected.
    window().FileView()->SelectRow(1);
    click("imgbtnPlay");
    EXPECT_EQ(preview().CurrentState(), State::Playing);
    // Progress past held + 200000 shows that playback continued from the paused point rather than
    // restarting the other row from zero.
    ASSERT_TRUE(WaitFor([&] { return window().Player().Position() > held + 200000; }));

    // Stop while paused resumes the player first, then closes it.
    click("imgbtnPause");
    // Stop is pressed while paused, which is the path where the player must be resumed before it
    // is closed.
    click("imgbtnStop");
    EXPECT_EQ(preview().CurrentState(), State::Idle);
    EXPECT_EQ(buttons(), "10000");
    EXPECT_EQ(child<QLabel>("lblTime")->text(), "0:00:00.000");
    EXPECT_EQ(child<QLabel>("lblPTS")->text(), "0:00:00.000");
    EXPECT_EQ(child<TTrackBar2>("trcPreview")->Position(), 0);
    EXPECT_TRUE(window().Player().IsPausedOrIdle());
    // No player session may outlive Stop.
    EXPECT_EQ(TFFPlayer::LiveSessions(), 0);
}

// Playing a short clip to its end must return the preview to idle while leaving the file loaded
// and paused at its start.
TEST_F(Preview, TheEndOfTheFileGoesBackToIdleAtItsStart)
{
    Open();
    addThroughDialog({Fixture("clip.mkv")});
    click("imgbtnPlay");
    // The loop only ends when the clip reaches its end, so failure here means the end was never
    // reported.
    ASSERT_TRUE(WaitFor([&] { return preview().CurrentState() == State::Idle; })) << "no end";
    EXPECT_EQ(buttons(), "10000");
    // Zero, as the end leaves it or as the report from the start puts it.
    EXPECT_TRUE(child<QLabel>("lblTime")->text().startsWith("0:00:00."))
        << child<QLabel>("lblTime")->text().toStdString();
    // The file stays open, paused at its start; Play opens it again.
    ASSERT_TRUE(WaitFor([&] { return window().Player().Position() < 100000; }));
    // Unlike Stop, reaching the end keeps exactly one session open.
    EXPECT_EQ(TFFPlayer::LiveSessions(), 1);
    click("imgbtnPlay");
    EXPECT_EQ(preview().CurrentState(), State::Playing);
    ASSERT_TRUE(WaitFor([&] { return window().Player().Position() > 300000; }));
}

// Next and Previous move the selection and start playing the newly selected row; the buttons'
// enabled states follow the row's place in the list.
TEST_F(Preview, NextAndPreviousWalkTheRows)
{
    Open();
    addThroughDialog({Fixture("clip.mkv"), Fixture("clip.mp4")});
    window().FileView()->SelectRow(0);
    // Simulates a click on the list so the Next and Previous buttons are recomputed for row 0.
    window().lvFIlesClick();
    EXPECT_FALSE(child<QWidget>("imgbtnPre")->isEnabled());
    EXPECT_TRUE(child<QWidget>("imgbtnNext")->isEnabled());
    click("imgbtnNext");
    EXPECT_EQ(window().FileView()->SelectedRow(), 1);
    EXPECT_EQ(preview().CurrentState(), State::Playing);
    EXPECT_EQ(window().Player().Probe().FileName(), Fixture("clip.mp4"));
    // On the last row, Next only updates the buttons.
    preview().imgbtnNextClick();
    EXPECT_EQ(window().FileView()->SelectedRow(), 1);
    EXPECT_FALSE(child<QWidget>("imgbtnNext")->isEnabled());
    EXPECT_TRUE(child<QWidget>("imgbtnPre")->isEnabled());
    click("imgbtnPre");
    EXPECT_EQ(window().FileView()->SelectedRow(), 0);
    EXPECT_EQ(window().Player().Probe().FileName(), Fixture("clip.mkv"));
}

// Play with no rows opens the add dialog; the intent to play survives a cancelled dialog and is
// honoured once a file is added.
TEST_F(Preview, PlayOnAnEmptyListAddsThenPlays)
{
    Open();
    // An empty answer makes the scripted dialog return no files.
    shell.fileAnswers.push_back({}); // the first dialog is cancelled
    click("imgbtnPlay");
    EXPECT_EQ(shell.fileRequests.size(), 1u);
    EXPECT_TRUE(window().PlayAfterAdd()) << "a cancelled dialog keeps the wish to play";
    EXPECT_EQ(preview().CurrentState(), State::Idle);
    shell.fileAnswers.push_back({Fixture("clip.mkv")});
    // untilAdded waits for the add triggered by the click to finish before the checks run.
    untilAdded([this] { click("imgbtnPlay"); });
    EXPECT_FALSE(window().PlayAfterAdd());
    EXPECT_EQ(preview().CurrentState(), State::Playing);
    EXPECT_EQ(window().FileView()->SelectedRow(), 0);
}

// A press on the slider moves it and raises the seek flag; the seek happens on the release even
// when the release lands on another widget, and only once.
TEST_F(Preview, APressOnTheSliderAndAReleaseElsewhereSeeksOnce)
{
    Open();
    addThroughDialog({Fixture("counter.mkv")});
    click("imgbtnPlay");
    click("imgbtnPause");
    auto *slider = child<TTrackBar2>("trcPreview");
    ASSERT_EQ(slider->Maximum(), 372);
    // x = 180 → truncate(180 / 361.5 × 372) = 185 → 185 / 372 × 3 s = 1.4919 s → frame 37.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(180, slider->height() / 2));
    EXPECT_EQ(slider->Position(), 185);
    // The flag is raised from the press itself, before any release.
    EXPECT_TRUE(preview().SeekDrag().Raised());
    // Releasing over the file list rather than the slider must still complete the drag.
    QTest::mouseRelease(window().FileView()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // The counter fixture's frame 37 has grey 111; a tolerance of 4 allows for picture conversion.
    ASSERT_TRUE(WaitFor([&] { return std::abs(panelGrey() - 3 * 37) <= 4; }))
        << "the picture shown has grey " << panelGrey();
    // The flag comes down on its own, without the window waiting for it.
    EXPECT_TRUE(preview().SeekDrag().Raised());
    ASSERT_TRUE(WaitFor([&] { return !preview().SeekDrag().Raised(); }, 1000));
    // A later release does not seek again.
    QTest::mouseRelease(window().FileView()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::qWait(200);
    EXPECT_LE(std::abs(panelGrey() - 3 * 37), 4);
}

// Out-of-range stored volume and mute values must be shown as defaults without being written back,
// and user changes must be written at once.
TEST_F(Preview, VolumeAndMuteAreKeptInTheSettingsFile)
{
    // -5 and 3 lie outside what the controls show, as the expected 64 and tag 0 below make clear.
    GlobalObject->Settings().writeInteger("settings", "volume", -5);
    GlobalObject->Settings().writeInteger("settings", "mute", 3);
    Open();
    auto *volume = child<TTrackBar2>("trcVolume");
    auto *mute = child<QToolButton>("imgbtnMute");
    EXPECT_EQ(volume->Position(), 64);
    EXPECT_EQ(mute->property("tag").toInt(), 0) << "the designed picture";
    EXPECT_EQ(GlobalObject->Settings().readInteger("settings", "volume", 0), -5) << "showing is no change";

    QTest::mousePress(volume, Qt::LeftButton, {}, QPoint(35, volume->height() / 2));
    EXPECT_EQ(volume->Position(), 80);
    // The settings file already holds 80 on the press, before the release.
    EXPECT_EQ(GlobalObject->Settings().readInteger("settings", "volume", 0), 80);
    QTest::mouseRelease(volume, Qt::LeftButton, {}, QPoint(35, volume->height() / 2));
    EXPECT_EQ(window().Player().AudioVolume(), 80);

    QTest::mouseClick(mute, Qt::LeftButton);
    EXPECT_EQ(mute->property("tag").toInt(), 1);
    EXPECT_TRUE(window().Player().Mute());
    EXPECT_EQ(GlobalObject->Settings().readInteger("settings", "mute", -1), 1);
    QTest::mouseClick(mute, Qt::LeftButton);
    EXPECT_FALSE(window().Player().Mute());
    EXPECT_EQ(GlobalObject->Settings().readInteger("settings", "mute", -1), 0);
}

// A file that vanishes after being added fails to play with a reason shown on the preview panel
// instead of a message box.
TEST_F(Preview, AFileThatCannotPlaySaysWhyInThePanel)
{
    Open();
    const QString doomed = tempPath("doomed.mkv");
    // The copy exists while it is added, so the add succeeds; removing it afterwards makes only
    // Play fail.
    QFile::copy(Fixture("clip.mkv"), doomed);
    addThroughDialog({doomed});
    QFile::remove(doomed);
    click("imgbtnPlay");
    EXPECT_EQ(preview().CurrentState(), State::Idle);
    EXPECT_EQ(buttons(), "10000");
    EXPECT_EQ(child<TVideoSurfaceWidget>("pan1")->message(), "Cannot play this file: the file is no longer there.");
    EXPECT_TRUE(shell.messages.empty()) << "no box";
}

// One snapshot writes four images, full and small sizes in BMP and JPEG, into the stored snapshot
// folder and opens that folder once.
TEST_F(Preview, SnapshotsOfThePreview)
{
    Open();
    addThroughDialog({Fixture("clip.mkv")});
    click("imgbtnPlay");
    ASSERT_TRUE(WaitFor([&] { return window().Player().Position() > 200000; }));
    click("imgbtnSnap");
    const QString dir = tempPath("snap");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name),
              (QStringList{"Snapshot_full.bmp", "Snapshot_full.jpg", "Snapshot_small.bmp", "Snapshot_small.jpg"}));
    EXPECT_EQ(QImage(dir + "/Snapshot_full.bmp").size(), QSize(320, 240));
    EXPECT_EQ(QImage(dir + "/Snapshot_small.bmp").size(), QSize(385, 278));
    EXPECT_EQ(shell.openedFolders, (std::vector<QString>{dir}));
}

// With no snapshot folder in the settings, snapshots go into the default folder under home, which
// is opened afterwards.
TEST_F(Preview, WithoutAStoredFolderTheSnapshotGoesToTheDefaultFolderAndThatOpens)
{
    // A settings file as shipped names no snapshot folder; the default one may exist
    // already (a command-line batch makes it).
    QFile ini(GlobalObject->Settings().path());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(ini.readAll());
    ini.close();
    // The multiline option makes ^ match at each line start, so only the SnapOutPutDir line is
    // removed and the rest of the file is kept.
    text.remove(QRegularExpression(QStringLiteral("^SnapOutPutDir=.*\n"), QRegularExpression::MultilineOption));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(text.toUtf8());
    ini.close();
    const QString dir = home() + "/videoconverter";
    // Created beforehand, so the snapshot code has to cope with a default folder that already
    // exists.
    QDir().mkpath(dir);

    Open();
    addThroughDialog({Fixture("clip.mkv")});
    click("imgbtnPlay");
    ASSERT_TRUE(WaitFor([&] { return window().Player().Position() > 200000; }));
    click("imgbtnSnap");
    // Counts only files named Snapshot_*, so other contents of the folder do not matter.
    EXPECT_EQ(QDir(dir).entryList({"Snapshot_*"}, QDir::Files).size(), 4);
    EXPECT_EQ(shell.openedFolders, (std::vector<QString>{dir}));
}

// Ctrl+O opens the add dialog from the main window, and Return on the focused list plays the
// selected row.
TEST_F(Preview, CtrlOAddsAndEnterPlaysTheSelectedRow)
{
    Open();
    window().activateWindow();
    // The shortcut only reaches the window once it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    shell.fileAnswers.push_back({Fixture("clip.mkv"), Fixture("counter.mkv")});
    untilAdded([this] { QTest::keyClick(&window(), Qt::Key_O, Qt::ControlModifier); });
    ASSERT_EQ(window().Files().count(), 2);

    TFileListView *list = window().FileView();
    list->setFocus();
    list->SelectRow(1);
    // Return plays row 1, counter.mkv, not the first row.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(preview().CurrentState(), State::Playing);
    EXPECT_EQ(window().Player().Probe().FileName(), Fixture("counter.mkv"));
}

// Opening the trim editor while playing must stop the preview and drop its picture before the
// editor appears.
TEST_F(Preview, TheTrimEditorStopsThePreviewFirst)
{
    Open();
    addThroughDialog({Fixture("long.mkv")});
    click("imgbtnPlay");
    // By the time the editor shows, the preview has stopped and let go of its file.
    bool stoppedFirst = false;
    // Runs when the modal editor shows, recording the preview's state at that moment, then closes
    // the editor so OpenTrimEditor returns.
    onModal([&](QWidget *editor) {
        stoppedFirst = preview().CurrentState() == State::Idle && window().Player().CurrentPicture().isNull();
        editor->close();
    });
    window().OpenTrimEditor();
    EXPECT_TRUE(stoppedFirst);
    EXPECT_EQ(preview().CurrentState(), State::Idle);
}

} // namespace

namespace {

// Keyboard focus decides who gets Space: the list toggles its row's check box, while the picture
// plays and pauses. The picture also steps frame by frame through a variable-frame-rate file's own
// timestamps.
TEST_F(Preview, TheFocusedPictureTakesThePlaybackKeysWhileTheListKeepsSpace)
{
    const QString source = Fixture("vfrcount.mkv");
    Open();
    addThroughDialog({source});
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    auto *pan1 = child<TVideoSurfaceWidget>("pan1");
    auto *time = child<QLabel>("lblTime");
    TFileListView *list = window().FileView();
    EXPECT_EQ(child<QToolButton>("imgbtnPlay")->toolTip(), "Play (Space)");
    EXPECT_EQ(child<QToolButton>("imgbtnPause")->toolTip(), "Pause (Space)");

    // With the list focused, Space ticks the row and leaves the preview alone.
    list->setFocus();
    // The row starts checked, so the first Space clears it and the second sets it again.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_FALSE(window().Files().row(0).Checked);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(window().Files().row(0).Checked);
    EXPECT_EQ(preview().CurrentState(), State::Idle);
    // Full stop on the list must not step the preview either.
    QTest::keyClick(list, Qt::Key_Period);
    EXPECT_EQ(preview().CurrentState(), State::Idle);

    // A click on the picture gives it the keys: Space plays the selected row and pauses it,
    // and the row's box stays as it was.
    QTest::mouseClick(pan1, Qt::LeftButton);
    ASSERT_TRUE(pan1->hasFocus());
    QTest::keyClick(pan1, Qt::Key_Space);
    EXPECT_EQ(preview().CurrentState(), State::Playing);
    EXPECT_TRUE(window().Files().row(0).Checked);
    // Stepping needs the file's picture times, which are found in the background; this waits up to
    // 10 s for them.
    QTRY_VERIFY_WITH_TIMEOUT(preview().PicturesKnown(), 10000);
    ASSERT_TRUE(WaitFor([&] { return window().Player().Position() > 500000; }));
    QTest::keyClick(pan1, Qt::Key_Space);
    EXPECT_EQ(preview().CurrentState(), State::Paused);
    EXPECT_TRUE(window().Files().row(0).Checked);

    // Steps go from picture to picture by the file's own (uneven) times, as ffprobe lists
    // them, and show the picture of that time.
    std::vector<int64_t> times;
    // Packet times are in seconds and are scaled to microseconds so they can be compared with
    // Playhead.
    for (const media::Packet &packet : media::Packets(source, "video"))
        times.push_back(std::llround(packet.pts * 1e6));
    // Packets arrive in decode order, which can differ from display order, so the times are sorted
    // before use.
    std::sort(times.begin(), times.end());
    ASSERT_EQ(preview().Pictures().Times, times);
    const auto shownIndex = [&] {
        // Index of the last picture time not after the playhead: for times {0, 40000, 100000} and
        // playhead 50000, upper_bound points at index 2, so the result is 1.
        return int(std::upper_bound(times.begin(), times.end(), preview().Playhead()) - times.begin()) - 1;
    };
    const auto expectShown = [&](int index, const char *what) {
        EXPECT_EQ(preview().Playhead(), times[size_t(index)]) << what;
        // The label is checked both before and after the picture wait, so a later report from the
        // player cannot overwrite the stepped time.
        EXPECT_EQ(time->text(), TimeText(times[size_t(index)])) << what;
        // The picture on the panel is that picture (its grey level), also after the
        // player's own reports have come in.
        const int grey = media::Frame(source, index).at(32, 24)[1];
        EXPECT_TRUE(WaitFor([&] { return std::abs(panelGrey() - grey) <= 3; })) << what << ": " << panelGrey();
        EXPECT_EQ(time->text(), TimeText(times[size_t(index)])) << what;
    };
    // Paused, the time, the playhead and the picture on the panel name one picture.
    const int from = shownIndex();
    expectShown(from, "paused");
    // At least one picture before and three after are needed for the four steps below.
    ASSERT_GE(from, 1);
    ASSERT_LT(from + 3, int(times.size()));
    // Full stop and Right each step one picture forward; comma and Left each step one back, ending
    // where it began.
    QTest::keyClick(pan1, Qt::Key_Period);
    expectShown(from + 1, "full stop");
    QTest::keyClick(pan1, Qt::Key_Right);
    expectShown(from + 2, "Right while paused");
    QTest::keyClick(pan1, Qt::Key_Comma);
    expectShown(from + 1, "comma");
    QTest::keyClick(pan1, Qt::Key_Left);
    expectShown(from, "Left while paused");
    EXPECT_EQ(preview().CurrentState(), State::Paused);

    // Playing, the arrows leave it alone; full stop pauses first, then steps.
    QTest::keyClick(pan1, Qt::Key_Space);
    ASSERT_EQ(preview().CurrentState(), State::Playing);
    // While playing, Right is ignored and playback continues.
    QTest::keyClick(pan1, Qt::Key_Right);
    EXPECT_EQ(preview().CurrentState(), State::Playing);
    // Full stop pauses first and then steps, so the playhead must land exactly on one picture
    // time.
    QTest::keyClick(pan1, Qt::Key_Period);
    EXPECT_EQ(preview().CurrentState(), State::Paused);
    const int stepped = shownIndex();
    EXPECT_EQ(preview().Playhead(), times[size_t(stepped)]);
    EXPECT_EQ(time->text(), TimeText(preview().Playhead()));

    // The slider hands the keys to the picture as well.
    list->setFocus();
    // A click on the slider while the list has focus moves the focus to the picture, so the next
    // Space plays rather than ticking the row.
    QTest::mouseClick(child<TTrackBar2>("trcPreview"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(pan1->hasFocus());
    QTest::keyClick(pan1, Qt::Key_Space);
    EXPECT_EQ(preview().CurrentState(), State::Playing);
    EXPECT_TRUE(window().Files().row(0).Checked);
}

} // namespace
