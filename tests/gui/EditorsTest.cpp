/*
 * Drives the crop and trim editors against media fixtures, and through the main window, to check
 * what they show, what Ok and Cancel write back into a file record, and whether a conversion then
 * produces what they showed. The Editors fixture opens the main window once, adds files through
 * its dialog and returns the new row's record. Tests edit that record directly before building an
 * editor on it. Crop margins are set in the editor's picture-area pixels (the View fields) and
 * read back in video pixels, and trim marks are read both as texts and as microsecond fields.
 * Several tests finish with startBatch and inspect the output file with the media helpers.
 */
#include "GuiTest.h"
#include "Media.h"
#include "core/GlobalUnit.h"
#include "editing/ConversionHook.h"
#include "editing/CropRules.h"
#include "editing/TimeText.h"
#include "gui/editors/WinCrop.h"
#include "gui/editors/WinTrim.h"
#include "gui/widgets/EditorPlayback.h"
#include "gui/widgets/FileListModel.h"
#include "gui/widgets/FileListView.h"
#include "gui/widgets/RectTracker.h"
#include "gui/widgets/TrackBar2.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

namespace {

using media::Fixture;

class Editors : public MainWindowEnv
{
protected:
    // Opens the window on the first call only, then adds the path. The returned record is the last
    // row's, which is the file just added whenever the dialog added it.
    TlvFilesRecord &addFile(const QString &path)
    {
        if (!m_open)
            Open();
        m_open = true;
        addThroughDialog({path});
        return *window().Files().row(window().Files().count() - 1).Record;
    }
    // Presses at from, sends a single move to to with the left button held, then releases at the
    // widget's centre.
    static void drag(QWidget *widget, QPoint from, QPoint to)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        // A move with the button held (QTest's own move carries no buttons).
        QMouseEvent move(QEvent::MouseMove, QPointF(to), widget->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->mapFromParent(widget->geometry().center()));
    }
    QString probeSize(const QString &path)
    {
        // Returns the probed video stream's size as "WxH".
        const QJsonObject video = media::StreamOf(media::Probe(path), "video");
        return QString("%1x%2").arg(video["width"].toInt()).arg(video["height"].toInt());
    }

    // Set by the first addFile, so later calls add to the same window.
    bool m_open = false;
};

TEST_F(Editors, TheCropEditorOpensWithTheItemsMarginsAndAdjustments)
{
    TlvFilesRecord &item = addFile(Fixture("clip.mkv"));
    // These View margins are in picture-area pixels, and the editor converts them to video pixels.
    item.CropUpView = 10;
    item.CropLeftView = 20;
    item.CropDownView = 30;
    item.CropRightView = 40;
    item.Brightness = 300;
    TfrmCrop crop(item, &window());
    crop.show();
    EXPECT_EQ(crop.VideoSize(), QSize(320, 240));
    EXPECT_EQ(crop.PictureArea(), QRect(9, 1, 402, 301));
    // Inside the 402 × 301 area, the tracker starts at 9 + 20 and 1 + 10. It is 402 − 20 − 40 =
    // 342 wide and 301 − 10 − 30 = 261 high.
    EXPECT_EQ(crop.Tracker()->geometry(), QRect(29, 11, 342, 261));
    EXPECT_TRUE(crop.Tracker()->isVisible());
    // 10 × 240 / 301 = 7.97 → 8; 20 × 320 / 402 = 15.9 → 16; 30 → 23.9 → 24; 40 → 31.8 → 32.
    EXPECT_EQ(crop.Crop(), (TCropMargins{8, 16, 24, 32}));
    EXPECT_EQ(crop.findChild<QSlider *>("trcBrightness")->value(), 300);
    EXPECT_EQ(crop.findChild<QSpinBox *>("spedtBrightness")->value(), 300);
    // Margins of 16 and 32 leave a crop 272 wide, and margins of 8 and 24 leave it 208 high. These
    // are the sizes the output text below names.
    EXPECT_EQ(crop.findChild<QSpinBox *>("spedLeft")->value(), 16) << "the boxes show video pixels";
    // H.264 at the source's size: the crop is fitted back into 320 × 240.
    EXPECT_EQ(crop.OutputSizeText(), "Output picture: 320 \u00d7 240 (the crop, 272 \u00d7 208, fitted in by the "
                                     "output format)");
    EXPECT_FALSE(crop.Playback().PlayButton()->isEnabled());
    EXPECT_TRUE(crop.Playback().PauseButton()->isEnabled());
}

TEST_F(Editors, TheCropRectangleStaysInsideThePicture)
{
    TlvFilesRecord &item = addFile(Fixture("clip.mkv"));
    // Margins of 50 on every side leave the rectangle room to move in each direction.
    item.CropUpView = item.CropLeftView = item.CropDownView = item.CropRightView = 50;
    TfrmCrop crop(item, &window());
    crop.show();
    TRectTracker *tracker = crop.Tracker();
    const QRect area = crop.PictureArea();
    const QSize size = tracker->size();
    // Moved by its middle far past the right edge: it stops there, its size kept.
    const QPoint middle = tracker->rect().center();
    // A press at the rectangle's middle moves it whole rather than moving one edge.
    drag(tracker, middle, middle + QPoint(300, 0));
    EXPECT_EQ(tracker->geometry().right(), area.right());
    EXPECT_EQ(tracker->size(), size);
    EXPECT_EQ(crop.Margins().Right, 0);
    EXPECT_EQ(crop.Margins().Left, area.width() - size.width());
    // The left handle dragged past the left edge: pinned there, the right edge stays.
    const int right = tracker->geometry().right();
    // A press 2 pixels inside the left edge takes the left handle.
    drag(tracker, QPoint(2, tracker->height() / 2), QPoint(-400, tracker->height() / 2));
    EXPECT_EQ(tracker->geometry().left(), area.left());
    EXPECT_EQ(tracker->geometry().right(), right);
    EXPECT_EQ(crop.Margins().Left, 0);
    // Default puts the rectangle over the whole picture.
    QTest::mouseClick(crop.findChild<QPushButton *>("btnDefault"), Qt::LeftButton);
    EXPECT_EQ(tracker->geometry(), area);
    EXPECT_EQ(crop.Crop(), TCropMargins{});
}

TEST_F(Editors, OkStoresTheCropAndCancelNothing)
{
    TlvFilesRecord &item = addFile(Fixture("clip.mkv"));
    {
        TfrmCrop crop(item, &window());
        crop.show();
        crop.findChild<QSlider *>("trcContrast")->setValue(40);
        drag(crop.Tracker(), QPoint(2, 2), QPoint(42, 32));
        // reject() must leave the record as it was: contrast, the video crop and the View crop all
        // stay 0.
        crop.reject();
    }
    EXPECT_EQ(item.Contrast, 0);
    EXPECT_EQ(item.CropLeft, 0);
    EXPECT_EQ(item.CropLeftView, 0);
    TfrmCrop crop(item, &window());
    crop.show();
    crop.findChild<QSlider *>("trcContrast")->setValue(40);
    // The drag moves the top-left handle by 40 × 30, which shows up below as View margins of 40
    // and 30.
    drag(crop.Tracker(), QPoint(2, 2), QPoint(42, 32));
    const TCropMargins shown = crop.Crop();
    QTest::mouseClick(crop.findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    EXPECT_EQ(item.Contrast, 40);
    EXPECT_EQ(item.CropLeftView, 40);
    EXPECT_EQ(item.CropUpView, 30);
    EXPECT_EQ(item.CropLeft, shown.Left);
    EXPECT_EQ(item.CropTop, shown.Up);
    EXPECT_GT(item.CropLeft, 0);
    // The stored video-pixel crop is an even number of columns.
    EXPECT_EQ(item.CropLeft % 2, 0);
    EXPECT_EQ(TFFPlayer::LiveSessions(), 0) << "closing closes the file";
}

TEST_F(Editors, TheOutputBoxDoesWhatTheConversionDoes)
{
    TlvFilesRecord &item = addFile(Fixture("clip.mkv"));
    item.CropLeftView = 20;
    TfrmCrop crop(item, &window());
    crop.show();
    // Pausing and waiting fixes the shown picture before the output picture is computed from it.
    crop.Playback().imgbtnpauseClick();
    QTest::qWait(200);
    // Timer1Timer is called directly, so the pictures refresh without waiting for the timer.
    crop.Timer1Timer();
    const QImage shown = crop.Player().CurrentPicture();
    // This rectangle keeps the full 240 rows and drops the columns that the left crop removes from
    // the 320-wide picture.
    const QRect cut(crop.Crop().Left, 0, 320 - crop.Crop().Left, 240);
    EXPECT_EQ(crop.OutputPicture(), shown.copy(cut)) << "neutral: the plain cropped picture";

    // Exposure alone: the same steps as the conversion's frame hook, and nothing more.
    crop.findChild<QSlider *>("trcExposure")->setValue(1);
    crop.Timer1Timer();
    QImage expected = shown.copy();
    TFrameEdits edits;
    edits.Exposure = 1;
    // The conversion's frame hook is applied to a copy of the uncropped picture, then the same
    // rectangle is cut, so the editor and the conversion must agree pixel for pixel.
    ProcessHookedFrame(edits, expected, 0);
    EXPECT_EQ(crop.OutputPicture(), expected.copy(cut));
}

TEST_F(Editors, AnAdjustmentTypedThatIsNoNumberIsReported)
{
    TlvFilesRecord &item = addFile(Fixture("clip.mkv"));
    TfrmCrop crop(item, &window());
    crop.show();
    crop.activateWindow();
    auto *box = crop.findChild<QSpinBox *>("spedtExposure");
    auto *bar = crop.findChild<QSlider *>("trcExposure");
    box->setFocus();
    box->selectAll();
    // Each keystroke of "12" reaches the slider as it is typed.
    QTest::keyClicks(box, "12");
    EXPECT_EQ(bar->value(), 12) << "each number typed goes to the bar";
    box->selectAll();
    // A lone minus sign cannot be parsed, but no message may appear while the user is still
    // typing.
    QTest::keyClick(box, Qt::Key_Minus);
    EXPECT_TRUE(shell.messages.empty()) << "not while typing";
    QTest::keyClick(box, Qt::Key_Return);
    QTest::qWait(20);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, "'-' is not a valid integer value.");
    EXPECT_EQ(shell.messages[0].icon, platform::MsgIcon::Error);
    // After the error, both the box and the bar keep the last valid value, 12.
    EXPECT_EQ(bar->value(), 12);
    EXPECT_EQ(box->value(), 12);
}

TEST_F(Editors, TheCropEditorShowsTheStoredVolume)
{
    GlobalObject->Settings().writeInteger("settings", "volume", 200);
    TlvFilesRecord &item = addFile(Fixture("clip.mkv"));
    {
        TfrmCrop crop(item, &window());
        crop.show();
        EXPECT_EQ(crop.findChild<TTrackBar2 *>("trcVolume")->Position(), 64);
    }
    QByteArray text = readAll(GlobalObject->SettingsFile());
    // Removing the volume line from the settings file text leaves the key missing for the next
    // editor.
    text.replace("volume=200\n", "");
    writeAll(GlobalObject->SettingsFile(), text);
    TfrmCrop crop(item, &window());
    crop.show();
    EXPECT_EQ(crop.findChild<TTrackBar2 *>("trcVolume")->Position(), 0) << "a missing key reads 0";
}

TEST_F(Editors, WhatTheCropEditorShowsIsWhatTheFileHolds)
{
    // A green picture with a red bar at the left and a blue one at the top, 16 pixels each.
    TlvFilesRecord &item = addFile(Fixture("border.mkv"));
    item.CropLeftView = 20; // 20 × 320 / 402 → 16
    item.CropUpView = 20;   // 20 × 240 / 301 → 16
    QString shown;
    {
        TfrmCrop crop(item, &window());
        crop.show();
        ASSERT_EQ(crop.Crop(), (TCropMargins{16, 16, 0, 0}));
        // The editor's size text is kept, to be compared with the converted file's real size.
        shown = crop.OutputSizeText();
        QTest::mouseClick(crop.findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    }
    startBatch();
    ASSERT_EQ(progressText(0), "100%");
    const QString output = outDir() + "/border_(new).mp4";
    // probeSize gives "WxH", and the x is replaced with " × " to match the editor's wording.
    QString size = probeSize(output);
    EXPECT_TRUE(shown.startsWith("Output picture: " + size.replace('x', QString(" \u00d7 "))))
        << shown.toStdString() << " / " << probeSize(output).toStdString();
    // The bars are gone: the picture's left column and upper rows are green (0, 128, 0).
    const media::Picture frame = media::Frame(output, 10);
    ASSERT_FALSE(frame.isNull());
    // The bytes are read as red, green, blue: column 1 at mid height must be green and not red.
    const uint8_t *left = frame.at(1, frame.height / 2);
    EXPECT_GT(left[1], 100);
    EXPECT_LT(left[0], 50) << "no red at the left";
    // Row 8 lies inside the area the 16-row blue bar covered.
    const uint8_t *top = frame.at(frame.width / 2, 8);
    EXPECT_GT(top[1], 100);
    EXPECT_LT(top[2], 50) << "no blue at the top";
}

TEST_F(Editors, TheTrimEditorMarksThePartToConvert)
{
    TlvFilesRecord &item = addFile(Fixture("long.mkv"));
    TfrmTrim trim(&window());
    trim.SetRow(window().FileModel(), 0);
    trim.show();
    // Waits up to 10 s for the playback to know the picture times before any mark text is read.
    QTRY_VERIFY_WITH_TIMEOUT(trim.Playback().PicturesKnown(), 10000);
    EXPECT_EQ(trim.Marks().Start, 0);
    EXPECT_EQ(trim.Marks().End, 30);
    EXPECT_EQ(trim.Marks().R, 822);
    // The file starts with its sound, 23 ms before its first picture; its pictures come
    // every 40 ms from there.
    EXPECT_EQ(trim.StartText(), "0:00:00.000") << "the start of the file";
    EXPECT_EQ(trim.EndText(), "0:00:30.023") << "a whole file ends where it ends";
    // From 0.023 s to 29.983 s in 40 ms steps there are 29.96 / 0.04 + 1 = 750 pictures.
    EXPECT_EQ(trim.KeptText(), "Keeps 0:00:30.023: pictures 0:00:00.023 to 0:00:29.983 (750 pictures)");
    EXPECT_EQ(trim.Playback().Slider()->Maximum(), 30);
    EXPECT_EQ(trim.RangeSlider()->MarkedThumb(), 0) << "the keys move the start thumb first";

    TTrackBar2 *range = trim.RangeSlider();
    QTest::mouseClick(range, Qt::LeftButton, {}, QPoint(200, 10)); // start: truncate(192 / 838 × 30) = 6
    QTest::mouseClick(range, Qt::LeftButton, {}, QPoint(600, 10)); // end: truncate(592 / 822 × 30) = 21
    EXPECT_EQ(trim.Marks().Start, 6);
    EXPECT_EQ(trim.Marks().End, 21);
    // The marks name the pictures on screen at 6 s and just before 21 s.
    EXPECT_EQ(trim.StartText(), "0:00:05.983");
    // The 21 s mark falls during the picture shown from 20.983 s, which ends at 21.023 s.
    EXPECT_EQ(trim.EndText(), "0:00:21.023");
    EXPECT_EQ(range->MarkedThumb(), 1);
    // A click on the start thumb where it stands marks it; the arrow keys (the slider
    // focused) then move it one picture, with Shift one second.
    trim.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&trim));
    QTest::mouseClick(range, Qt::LeftButton, {}, QPoint(trim.Marks().L + 8, 10));
    EXPECT_EQ(range->MarkedThumb(), 0);
    EXPECT_EQ(trim.StartText(), "0:00:05.983");
    range->setFocus();
    // Right moves one 40 ms picture, from 5.983 to 6.023 s. With Shift it moves one second, to
    // 7.023 s.
    QTest::keyClick(range, Qt::Key_Right);
    EXPECT_EQ(trim.StartText(), "0:00:06.023");
    QTest::keyClick(range, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(trim.StartText(), "0:00:07.023");
    QTest::keyClick(range, Qt::Key_Left);
    QTest::keyClick(range, Qt::Key_Left, Qt::ShiftModifier);
    // One picture back and then one second back return the start to 5.983 s.
    EXPECT_EQ(trim.StartText(), "0:00:05.983");
    QTest::mouseClick(range, Qt::LeftButton, {}, QPoint(trim.Marks().R + 8, 10));
    EXPECT_EQ(range->MarkedThumb(), 1) << "the end thumb at its rest";
    QTest::keyClick(range, Qt::Key_Left);
    EXPECT_EQ(trim.EndText(), "0:00:20.983");
    QTest::keyClick(range, Qt::Key_Right);
    QTest::mouseClick(trim.findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    // The start is 5.983 s in microseconds. The length 15040000 is 21.023 − 5.983 = 15.040 s,
    // which the row's text also shows.
    EXPECT_EQ(item.TrimStart, 5983000);
    EXPECT_EQ(item.TrimLength, 15040000);
    EXPECT_EQ(window().Files().row(0).SubItems[1], "15.040");

    // Shown again, the thumbs stand where the item says; Cancel keeps the item.
    trim.show();
    EXPECT_EQ(trim.Marks().L, 164); // round(6 / 30 × 822)
    EXPECT_EQ(trim.Marks().R, 576); // round(21.023 / 30.023 × 822)
    EXPECT_EQ(trim.StartText(), "0:00:05.983");
    // A click near the slider's left end is followed by Cancel, and the record must keep its
    // start.
    QTest::mouseClick(range, Qt::LeftButton, {}, QPoint(5, 10));
    QTest::mouseClick(trim.findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
    EXPECT_EQ(item.TrimStart, 5983000);

    // The conversion takes exactly that part.
    startBatch();
    ASSERT_EQ(progressText(0), "100%");
    // The record keeps 15.040 s, and the probed output must be 15 s long within 0.1 s.
    EXPECT_NEAR(media::DurationOf(media::Probe(outDir() + "/long_(new).mp4")), 15.0, 0.1);
}

TEST_F(Editors, TrimMarksAreTypedSetAtThePlayheadAndStepped)
{
    addFile(Fixture("long.mkv"));
    TfrmTrim trim(&window());
    trim.SetRow(window().FileModel(), 0);
    trim.show();
    QTRY_VERIFY_WITH_TIMEOUT(trim.Playback().PicturesKnown(), 10000);
    // Types into a box and commits the text with Return, as a user would.
    auto type = [](QLineEdit *box, const QString &text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    };
    auto *start = trim.findChild<QLineEdit *>("edtStart");
    auto *end = trim.findChild<QLineEdit *>("edtTrimLength");
    // Typed times name pictures: a start at the picture on screen then, an end where the
    // picture on screen just before it ends (25 fps here).
    type(start, "0:00:02.01");
    // Pictures start at 0.023 s and come every 40 ms, so 2.01 s falls in the picture that starts
    // at 1.983 s.
    EXPECT_EQ(trim.StartText(), "0:00:01.983");
    EXPECT_TRUE(trim.isVisible()) << "Enter takes the time and leaves Ok alone";
    type(end, "12.5");
    // Just before 12.5 s the picture from 12.463 s is on screen, and it ends at 12.503 s.
    EXPECT_EQ(trim.EndText(), "0:00:12.503");
    // The kept length is 12.503 − 1.983 = 10.520 s, and (12.463 − 1.983) / 0.04 + 1 = 263
    // pictures.
    EXPECT_EQ(trim.KeptText(), "Keeps 0:00:10.520: pictures 0:00:01.983 to 0:00:12.463 (263 pictures)");
    type(end, "1:2:3");
    // "1:2:3" lies well past the end of the 30 s file.
    EXPECT_EQ(trim.EndText(), "0:00:30.023") << "past the end: the end of the file";
    type(start, "soon");
    EXPECT_EQ(trim.StartText(), "0:00:01.983") << "not a time: the box goes back";
    EXPECT_TRUE(trim.KeptText().startsWith("Not a time"));
    // The playhead: paused, comma and full stop step a picture; I and O set the marks there.
    trim.Playback().imgbtnpauseClick();
    // Showing 5 s lands on the picture on screen then, the one from 4.983 s.
    trim.Playback().ShowTime(5000000);
    trim.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&trim));
    EXPECT_EQ(trim.Playback().Playhead(), 4983000) << "the picture on screen at 5 s";
    QTest::keyClick(&trim, Qt::Key_Period);
    QTest::keyClick(&trim, Qt::Key_Period);
    // Two full stops step two pictures, from 4.983 to 5.063 s, and the comma then steps one back,
    // to 5.023 s.
    EXPECT_EQ(trim.Playback().Playhead(), 5063000);
    QTest::keyClick(&trim, Qt::Key_Comma);
    EXPECT_EQ(trim.Playback().Playhead(), 5023000);
    QTest::keyClick(&trim, Qt::Key_I);
    EXPECT_EQ(trim.StartText(), "0:00:05.023");
    trim.Playback().ShowTime(7000000);
    QTest::keyClick(&trim, Qt::Key_O);
    EXPECT_EQ(trim.EndText(), "0:00:07.023") << "the picture shown is the last one kept";
    EXPECT_EQ(trim.RangeSlider()->MarkedThumb(), 1);
    // Playback starts at the start mark and pauses on the last picture kept.
    trim.Playback().ShowTime(20000000);
    trim.Playback().imgbtnPlayClick();
    // Played from 20 s, past the end mark, the playback must still stop on the last kept picture,
    // which starts at 6.983 s, just before the 7.023 s end. The 15 s timeout allows for playback
    // in real time.
    QTRY_COMPARE_WITH_TIMEOUT(trim.Playback().Playhead(), 6983000, 15000);
    EXPECT_TRUE(trim.Playback().Paused());
    trim.reject();
}

TEST_F(Editors, ATypedTrimOfAVariableRateFileKeepsExactlyTheMarkedPictures)
{
    const QString source = Fixture("vfrcount.mkv");
    TlvFilesRecord &item = addFile(source);
    // The pictures as ffprobe sees them: times and grey levels.
    std::vector<double> times;
    for (const media::Packet &p : media::Packets(source, "video"))
        times.push_back(p.pts);
    ASSERT_GT(times.size(), 30u);
    // upper_bound finds the first picture after t, with 1e-9 of slack for floating-point error.
    // One less is the last picture that starts at or before t, or −1 if there is none.
    const auto lastAtOrBefore = [&](double t) {
        return int(std::upper_bound(times.begin(), times.end(), t + 1e-9) - times.begin()) - 1;
    };
    const int first = lastAtOrBefore(1.02);        // on screen at 1.02 s
    // Half a millisecond before 2.1 s, so that a picture starting exactly at 2.1 s does not count
    // as on screen.
    const int last = lastAtOrBefore(2.1 - 0.0005); // on screen just before 2.1 s
    ASSERT_LT(last + 1, int(times.size()));
    // Makes sure the fixture has no picture starting exactly at the typed start time.
    ASSERT_NE(times[size_t(first)], 1.02) << "the typed time falls between pictures";

    TfrmTrim trim(&window());
    trim.SetRow(window().FileModel(), 0);
    trim.show();
    QTRY_VERIFY_WITH_TIMEOUT(trim.Playback().PicturesKnown(), 10000);
    for (const auto &[name, text] : {std::pair{"edtStart", "1.02"}, std::pair{"edtTrimLength", "0:00:02.100"}}) {
        auto *box = trim.findChild<QLineEdit *>(name);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    const int64_t startUs = std::llround(times[size_t(first)] * 1e6);
    // The end mark is where the last kept picture ends, which is the start of the next picture.
    // The assert above made sure that next picture exists.
    const int64_t endUs = std::llround(times[size_t(last) + 1] * 1e6);
    EXPECT_EQ(trim.StartText(), TimeText(startUs));
    EXPECT_EQ(trim.EndText(), TimeText(endUs));
    // Both ends are included, so last − first + 1 pictures are kept.
    EXPECT_TRUE(trim.KeptText().endsWith(QString("(%1 pictures)").arg(last - first + 1)))
        << trim.KeptText().toStdString();
    QTest::mouseClick(trim.findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    EXPECT_EQ(item.TrimStart, startUs);
    EXPECT_EQ(item.TrimLength, endUs - startUs);

    startBatch();
    ASSERT_EQ(progressText(0), "100%");
    const QString output = outDir() + "/vfrcount_(new).mp4";
    const int count = int(media::Packets(output, "video").size());
    ASSERT_GT(count, 0);
    // Each output picture is the source picture of the nearest grey.
    const auto grey = [](const media::Picture &p) { return int(p.at(p.width / 2, p.height / 2)[1]); };
    std::vector<int> greys;
    for (size_t i = 0; i < times.size(); ++i)
        greys.push_back(grey(media::Frame(source, int(i))));
    // Maps an output picture to the index of the source picture with the nearest grey.
    const auto sourcePicture = [&](const media::Picture &p) {
        const int g = grey(p);
        return int(std::min_element(greys.begin(), greys.end(),
                                    [g](int a, int b) { return std::abs(a - g) < std::abs(b - g); }) -
                   greys.begin());
    };
    EXPECT_EQ(sourcePicture(media::Frame(output, 0)), first) << "the first picture is the start mark's";
    EXPECT_EQ(sourcePicture(media::Frame(output, count - 1)), last) << "the last picture is the end mark's";
}

TEST_F(Editors, CropMarginsAreTypedInVideoPixelsAndKeepARatio)
{
    TlvFilesRecord &item = addFile(Fixture("clip.mkv"));
    TfrmCrop crop(item, &window());
    crop.show();
    auto *up = crop.findChild<QSpinBox *>("spedUp");
    auto *left = crop.findChild<QSpinBox *>("spedLeft");
    EXPECT_TRUE(up->isEnabled());
    EXPECT_FALSE(up->isReadOnly());
    const auto type = [](QSpinBox *box, int value) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
        QTest::keyClick(box, Qt::Key_Return);
    };
    type(up, 31);
    EXPECT_EQ(crop.Crop(), (TCropMargins{30, 0, 0, 0})) << "down to an even number";
    EXPECT_TRUE(crop.isVisible()) << "Enter takes the margin and leaves Ok alone";
    EXPECT_EQ(up->value(), 30);
    EXPECT_EQ(crop.Tracker()->geometry().top(), crop.PictureArea().top() + 38) << "30 × 301 / 240, rounded";
    type(left, 400);
    EXPECT_EQ(crop.Crop().Left, 304) << "16 columns stay";
    type(left, 10);
    // 16:9 of 310 × 210: rows go, shared above and below, all even.
    PickEntry(crop.findChild<QComboBox *>("cmbRatio"), 2);
    // Left 10 and up 30 leave 310 × 210. At 16:9 and 310 wide, the height is 310 × 9 / 16 = 174.4,
    // kept as 174, so 36 rows go.
    const QSize cropped = CroppedSize(QSize(320, 240), crop.Crop());
    EXPECT_EQ(cropped, QSize(310, 174));
    EXPECT_EQ(crop.Crop().Up % 2 + crop.Crop().Down % 2, 0);
    // A drag keeps the ratio once the rectangle is let go.
    drag(crop.Tracker(), QPoint(2, crop.Tracker()->height() / 2), QPoint(60, crop.Tracker()->height() / 2));
    const QSize dragged = CroppedSize(QSize(320, 240), crop.Crop());
    // The ratio is allowed a tolerance of 4 rows' worth, 4 / height.
    EXPECT_NEAR(double(dragged.width()) / dragged.height(), 16.0 / 9, 4.0 / dragged.height());
    QTest::mouseClick(crop.findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    EXPECT_EQ(item.CropTop, crop.Crop().Up) << "Ok keeps the crop to the pixel";
    EXPECT_EQ(item.CropLeft, crop.Crop().Left);
}

TEST_F(Editors, ACropThatTheFormatStretchesIsSaidSo)
{
    TlvFilesRecord &item = addFile(Fixture("clip.mkv"));
    item.ZoomMode = "full";
    item.CropLeftView = 40; // 32 video columns: 288 × 240 stretched to 320 × 240
    TfrmCrop crop(item, &window());
    crop.show();
    // A crop 288 wide stretched to 320 is 320 / 288 ≈ 1.11 wider, the 11 % in the text.
    EXPECT_TRUE(crop.OutputSizeText().contains("stretches the crop (288 \u00d7 240) wider by 11 %"))
        << crop.OutputSizeText().toStdString();
    // At 4:3 and 288 wide the crop is 288 × 3 / 4 = 216 rows, which the format then fits into 320
    // × 240.
    PickEntry(crop.findChild<QComboBox *>("cmbRatio"), 1); // as the output: 4:3
    EXPECT_EQ(crop.OutputSizeText(), "Output picture: 320 \u00d7 240 (the crop, 288 \u00d7 216, fitted in by the "
                                     "output format)");
}

TEST_F(Editors, DetectedBlackBarsAreCroppedAway)
{
    TlvFilesRecord &item = addFile(Fixture("letterbox.mkv"));
    item.ZoomMode = "full";
    {
        TfrmCrop crop(item, &window());
        crop.show();
        // The bar finder sits on the first tab, which is made current before its button is
        // clicked.
        crop.findChild<QTabWidget *>("pageEdit")->setCurrentIndex(0);
        QTest::mouseClick(crop.findChild<QPushButton *>("btnFindBars"), Qt::LeftButton);
        EXPECT_TRUE(crop.FindingBars());
        // The search is still running right after the click, so it is polled until it ends, for up
        // to 20 s.
        QTRY_VERIFY_WITH_TIMEOUT(!crop.FindingBars(), 20000);
        EXPECT_EQ(crop.Crop(), (TCropMargins{30, 0, 30, 0}));
        EXPECT_EQ(crop.findChild<QSpinBox *>("spedDown")->value(), 30);
        EXPECT_EQ(crop.BarsText(), "Black bars found and cropped: 30 px at the top, 30 at the bottom, 0 at the left, "
                                   "0 at the right.");
        // The output as the crop is: 320 × 180, no bars added back.
        PickEntry(crop.findChild<QComboBox *>("cmbRatio"), 1);
        QTest::mouseClick(crop.findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    }
    startBatch();
    ASSERT_EQ(progressText(0), "100%");
    const QString output = outDir() + "/letterbox_(new).mp4";
    // Pictures 5 and 40 are checked row by row: each row must have some channel brighter than
    // kBlackLevel, so no black row is left.
    for (int n : {5, 40}) {
        const media::Picture frame = media::Frame(output, n);
        ASSERT_FALSE(frame.isNull());
        for (int y = 0; y < frame.height; ++y) {
            int brightest = 0;
            for (int x = 0; x < frame.width; ++x)
                for (int c = 0; c < 3; ++c)
                    brightest = std::max(brightest, int(frame.at(x, y)[c]));
            EXPECT_GT(brightest, kBlackLevel) << "row " << y << " of picture " << n << " is black";
        }
    }
}

TEST_F(Editors, ASoundOnlyRowHasNoPictureControls)
{
    TlvFilesRecord &item = addFile(Fixture("tone.wav"));
    TfrmCrop crop(item, &window());
    crop.show();
    // For a sound-only WAV, every picture control (margins, adjustments, ratio and bar finder)
    // must be disabled.
    for (const char *name : {"spedUp", "spedLeft", "spedDown", "spedRight", "spedtBrightness", "spedtContrast",
                             "spedtSaturation", "spedtExposure", "trcBrightness", "cmbRatio", "btnFindBars"})
        EXPECT_FALSE(crop.findChild<QWidget *>(name)->isEnabled()) << name;
}

TEST_F(Editors, TheMainWindowOpensTheEditorsForTheSelectedRow)
{
    addFile(Fixture("clip.mkv"));
    TlvFilesRecord &second = addFile(Fixture("clip.mp4"));
    // With row 1 selected, the editor must open for the second file and not for row 0.
    window().FileView()->SelectRow(1);
    // onModal answers the crop editor once it is shown modal: it sets saturation to 100, then
    // presses Ok.
    onModal([](QWidget *modal) {
        ASSERT_NE(qobject_cast<TfrmCrop *>(modal), nullptr);
        modal->findChild<QSlider *>("trcSaturation")->setValue(100);
        QTest::mouseClick(modal->findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    });
    window().OpenCropEditor();
    EXPECT_EQ(second.Saturation, 100);
    // The other row keeps 255.
    EXPECT_EQ(window().Files().row(0).Record->Saturation, 255);

    // The trim editor is opened twice and cancelled both times.
    for (int i = 0; i < 2; ++i) {
        onModal([](QWidget *modal) {
            ASSERT_NE(qobject_cast<TfrmTrim *>(modal), nullptr);
            QTest::mouseClick(modal->findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
        });
        window().OpenTrimEditor();
    }
    EXPECT_NE(window().TrimEditor(), nullptr) << "the trim editor is made once and kept";
}

TEST_F(Editors, TheListThePreviewAndTheTrimEditorWriteALengthAlike)
{
    // Lengths that show the rounding: whole seconds, the end of a 30 fps picture, more
    // than an hour, and sound only that ends on half a millisecond (9876 samples at 8 kHz).
    struct Case
    {
        const char *file;
        QStringList make;
        const char *length;
    };
    // Builds ffmpeg arguments for a generated lavfi picture source, cut to a frame count and
    // stored losslessly as FFV1.
    const auto video = [](const char *source, const char *frames) {
        return QStringList{"-f", "lavfi", "-i", source, "-frames:v", frames, "-c:v", "ffv1"};
    };
    // 250 frames at 25 fps give 10 s. 299 frames at 30 fps give 9.9667 s, shown as 9.966. 7451
    // frames at 2 fps give 3725.5 s, shown as 1:02:05.500. 9876 samples at 8 kHz give 1.2345 s,
    // shown as 1.235.
    const Case cases[] = {
        {"ten.mkv", video("testsrc2=size=64x48:rate=25", "250"), "0:00:10.000"},
        {"short.mkv", video("testsrc2=size=64x48:rate=30", "299"), "0:00:09.966"},
        {"hour.mkv", video("color=c=gray:size=16x16:rate=2", "7451"), "1:02:05.500"},
        {"tone.wav",
         {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=8000", "-af", "atrim=end_sample=9876", "-c:a",
          "pcm_s16le"},
         "0:00:01.235"},
    };
    QDir().mkpath(tempPath("lengths"));
    QStringList files;
    for (const Case &c : cases) {
        files.append(tempPath(QStringLiteral("lengths/") + c.file));
        // Each file is made by running ffmpeg with the case's arguments, with the output path
        // last.
        ASSERT_TRUE(media::RunFFmpeg(c.make + QStringList{files.last()})) << c.file;
    }
    Open();
    addThroughDialog(files);
    ASSERT_EQ(window().Files().count(), 4);
    TFileListModel &model = window().FileModel();
    TfrmTrim trim(&window());
    for (int row = 0; row < 4; ++row) {
        const Case &c = cases[row];
        const auto column = [&](int which) { return model.data(model.index(row, which), Qt::DisplayRole).toString(); };
        EXPECT_EQ(column(TFileListModel::Length), c.length) << c.file;
        EXPECT_EQ(column(TFileListModel::TrimmedLength), c.length) << c.file << ": nothing trimmed";
        // The seconds stay in the row as numbers, as the saved list keeps them.
        EXPECT_EQ(window().Files().row(row).SubItems.mid(0, 2),
                  QStringList(2, QString::number(int(media::DurationOf(media::Probe(files[row]))))))
            << c.file;

        // Plays the row in the preview and waits for the time label to move. The label must then
        // end on the file's length.
        window().FileView()->SelectRow(row);
        click("imgbtnPlay");
        EXPECT_TRUE(WaitFor([&] { return child<QLabel>("lblPTS")->text() != "0:00:00.000"; })) << c.file;
        EXPECT_EQ(child<QLabel>("lblPTS")->text(), c.length) << c.file;
        click("imgbtnStop");

        // The same trim editor is reused for every row through SetRow.
        trim.SetRow(model, row);
        trim.show();
        EXPECT_EQ(trim.Playback().DurationLabel()->text(), c.length) << c.file;
        EXPECT_EQ(trim.EndText(), c.length) << c.file << ": the whole file";
        trim.reject();
    }

    // A trim shows the length kept the same way.
    trim.SetRow(model, 0);
    trim.show();
    QTRY_VERIFY_WITH_TIMEOUT(trim.Playback().PicturesKnown(), 10000);
    auto *start = trim.findChild<QLineEdit *>("edtStart");
    start->setFocus();
    start->selectAll();
    QTest::keyClicks(start, "2.5");
    QTest::keyClick(start, Qt::Key_Return);
    QTest::mouseClick(trim.findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    // A start of 2.5 s falls in the 25 fps picture that starts at 2.48 s, so 10.000 − 2.48 = 7.520
    // s are kept, while the full length stays 10.000.
    EXPECT_EQ(model.data(model.index(0, TFileListModel::TrimmedLength), Qt::DisplayRole).toString(), "0:00:07.520");
    EXPECT_EQ(model.data(model.index(0, TFileListModel::Length), Qt::DisplayRole).toString(), "0:00:10.000");
}

} // namespace
