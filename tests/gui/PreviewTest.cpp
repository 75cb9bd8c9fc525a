#include "GuiTest.h"
#include "Media.h"
#include "core/GlobalUnit.h"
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

namespace {

using media::Fixture;
using State = TMainPreview::State;

class Preview : public MainWindowEnv
{
protected:
    // Which buttons are enabled: Play, Pause, Stop, snapshot, and the slider.
    std::string buttons()
    {
        std::string s;
        for (const char *name : {"imgbtnPlay", "imgbtnPause", "imgbtnStop", "imgbtnSnap"})
            s += child<QWidget>(name)->isEnabled() ? '1' : '0';
        s += child<QWidget>("trcPreview")->isEnabled() ? '1' : '0';
        return s;
    }
    TMainPreview &preview() { return window().Preview(); }
    // The grey of the counter fixture's picture on the panel (frame n has luma 3n).
    int panelGrey() { return child<TVideoSurfaceWidget>("pan1")->picture().constScanLine(20)[3 * 30 + 1]; }
};

TEST_F(Preview, PlayPauseResumeStop)
{
    Open();
    addThroughDialog({Fixture("long.mkv"), Fixture("clip.mkv")});
    EXPECT_EQ(buttons(), "10000");
    click("imgbtnPlay");
    EXPECT_EQ(preview().CurrentState(), State::Playing);
    EXPECT_EQ(buttons(), "01111");
    EXPECT_TRUE(child<QLabel>("lblPTS")->text().startsWith("0:00:30."))
        << child<QLabel>("lblPTS")->text().toStdString();
    ASSERT_TRUE(WaitFor([&] { return window().Player().Position() > 400000; }));
    EXPECT_NE(child<QLabel>("lblTime")->text(), "0:00:00.000");

    click("imgbtnPause");
    EXPECT_EQ(preview().CurrentState(), State::Paused);
    EXPECT_EQ(buttons(), "10111");
    const int64_t held = window().Player().Position();
    QTest::qWait(300);
    EXPECT_LT(std::abs(window().Player().Position() - held), 50000);

    // Play resumes the paused file even with another row selected.
    window().FileView()->SelectRow(1);
    click("imgbtnPlay");
    EXPECT_EQ(preview().CurrentState(), State::Playing);
    ASSERT_TRUE(WaitFor([&] { return window().Player().Position() > held + 200000; }));

    // Stop while paused resumes the player first, then closes it.
    click("imgbtnPause");
    click("imgbtnStop");
    EXPECT_EQ(preview().CurrentState(), State::Idle);
    EXPECT_EQ(buttons(), "10000");
    EXPECT_EQ(child<QLabel>("lblTime")->text(), "0:00:00.000");
    EXPECT_EQ(child<QLabel>("lblPTS")->text(), "0:00:00.000");
    EXPECT_EQ(child<TTrackBar2>("trcPreview")->Position(), 0);
    EXPECT_TRUE(window().Player().IsPausedOrIdle());
    EXPECT_EQ(TFFPlayer::LiveSessions(), 0);
}

TEST_F(Preview, TheEndOfTheFileGoesBackToIdleAtItsStart)
{
    Open();
    addThroughDialog({Fixture("clip.mkv")});
    click("imgbtnPlay");
    ASSERT_TRUE(WaitFor([&] { return preview().CurrentState() == State::Idle; })) << "no end";
    EXPECT_EQ(buttons(), "10000");
    // Zero, as the end leaves it or as the report from the start puts it.
    EXPECT_TRUE(child<QLabel>("lblTime")->text().startsWith("0:00:00."))
        << child<QLabel>("lblTime")->text().toStdString();
    // The file stays open, paused at its start; Play opens it again.
    ASSERT_TRUE(WaitFor([&] { return window().Player().Position() < 100000; }));
    EXPECT_EQ(TFFPlayer::LiveSessions(), 1);
    click("imgbtnPlay");
    EXPECT_EQ(preview().CurrentState(), State::Playing);
    ASSERT_TRUE(WaitFor([&] { return window().Player().Position() > 300000; }));
}

TEST_F(Preview, NextAndPreviousWalkTheRows)
{
    Open();
    addThroughDialog({Fixture("clip.mkv"), Fixture("clip.mp4")});
    window().FileView()->SelectRow(0);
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

TEST_F(Preview, PlayOnAnEmptyListAddsThenPlays)
{
    Open();
    shell.fileAnswers.push_back({}); // the first dialog is cancelled
    click("imgbtnPlay");
    EXPECT_EQ(shell.fileRequests.size(), 1u);
    EXPECT_TRUE(window().PlayAfterAdd()) << "a cancelled dialog keeps the wish to play";
    EXPECT_EQ(preview().CurrentState(), State::Idle);
    shell.fileAnswers.push_back({Fixture("clip.mkv")});
    click("imgbtnPlay");
    EXPECT_FALSE(window().PlayAfterAdd());
    EXPECT_EQ(preview().CurrentState(), State::Playing);
    EXPECT_EQ(window().FileView()->SelectedRow(), 0);
}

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
    EXPECT_TRUE(preview().SeekDrag().Raised());
    QTest::mouseRelease(window().FileView()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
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

TEST_F(Preview, VolumeAndMuteAreKeptInTheSettingsFile)
{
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

TEST_F(Preview, AFileThatCannotPlaySaysWhyInThePanel)
{
    Open();
    const QString doomed = tempPath("doomed.mkv");
    QFile::copy(Fixture("clip.mkv"), doomed);
    addThroughDialog({doomed});
    QFile::remove(doomed);
    click("imgbtnPlay");
    EXPECT_EQ(preview().CurrentState(), State::Idle);
    EXPECT_EQ(buttons(), "10000");
    EXPECT_EQ(child<TVideoSurfaceWidget>("pan1")->message(), "Cannot play this file: the file is no longer there.");
    EXPECT_TRUE(shell.messages.empty()) << "no box";
}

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

TEST_F(Preview, WithoutAStoredFolderTheSnapshotGoesToTheDefaultFolderAndThatOpens)
{
    // A settings file as shipped names no snapshot folder; the default one may exist
    // already (a command-line batch makes it).
    QFile ini(GlobalObject->Settings().path());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(ini.readAll());
    ini.close();
    text.remove(QRegularExpression(QStringLiteral("^SnapOutPutDir=.*\n"), QRegularExpression::MultilineOption));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(text.toUtf8());
    ini.close();
    const QString dir = home() + "/videoconverter";
    QDir().mkpath(dir);

    Open();
    addThroughDialog({Fixture("clip.mkv")});
    click("imgbtnPlay");
    ASSERT_TRUE(WaitFor([&] { return window().Player().Position() > 200000; }));
    click("imgbtnSnap");
    EXPECT_EQ(QDir(dir).entryList({"Snapshot_*"}, QDir::Files).size(), 4);
    EXPECT_EQ(shell.openedFolders, (std::vector<QString>{dir}));
}

TEST_F(Preview, CtrlOAddsAndEnterPlaysTheSelectedRow)
{
    Open();
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    shell.fileAnswers.push_back({Fixture("clip.mkv"), Fixture("counter.mkv")});
    QTest::keyClick(&window(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(window().Files().count(), 2);

    TFileListView *list = window().FileView();
    list->setFocus();
    list->SelectRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(preview().CurrentState(), State::Playing);
    EXPECT_EQ(window().Player().Probe().FileName(), Fixture("counter.mkv"));
}

TEST_F(Preview, TheTrimEditorStopsThePreviewFirst)
{
    Open();
    addThroughDialog({Fixture("long.mkv")});
    click("imgbtnPlay");
    // By the time the editor shows, the preview has stopped and let go of its file.
    bool stoppedFirst = false;
    onModal([&](QWidget *editor) {
        stoppedFirst = preview().CurrentState() == State::Idle && window().Player().CurrentPicture().isNull();
        editor->close();
    });
    window().Trim1Click();
    EXPECT_TRUE(stoppedFirst);
    EXPECT_EQ(preview().CurrentState(), State::Idle);
}

} // namespace
