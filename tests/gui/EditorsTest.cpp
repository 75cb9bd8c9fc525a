#include "GuiTest.h"
#include "Media.h"
#include "core/GlobalUnit.h"
#include "editing/ConversionHook.h"
#include "gui/editors/WinCrop.h"
#include "gui/editors/WinTrim.h"
#include "gui/widgets/EditorPlayback.h"
#include "gui/widgets/FileListView.h"
#include "gui/widgets/RectTracker.h"
#include "gui/widgets/TrackBar2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QThread>
#include <QTimer>

namespace {

using media::Fixture;

class Editors : public MainWindowEnv
{
protected:
    TlvFilesRecord &addFile(const QString &path)
    {
        if (!m_open)
            Open();
        m_open = true;
        addThroughDialog({path});
        return *window().Files().row(window().Files().count() - 1).Record;
    }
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
        const QJsonObject video = media::StreamOf(media::Probe(path), "video");
        return QString("%1x%2").arg(video["width"].toInt()).arg(video["height"].toInt());
    }

    bool m_open = false;
};

TEST_F(Editors, TheCropEditorOpensWithTheItemsMarginsAndAdjustments)
{
    TlvFilesRecord &item = addFile(Fixture("clip.mkv"));
    item.CropUpView = 10;
    item.CropLeftView = 20;
    item.CropDownView = 30;
    item.CropRightView = 40;
    item.Brightness = 300;
    TfrmCrop crop(item, &window());
    crop.show();
    EXPECT_EQ(crop.VideoSize(), QSize(320, 240));
    EXPECT_EQ(crop.PictureArea(), QRect(9, 1, 402, 301));
    EXPECT_EQ(crop.Tracker()->geometry(), QRect(29, 11, 342, 261));
    EXPECT_TRUE(crop.Tracker()->isVisible());
    // 10 × 240 / 301 = 7.97 → 8; 20 × 320 / 402 = 15.9 → 16; 30 → 23.9 → 24; 40 → 31.8 → 32.
    EXPECT_EQ(crop.Crop(), (TCropMargins{8, 16, 24, 32}));
    EXPECT_EQ(crop.findChild<QSlider *>("trcBrightness")->value(), 300);
    EXPECT_EQ(crop.findChild<QSpinBox *>("spedtBrightness")->value(), 300);
    EXPECT_EQ(crop.findChild<QSpinBox *>("spedLeft")->value(), 20);
    // H.264 at the source's size: the crop is fitted back into 320 × 240.
    EXPECT_EQ(crop.OutputSizeText(), "Output picture: 320 \u00d7 240 (the crop, 272 \u00d7 208, fitted in by the "
                                     "output format)");
    EXPECT_FALSE(crop.Playback().PlayButton()->isEnabled());
    EXPECT_TRUE(crop.Playback().PauseButton()->isEnabled());
}

TEST_F(Editors, TheCropRectangleStaysInsideThePicture)
{
    TlvFilesRecord &item = addFile(Fixture("clip.mkv"));
    item.CropUpView = item.CropLeftView = item.CropDownView = item.CropRightView = 50;
    TfrmCrop crop(item, &window());
    crop.show();
    TRectTracker *tracker = crop.Tracker();
    const QRect area = crop.PictureArea();
    const QSize size = tracker->size();
    // Moved by its middle far past the right edge: it stops there, its size kept.
    const QPoint middle = tracker->rect().center();
    drag(tracker, middle, middle + QPoint(300, 0));
    EXPECT_EQ(tracker->geometry().right(), area.right());
    EXPECT_EQ(tracker->size(), size);
    EXPECT_EQ(crop.Margins().Right, 0);
    EXPECT_EQ(crop.Margins().Left, area.width() - size.width());
    // The left handle dragged past the left edge: pinned there, the right edge stays.
    const int right = tracker->geometry().right();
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
        crop.reject();
    }
    EXPECT_EQ(item.Contrast, 0);
    EXPECT_EQ(item.CropLeft, 0);
    EXPECT_EQ(item.CropLeftView, 0);
    TfrmCrop crop(item, &window());
    crop.show();
    crop.findChild<QSlider *>("trcContrast")->setValue(40);
    drag(crop.Tracker(), QPoint(2, 2), QPoint(42, 32));
    const TCropMargins shown = crop.Crop();
    QTest::mouseClick(crop.findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    EXPECT_EQ(item.Contrast, 40);
    EXPECT_EQ(item.CropLeftView, 40);
    EXPECT_EQ(item.CropUpView, 30);
    EXPECT_EQ(item.CropLeft, shown.Left);
    EXPECT_EQ(item.CropTop, shown.Up);
    EXPECT_GT(item.CropLeft, 0);
    EXPECT_EQ(item.CropLeft % 2, 0);
    EXPECT_EQ(TFFPlayer::LiveSessions(), 0) << "closing closes the file";
}

TEST_F(Editors, TheOutputBoxDoesWhatTheConversionDoes)
{
    TlvFilesRecord &item = addFile(Fixture("clip.mkv"));
    item.CropLeftView = 20;
    TfrmCrop crop(item, &window());
    crop.show();
    crop.Playback().imgbtnpauseClick();
    QTest::qWait(200);
    crop.Timer1Timer();
    const QImage shown = crop.Player().CurrentPicture();
    const QRect cut(crop.Crop().Left, 0, 320 - crop.Crop().Left, 240);
    EXPECT_EQ(crop.OutputPicture(), shown.copy(cut)) << "neutral: the plain cropped picture";

    // Exposure alone: the same steps as the conversion's frame hook, and nothing more.
    crop.findChild<QSlider *>("trcExposure")->setValue(1);
    crop.Timer1Timer();
    QImage expected = shown.copy();
    TFrameEdits edits;
    edits.Exposure = 1;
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
    QTest::keyClicks(box, "12");
    EXPECT_EQ(bar->value(), 12) << "each number typed goes to the bar";
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Minus);
    EXPECT_TRUE(shell.messages.empty()) << "not while typing";
    QTest::keyClick(box, Qt::Key_Return);
    QTest::qWait(20);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, "'-' is not a valid integer value.");
    EXPECT_EQ(shell.messages[0].icon, platform::MsgIcon::Error);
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
        shown = crop.OutputSizeText();
        QTest::mouseClick(crop.findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    }
    startBatch();
    ASSERT_EQ(progressText(0), "100%");
    const QString output = outDir() + "/border_(new).mp4";
    QString size = probeSize(output);
    EXPECT_TRUE(shown.startsWith("Output picture: " + size.replace('x', QString(" \u00d7 "))))
        << shown.toStdString() << " / " << probeSize(output).toStdString();
    // The bars are gone: the picture's left column and upper rows are green (0, 128, 0).
    const media::Picture frame = media::Frame(output, 10);
    ASSERT_FALSE(frame.isNull());
    const uint8_t *left = frame.at(1, frame.height / 2);
    EXPECT_GT(left[1], 100);
    EXPECT_LT(left[0], 50) << "no red at the left";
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
    EXPECT_EQ(trim.Marks().Start, 0);
    EXPECT_EQ(trim.Marks().End, 30);
    EXPECT_EQ(trim.Marks().R, 822);
    EXPECT_EQ(trim.StartText(), "0:00:00.000");
    EXPECT_EQ(trim.EndText(), "0:00:29.960") << "the last picture before the end";
    EXPECT_EQ(trim.Playback().Slider()->Maximum(), 30);

    TTrackBar2 *range = trim.RangeSlider();
    QTest::mouseClick(range, Qt::LeftButton, {}, QPoint(200, 10)); // start: truncate(192 / 838 × 30) = 6
    QTest::mouseClick(range, Qt::LeftButton, {}, QPoint(600, 10)); // end: truncate(592 / 822 × 30) = 21
    EXPECT_EQ(trim.Marks().Start, 6);
    EXPECT_EQ(trim.Marks().End, 21);
    EXPECT_EQ(trim.StartText(), "0:00:06.000");
    EXPECT_EQ(trim.EndText(), "0:00:20.960");
    // The arrow keys step the thumb moved last, a second at a time.
    QTest::keyClick(&trim, Qt::Key_Right);
    EXPECT_EQ(trim.Marks().End, 22);
    QTest::keyClick(&trim, Qt::Key_Left);
    EXPECT_EQ(trim.Marks().End, 21);
    QTest::mouseClick(trim.findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    EXPECT_EQ(item.TrimStart, 6000000);
    EXPECT_EQ(item.TrimLength, 15000000);
    EXPECT_EQ(window().Files().row(0).SubItems[1], "15");

    // Shown again, the thumbs stand where the item says; Cancel keeps the item.
    trim.show();
    EXPECT_EQ(trim.Marks().L, 164); // round(6 / 30 × 822)
    EXPECT_EQ(trim.Marks().R, 575); // round(21 / 30 × 822)
    QTest::mouseClick(range, Qt::LeftButton, {}, QPoint(5, 10));
    QTest::mouseClick(trim.findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
    EXPECT_EQ(item.TrimStart, 6000000);

    // The conversion takes exactly that part.
    startBatch();
    ASSERT_EQ(progressText(0), "100%");
    EXPECT_NEAR(media::DurationOf(media::Probe(outDir() + "/long_(new).mp4")), 15.0, 0.1);
}

TEST_F(Editors, TheMainWindowOpensTheEditorsForTheSelectedRow)
{
    addFile(Fixture("clip.mkv"));
    TlvFilesRecord &second = addFile(Fixture("clip.mp4"));
    window().FileView()->SelectRow(1);
    onModal([](QWidget *modal) {
        ASSERT_NE(qobject_cast<TfrmCrop *>(modal), nullptr);
        modal->findChild<QSlider *>("trcSaturation")->setValue(100);
        QTest::mouseClick(modal->findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    });
    window().Crop2Click();
    EXPECT_EQ(second.Saturation, 100);
    EXPECT_EQ(window().Files().row(0).Record->Saturation, 255);

    for (int i = 0; i < 2; ++i) {
        onModal([](QWidget *modal) {
            ASSERT_NE(qobject_cast<TfrmTrim *>(modal), nullptr);
            QTest::mouseClick(modal->findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
        });
        window().Trim1Click();
    }
    EXPECT_NE(window().TrimEditor(), nullptr) << "the trim editor is made once and kept";
}

} // namespace
