/*
 * Checks the playback controls an editor embeds: the Play, Pause, Stop and slider states of
 * TEditorPlayback, how crop and trim configurations scale the slider and seek, how a stored volume
 * is read, and TTrackBar2 on its own. The PlaybackRow fixture builds a window holding a video
 * surface and the row over its own TFFPlayer. Each test calls build with a configuration and then
 * drives the row through its buttons or its handlers. TFFPlayer::LiveSessions shows whether
 * stopping really closed the player.
 */
#include "Media.h"
#include "TestEnv.h"
#include "core/GlobalUnit.h"
#include "gui/widgets/EditorPlayback.h"
#include "gui/widgets/SeekOnRelease.h"
#include "gui/widgets/TrackBar2.h"
#include "gui/widgets/VideoSurfaceWidget.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using media::Fixture;

// An editor's playback row in a window of its own, over a player of its own.
class PlaybackRow : public GlobalEnv
{
protected:
    // The layout places the surface and the row under host, so resetting host destroys them;
    // surface and row are raw pointers into it.
    void build(const TPlaybackConfig &config)
    {
        host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        surface = new TVideoSurfaceWidget(host.get());
        surface->setFixedSize(320, 200);
        row = new TEditorPlayback(config, player, host.get());
        row->setFixedWidth(700);
        layout->addWidget(surface);
        layout->addWidget(row);
        row->SetSurface(surface);
        host->show();
    }
    void TearDown() override
    {
        // host goes first, so the widgets are gone before the global environment is torn down.
        host.reset();
        GlobalEnv::TearDown();
    }
    // Play, Pause, Stop and the slider: enabled or not.
    std::string buttons() const
    {
        std::string s;
        // One character per control, in the order Play, Pause, Stop, slider: '1' means enabled.
        // "1000" is idle, "0111" playing and "1011" paused.
        for (const QWidget *w : {static_cast<QWidget *>(row->PlayButton()), static_cast<QWidget *>(row->PauseButton()),
                                 static_cast<QWidget *>(row->StopButton()), static_cast<QWidget *>(row->Slider())})
            s += w->isEnabled() ? '1' : '0';
        return s;
    }

    TFFPlayer player;
    std::unique_ptr<QWidget> host;
    TVideoSurfaceWidget *surface = nullptr;
    TEditorPlayback *row = nullptr;
};

TEST_F(PlaybackRow, TheStatesOfTheRow)
{
    build(CropPlayback());
    row->SetSource(Fixture("clip.mkv"));
    EXPECT_EQ(buttons(), "1000");
    ASSERT_TRUE(row->imgbtnPlayClick());
    EXPECT_EQ(buttons(), "0111");
    EXPECT_EQ(row->Slider()->Maximum(), row->Slider()->width()) << "the crop editor's slider counts pixels";
    // The 3-second clip's duration shows as h:mm:ss.mmm.
    EXPECT_EQ(row->DurationLabel()->text(), "0:00:03.000");

    QTest::mouseClick(row->PauseButton(), Qt::LeftButton);
    EXPECT_TRUE(row->Paused());
    EXPECT_EQ(buttons(), "1011");
    // Stop while paused: resumed, closed, labels back to zero.
    QTest::mouseClick(row->StopButton(), Qt::LeftButton);
    EXPECT_TRUE(row->Stopped());
    EXPECT_EQ(buttons(), "1000");
    EXPECT_EQ(row->TimeLabel()->text(), "0:00:00.000");
    EXPECT_EQ(row->DurationLabel()->text(), "0:00:00.000");
    EXPECT_EQ(TFFPlayer::LiveSessions(), 0);

    // The end of the file leaves it paused at its start; Play resumes without opening again.
    ASSERT_TRUE(row->imgbtnPlayClick());
    ASSERT_TRUE(WaitFor([&] { return row->Paused(); })) << "no end";
    EXPECT_FALSE(row->Stopped());
    EXPECT_EQ(buttons(), "1011");
    // Position is in microseconds (2000000 is 2 s below), so under 100000 means within 0.1 s of
    // the start.
    ASSERT_TRUE(WaitFor([&] { return player.Position() < 100000; }));
    bool reopened = false;
    // Any reopening would call this handler, so it records whether that happened.
    row->SetFileOpenHandler([&](int64_t, int, int, int &, int &) { reopened = true; });
    QTest::mouseClick(row->PlayButton(), Qt::LeftButton);
    EXPECT_FALSE(reopened);
    EXPECT_EQ(buttons(), "0111");
    // Past 300000, that is 0.3 s, shows that playback went on from the start without opening
    // again.
    ASSERT_TRUE(WaitFor([&] { return player.Position() > 300000; }));
    // CloseForEditor also closes the session, leaving none alive.
    row->CloseForEditor();
    EXPECT_EQ(TFFPlayer::LiveSessions(), 0);
}

TEST_F(PlaybackRow, TheTrimRowCountsSecondsAndSeeksOnRelease)
{
    build(TrimPlayback());
    row->SetSource(Fixture("counter.mkv"));
    ASSERT_TRUE(row->imgbtnPlayClick());
    EXPECT_EQ(row->Slider()->Maximum(), 3) << "the duration in whole seconds";
    row->imgbtnpauseClick();
    TTrackBar2 *slider = row->Slider();
    // truncate(x / (width - 6.5) × 3) = 2 in the last third; the release seeks to 2 s.
    const int x = int((slider->width() - 6.5) * 0.8);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(x, slider->height() / 2));
    EXPECT_EQ(slider->Position(), 2);
    // The release goes to the host window, away from the slider, and the player is still expected
    // to reach 2 s, within 60000 µs.
    QTest::mouseRelease(host.get(), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(WaitFor([&] { return std::abs(player.Position() - 2000000) < 60000; }));
    // Reports do not move the slider while the flag is up.
    EXPECT_TRUE(row->SeekDrag().Raised());
    // The flag has to come down within a second.
    ASSERT_TRUE(WaitFor([&] { return !row->SeekDrag().Raised(); }, 1000));
}

TEST_F(PlaybackRow, StoredVolumeOutsideTheRangeShowsAsHalf)
{
    // A stored volume of 129 reads as 64, and a mute value of 2 reads as tag 0.
    GlobalObject->Settings().writeInteger("settings", "volume", 129);
    GlobalObject->Settings().writeInteger("settings", "mute", 2);
    build(CropPlayback());
    row->LoadStoredVolume();
    EXPECT_EQ(row->findChild<TTrackBar2 *>("trcVolume")->Position(), 64);
    EXPECT_EQ(row->findChild<QToolButton *>("imgbtnMute")->property("tag").toInt(), 0);
    // The trim row has no volume of its own.
    PlaybackRow::TearDown();
    GlobalEnv::SetUp();
    build(TrimPlayback());
    EXPECT_EQ(row->findChild<TTrackBar2 *>("trcVolume"), nullptr);
}

TEST(TrackBar2, OneThumbFollowsTheOwnersFormulaAndTwoThumbsReportTheMouse)
{
    TTrackBar2 bar;
    bar.resize(200, 21);
    bar.SetRange(0, 50);
    bar.SetPosition(80);
    EXPECT_EQ(bar.Position(), 50) << "kept within the range";
    std::vector<int> moved;
    QObject::connect(&bar, &TTrackBar2::sliderMoved, [&](int p) { moved.push_back(p); });
    // Without a formula the mouse moves nothing.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(bar.Position(), 50);
    // With this mapping the press at 40 gives 40×50/200 = 10 and the move to 100 gives 25.
    bar.SetMouseMapping([](int x, int width) { return x * 50 / width; });
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(40, 10));
    QTest::mouseMove(&bar, QPoint(100, 10));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(bar.Position(), 25);
    // sliderMoved reports each new position.
    EXPECT_EQ(moved, (std::vector<int>{10, 25}));

    TTrackBar2 range;
    range.resize(838, 20);
    range.SetTwoThumbs(true);
    // The thumbs sit at pixels 0 and 822 of an 838-wide bar.
    range.SetThumbPixels(0, 822);
    std::vector<int> presses, releases;
    QObject::connect(&range, &TTrackBar2::mousePressed, [&](int x) { presses.push_back(x); });
    QObject::connect(&range, &TTrackBar2::mouseReleased, [&](int x) { releases.push_back(x); });
    // The middle click is reported as pixel 411 on both press and release, but neither thumb
    // moves.
    QTest::mouseClick(&range, Qt::LeftButton, {}, QPoint(411, 10));
    EXPECT_EQ(presses, (std::vector<int>{411}));
    EXPECT_EQ(releases, (std::vector<int>{411}));
    EXPECT_EQ(range.LowerPixel(), 0) << "the owner moves the thumbs";
}

} // namespace
