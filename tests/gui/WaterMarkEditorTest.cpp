/*
 * Drives the watermark editor window through its named child widgets, synthetic mouse and key
 * events and a recording shell, then checks its rows, picture layers, controls and what it writes
 * back into the conversion item's records. The WaterMarkEditor fixture builds the editor directly
 * over an item it owns. WaterMarkFromMainWindow opens the editor modally from the main window and
 * runs each test's steps from a polling timer. Some of those tests then run a conversion and
 * measure the output frames. StoredText and StoredImage build records the way a saved item holds
 * them, so a test can open the editor on existing watermarks.
 */
#include "GuiTest.h"
#include "Media.h"
#include "core/GlobalUnit.h"
#include "editing/PlaybackRules.h"
#include "engine/EngineLog.h"
#include "gui/editors/WinWaterMark.h"
#include "gui/editors/WmLayer.h"
#include "gui/editors/WmLayerView.h"
#include "gui/editors/WmTimeWindow.h"
#include "gui/widgets/FileListView.h"
#include "gui/widgets/TrackBar2.h"
#include "jobs/ConversionItem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <mutex>

namespace {

using media::Fixture;

// Mouse events with the left button held, as a drag sends them.
void Mouse(QWidget *w, QEvent::Type type, QPointF at)
{
    // Qt reports no changing button on a move. On a release nothing stays held. So a move carries
    // NoButton with Left held, a press carries Left with Left held, and a release carries Left
    // with nothing held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // The global position is mapped from the widget position so that handlers reading either one
    // see the same point.
    QMouseEvent event(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    // sendEvent delivers synchronously, so the editor has reacted by the time this returns and
    // callers can check the result at once.
    QApplication::sendEvent(w, &event);
}

// Sends a press at from, then steps evenly spaced moves, then a release. The last move lands
// exactly on to, because i reaches steps. For example, (0,0) to (10,0) in 5 steps moves through x
// = 2, 4, 6, 8, 10.
void Drag(QWidget *w, QPointF from, QPointF to, int steps = 5)
{
    Mouse(w, QEvent::MouseButtonPress, from);
    for (int i = 1; i <= steps; ++i)
        Mouse(w, QEvent::MouseMove, from + (to - from) * (double(i) / steps));
    Mouse(w, QEvent::MouseButtonRelease, to);
}

// A solid picture file for image items.
QString SolidBmp(const QString &path, QSize size, QColor color)
{
    // RGB888 has no alpha channel, so every pixel of the file is the opaque fill colour.
    QImage image(size, QImage::Format_RGB888);
    image.fill(color);
    // EXPECT rather than ASSERT records a failed write but still returns the path, so the caller
    // can pass the call inline.
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

// Builds a text record as if saved earlier: the first font face, size 20, bold red on an opaque
// yellow box, with the given place, opacity and window in seconds.
std::unique_ptr<TWmRec> StoredText(const QString &text, int x, int y, int opacity, int start, int end)
{
    auto item = std::make_unique<TWmRec>();
    item->Kind = TWmKind::Text;
    item->Text = text;
    item->Font.Name = FirstFontFace();
    item->Font.Size = 20;
    item->Font.Bold = true;
    item->Font.Color = platform::clRed;
    item->BackColor = platform::clYellow;
    item->OpaqueBack = true;
    // The size is measured only after every font field is set, so the stored width and height
    // match what the editor lays out for this font. Tests compare layer rectangles against these
    // two numbers.
    const QSize size = MeasureWmText(text, item->Font);
    item->TextWidth = size.width();
    item->TextHeight = size.height();
    item->TextLeft = x;
    item->TextTop = y;
    item->TextOpacity = opacity;
    item->StartSec = start;
    item->EndSec = end;
    return item;
}

// The stored size is always 24 × 16, whatever the file holds. The tests below show that it only
// survives when the file cannot be read. A readable 40 × 30 picture lays out at 40 × 30.
std::unique_ptr<TWmRec> StoredImage(const QString &file, int x, int y, int opacity, int start, int end)
{
    auto item = std::make_unique<TWmRec>();
    item->Kind = TWmKind::Image;
    item->ImageFile = file;
    item->ImageLeft = x;
    item->ImageTop = y;
    item->ImageWidth = 24;
    item->ImageHeight = 16;
    item->ImageOpacity = opacity;
    item->StartSec = start;
    item->EndSec = end;
    return item;
}

// The watermark editor over a conversion item of the test's own.
class WaterMarkEditor : public GlobalEnv
{
protected:
    // Destroys the editor, with its player and widgets, while the base environment is still set
    // up, and only then tears that environment down.
    void TearDown() override
    {
        editor.reset();
        GlobalEnv::TearDown();
    }

    // SourceFile must be set before construction, which is when the editor reads the item.
    // Assigning a new editor destroys any previous one, so a test can open several times. Ok
    // writes back into this same item, which the tests read afterwards.
    TfrmWaterMark &open(const QString &source)
    {
        item.SourceFile = source;
        editor = std::make_unique<TfrmWaterMark>(item);
        editor->show();
        return *editor;
    }
    // Looks a child up by object name. A missing name is recorded as a failure that carries the
    // name, and null is returned.
    template <typename W> W *child(const char *name) const
    {
        W *found = editor->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void click(const char *name) { QTest::mouseClick(child<QWidget>(name), Qt::LeftButton); }
    // A reference into the editor's row model. It is valid only until rows are added, deleted or
    // moved.
    TWmItemRec &row(int i) { return editor->Rows().Row(i); }
    // The layer's rectangle in picture pixels, the same units as the stored Left/Top values and
    // the slider ranges.
    QRectF layerAt(int i) { return row(i).Layer->Location(); }
    // Writes a solid BMP into the temporary directory and returns its path. The default is 40 × 30
    // magenta.
    QString picture(const QString &name, QSize size = QSize(40, 30), QColor color = Qt::magenta)
    {
        return SolidBmp(tempPath(name), size, color);
    }
    // The editor's own text controls, as one string to compare.
    std::string itemControls() const
    {
        std::string s;
        for (const char *name : {"trcTextHoriz", "trcTextTran", "trcRange", "btnStartUp1", "rb1", "suiFontCmb",
                                 "suiChkBold", "suiColorBoxbackground"})
            s += child<QWidget>(name)->isEnabled() ? '1' : '0';
        return s;
    }
    void addImage(const QString &path)
    {
        // The answer is queued before the click because the button asks the shell's file dialog
        // during the click itself.
        shell.fileAnswers.push_back({path});
        click("btnAddImage");
    }
    // Mouse events for the picture go to the viewport, not to the view widget.
    QWidget *viewport() const { return editor->ImgView()->viewport(); }
    // Where a picture point is on the view's viewport.
    QPointF onView(QPointF picturePoint) const { return editor->ImgView()->Fit().ToView(picturePoint); }

    // The record under edit. The fixture owns it, so it outlives each editor, and tests inspect it
    // after Ok, Cancel or close.
    TlvFilesRecord item;
    std::unique_ptr<TfrmWaterMark> editor;
    // Records file requests, opened links and message boxes, and hands out queued file answers. An
    // empty queue acts as a cancelled dialog.
    RecordingShell shell;
};

TEST_F(WaterMarkEditor, OpensWithoutItemsOnTheDefaultsWithTheItemControlsOff)
{
    open(Fixture("clip.mkv"));
    EXPECT_EQ(editor->windowTitle(), "Water Mark");
    EXPECT_EQ(child<QLabel>("lbl_appname")->text(), "Watermark");
    EXPECT_EQ(editor->Rows().Count(), 0);
    EXPECT_EQ(editor->ImgView()->Selected(), nullptr);
    // No rows means nothing is selected, so all eight item controls are off.
    EXPECT_EQ(itemControls(), "00000000");
    EXPECT_EQ(child<QComboBox>("suiFontCmb")->currentText(), FirstFontFace());
    EXPECT_EQ(child<QComboBox>("suiFontSizeCmb")->currentText(), "26");
    EXPECT_EQ(child<QComboBox>("suiFontSizeCmb")->count(), 64);
    EXPECT_EQ(child<QComboBox>("suiColorBoxcmb")->currentText(), "clBlue");
    EXPECT_EQ(child<QComboBox>("suiColorBoxbackground")->currentText(), "clGreen");
    EXPECT_EQ(child<QComboBox>("suiColorBoxcmb")->count(), 50);
    EXPECT_EQ(child<QSlider>("trcTextTran")->value(), 125);
    EXPECT_EQ(child<QLineEdit>("edtTextTran")->text(), "125");
    EXPECT_TRUE(child<QRadioButton>("rb1")->isChecked());

    // The preview plays the item's file: its duration and picture size set the ranges.
    EXPECT_FALSE(child<QWidget>("imgbtnPlay")->isEnabled());
    EXPECT_TRUE(child<QWidget>("imgbtnpause")->isEnabled());
    // The label shows the whole duration of the 3-second clip, and both track bars take 3 whole
    // seconds as their maximum.
    EXPECT_EQ(child<QLabel>("lblPTS")->text(), "0:00:03.000");
    EXPECT_EQ(child<TTrackBar2>("trcPreview")->Maximum(), 3);
    EXPECT_EQ(editor->TimeWindow()->Maximum(), 3);
    EXPECT_EQ(editor->TimeWindow()->Window(), (TWmWindow{0, 3}));
    // The place sliders range over the picture: 320 × 240 here.
    EXPECT_EQ(child<QSlider>("trcTextHoriz")->maximum(), 320);
    EXPECT_EQ(child<QSlider>("trcTextVert")->maximum(), 240);
    EXPECT_TRUE(editor->Player().Hook());
    // The first picture arrives asynchronously from the player, so the test waits for it before
    // measuring it.
    ASSERT_TRUE(WaitFor([&] { return !editor->ImgView()->Picture().isNull(); }));
    EXPECT_EQ(editor->ImgView()->Picture().size(), QSize(320, 240));

    // Help goes through the shell as a link built from the application's help address.
    click("btnHelp");
    ASSERT_EQ(shell.openedUrls.size(), 1u);
    EXPECT_EQ(shell.openedUrls[0], GlobalObject->HelpUrl() + "watermark.html");
}

TEST_F(WaterMarkEditor, OpensWithTwoStoredItemsAtTheirPlacesTheLastOneSelected)
{
    item.WaterMarks.push_back(StoredText("Stored", 30, 40, 77, 1, 2));
    item.WaterMarks.push_back(StoredImage(picture("logo.bmp", QSize(24, 16)), 100, 50, 200, 0, 3));
    // Kept so the test can check after Ok that the editor updated this object rather than
    // replacing it.
    const TWmRec *first = item.WaterMarks[0].get();
    open(Fixture("clip.mkv"));

    ASSERT_EQ(editor->Rows().Count(), 2);
    EXPECT_EQ(row(0).Text, "Stored");
    EXPECT_EQ(row(1).Text, tempPath("logo.bmp"));
    // A text layer sits at its stored place with its stored measured size. An image layer sits at
    // its stored place with the file's own size, which is 24 × 16 here.
    EXPECT_EQ(layerAt(0), QRectF(30, 40, first->TextWidth, first->TextHeight));
    EXPECT_EQ(layerAt(1), QRectF(100, 50, 24, 16));
    EXPECT_EQ(row(0).Layer->LayerOpacity(), 77);
    EXPECT_EQ(row(1).Layer->LayerOpacity(), 200);
    // Each layer's Tag is its row index. Z values rise with the row index, so later rows draw
    // above earlier ones.
    EXPECT_EQ(row(0).Layer->Tag(), 0);
    EXPECT_EQ(row(1).Layer->Tag(), 1);
    EXPECT_LT(row(0).Layer->zValue(), row(1).Layer->zValue());
    // The stored text keeps its opaque yellow box.
    EXPECT_EQ(row(0).Layer->Bitmap().pixelColor(row(0).Layer->Bitmap().width() - 1, 0), QColor(255, 255, 0));

    // The last row is highlighted and its values are in the controls.
    EXPECT_EQ(editor->HighlightedRow(), 1);
    // Opening highlights the last row, selects its layer and loads its place and opacity into the
    // controls.
    EXPECT_EQ(editor->ImgView()->Selected(), row(1).Layer);
    EXPECT_EQ(child<QSlider>("trcTextHoriz")->value(), 100);
    EXPECT_EQ(child<QSlider>("trcTextVert")->value(), 50);
    EXPECT_EQ(child<QSlider>("trcTextTran")->value(), 200);
    EXPECT_EQ(child<QLineEdit>("edtTextHoriz")->text(), "100");
    EXPECT_EQ(editor->TimeWindow()->Window(), (TWmWindow{0, 3}));
    // An image row: the text controls are off, the others on.
    EXPECT_EQ(itemControls(), "11110000");

    // Clicking the text row shows its values, its window exactly, and changes nothing.
    QTest::mouseClick(editor->List()->viewport(), Qt::LeftButton, {},
                      editor->List()->visualRect(editor->Rows().index(0)).center());
    EXPECT_EQ(editor->HighlightedRow(), 0);
    EXPECT_EQ(editor->ImgView()->Selected(), row(0).Layer);
    EXPECT_EQ(child<QSlider>("trcTextHoriz")->value(), 30);
    EXPECT_EQ(child<QSlider>("trcTextTran")->value(), 77);
    // The window shows exactly 1..2 from the stored values, not clamped or widened to the file's
    // range.
    EXPECT_EQ(editor->TimeWindow()->Window(), (TWmWindow{1, 2}));
    EXPECT_EQ(child<QLineEdit>("edtStart")->text(), "0:00:01.000");
    EXPECT_EQ(child<QLineEdit>("edtEnd")->text(), "0:00:02.000");
    EXPECT_TRUE(child<QRadioButton>("rb1")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("suiChkBold")->isChecked());
    EXPECT_EQ(child<QComboBox>("suiFontSizeCmb")->currentText(), "20");
    EXPECT_EQ(child<QComboBox>("suiColorBoxcmb")->currentText(), "clRed");
    EXPECT_EQ(child<QComboBox>("suiColorBoxbackground")->currentText(), "clYellow");
    // A text row with an opaque box turns on all eight, the background list included.
    EXPECT_EQ(itemControls(), "11111111");
    // Only selecting a row leaves the layer where it was stored.
    EXPECT_EQ(layerAt(0), QRectF(30, 40, first->TextWidth, first->TextHeight));
    EXPECT_EQ(row(0).StartSec, 1);

    // Ok without changes writes back what was stored, into the same items.
    click("btnOk");
    ASSERT_EQ(item.WaterMarks.size(), 2u);
    EXPECT_EQ(item.WaterMarks[0].get(), first);
    EXPECT_EQ(first->TextLeft, 30);
    EXPECT_EQ(first->TextOpacity, 77);
    EXPECT_EQ(item.WaterMarks[1]->ImageLeft, 100);
    EXPECT_EQ(item.WaterMarks[1]->ImageTop, 50);
    EXPECT_EQ(item.WaterMarks[1]->ImageOpacity, 200);
    EXPECT_EQ(item.WaterMarks[1]->EndSec, 3);
}

TEST_F(WaterMarkEditor, AddTextThenTypingHelloTheRowAndTheLayerFollowEachKey)
{
    open(Fixture("clip.mkv"));
    click("btnAddText");
    ASSERT_EQ(editor->Rows().Count(), 1);
    EXPECT_EQ(row(0).Text, "Add Text");
    // Transparent, centred on the picture, at the opacity slider's value, the whole duration.
    EXPECT_TRUE(child<QRadioButton>("rb2")->isChecked());
    EXPECT_FALSE(row(0).OpaqueBack);
    EXPECT_EQ(qAlpha(row(0).Layer->Bitmap().pixel(0, 0)), 0);
    // Centred on 320 × 240 to within a pixel. The measured text size can be odd, which is the
    // reason for the 1-pixel tolerance.
    EXPECT_NEAR(layerAt(0).center().x(), 160, 1.0);
    EXPECT_NEAR(layerAt(0).center().y(), 120, 1.0);
    // New items take the opacity slider's current value, 125 by default, and the whole 0..3
    // window.
    EXPECT_EQ(row(0).Layer->LayerOpacity(), 125);
    EXPECT_EQ(row(0).StartSec, 0);
    EXPECT_EQ(row(0).EndSec, 3);
    EXPECT_EQ(itemControls(), "11111110"); // the background list waits for "Background color"
    // The in-place editor opens with the default text selected, so the first key replaces it.
    QLineEdit *edit = editor->InPlaceEditor();
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->selectedText(), "Add Text");

    const QPointF topLeft = layerAt(0).topLeft();
    QString typed;
    // After every key, the row's text, the list's display text and the layer's bitmap size follow.
    // The top-left corner stays fixed, so the layer grows from that corner, and the selection
    // stays on it.
    for (const QChar key : QStringLiteral("Hello")) {
        QTest::keyClick(edit, key.toLatin1());
        typed += key;
        ASSERT_EQ(row(0).Text, typed);
        EXPECT_EQ(editor->Rows().data(editor->Rows().index(0), Qt::DisplayRole).toString(), typed);
        EXPECT_EQ(row(0).Layer->Bitmap().size(), MeasureWmText(typed, row(0).Font)) << typed.toStdString();
        EXPECT_EQ(layerAt(0).topLeft(), topLeft);
        EXPECT_EQ(editor->ImgView()->Selected(), row(0).Layer);
    }
    // Return closes only the in-place editor. The dialog stays open.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_TRUE(editor->isVisible()); // Enter finished the editing, not the window

    click("btnOk");
    ASSERT_EQ(item.WaterMarks.size(), 1u);
    const TWmRec &hello = *item.WaterMarks[0];
    EXPECT_EQ(hello.Kind, TWmKind::Text);
    EXPECT_EQ(hello.Text, "Hello");
    EXPECT_EQ(QSize(hello.TextWidth, hello.TextHeight), MeasureWmText("Hello", hello.Font));
    // The stored left is the layer's left rounded to a whole pixel.
    EXPECT_EQ(hello.TextLeft, qRound(topLeft.x()));
    EXPECT_EQ(hello.TextOpacity, 125);
    EXPECT_FALSE(hello.OpaqueBack);
    // The unchanged controls give blue, size 26 and a green background. The background colour is
    // stored even though the box is transparent.
    EXPECT_EQ(hello.Font.Color, platform::clBlue);
    EXPECT_EQ(hello.Font.Size, 26);
    EXPECT_EQ(hello.BackColor, 0x008000u);
    EXPECT_EQ(hello.EndSec, 3);
}

TEST_F(WaterMarkEditor, AddImageCancelledOrUnreadableAddsNothingAndThePreviewGoesOn)
{
    open(Fixture("clip.mkv"));
    // No answer is queued, so the shell answers as a cancelled dialog.
    click("btnAddImage"); // the dialog is cancelled
    ASSERT_EQ(shell.fileRequests.size(), 1u);
    EXPECT_EQ(shell.fileRequests[0].filter, "Bitmap files (*.bmp)|*.bmp");
    EXPECT_FALSE(shell.fileRequests[0].multiple);
    EXPECT_EQ(editor->Rows().Count(), 0);
    EXPECT_TRUE(editor->Player().Hook());
    // Positions count microseconds (40 000 per picture at 25 pictures a second), so 200 000 means
    // 0.2 s of further play after the cancelled dialog.
    const int64_t before = editor->Player().Position();
    EXPECT_TRUE(WaitFor([&] { return editor->Player().Position() > before + 200000; }));

    // A file that holds no picture: the application's error box, no row, the hook back on.
    const QString notes = tempPath("notes.bmp");
    writeAll(notes, "no picture here");
    addImage(notes);
    EXPECT_EQ(editor->Rows().Count(), 0);
    EXPECT_TRUE(editor->Player().Hook());
    ASSERT_EQ(shell.messages.size(), 1u);
    // The error box names the unreadable file, and the player's hook is back on afterwards.
    EXPECT_TRUE(shell.messages[0].text.contains(notes)) << shell.messages[0].text.toStdString();
    EXPECT_EQ(shell.messages[0].icon, platform::MsgIcon::Error);

    addImage(picture("logo.bmp"));
    ASSERT_EQ(editor->Rows().Count(), 1);
    EXPECT_EQ(row(0).Kind, TWmKind::Image);
    // A readable picture keeps its own 40 × 30 size and is centred exactly: its left is 140 and
    // its top is 105 on 320 × 240.
    EXPECT_EQ(layerAt(0).size(), QSizeF(40, 30));
    EXPECT_EQ(layerAt(0).center(), QPointF(160, 120));
    EXPECT_EQ(itemControls(), "11110000");
}

TEST_F(WaterMarkEditor, ALayerDraggedPartlyOutToTheLeftStopsFollowingTheSlider)
{
    open(Fixture("clip.mkv"));
    addImage(picture("logo.bmp"));
    QSlider *horiz = child<QSlider>("trcTextHoriz");
    // From the layer's middle 160 picture pixels to the left: its left edge goes to -20.
    Drag(viewport(), onView(QPointF(160, 120)), onView(QPointF(0, 120)));
    EXPECT_NEAR(layerAt(0).left(), -20, 0.6);
    // The slider cannot go below 0, so it shows 0. While the layer sticks out, setting the slider
    // does not move it.
    EXPECT_EQ(horiz->value(), 0);
    EXPECT_EQ(child<QLineEdit>("edtTextHoriz")->text(), "0");
    horiz->setValue(50);
    EXPECT_NEAR(layerAt(0).left(), -20, 0.6);

    // Back inside, the layer snaps to whole pixels and the slider moves it again.
    Drag(viewport(), onView(QPointF(0, 120)), onView(QPointF(100.3, 120.2)));
    EXPECT_EQ(layerAt(0).left(), double(horiz->value()));
    EXPECT_EQ(layerAt(0).top(), double(child<QSlider>("trcTextVert")->value()));
    EXPECT_NEAR(layerAt(0).left(), 80, 1);
    horiz->setValue(60);
    EXPECT_EQ(layerAt(0).left(), 60);
    child<QSlider>("trcTextVert")->setValue(7);
    EXPECT_EQ(layerAt(0).top(), 7);
    child<QSlider>("trcTextTran")->setValue(33);
    // The opacity slider sets the selected layer's opacity directly.
    EXPECT_EQ(row(0).Layer->LayerOpacity(), 33);
}

TEST_F(WaterMarkEditor, PressingALayerSelectsItsRow)
{
    // Two readable 40 × 30 pictures: a covers 10..50 × 10..40 and b sits at 200,150. The press at
    // (20,20) falls only on a.
    item.WaterMarks.push_back(StoredImage(picture("a.bmp"), 10, 10, 255, 0, 3));
    item.WaterMarks.push_back(StoredImage(picture("b.bmp"), 200, 150, 255, 0, 3));
    open(Fixture("clip.mkv"));
    // Before the press, the last row, b, is highlighted.
    ASSERT_EQ(editor->HighlightedRow(), 1);
    Mouse(viewport(), QEvent::MouseButtonPress, onView(QPointF(20, 20)));
    Mouse(viewport(), QEvent::MouseButtonRelease, onView(QPointF(20, 20)));
    EXPECT_EQ(editor->HighlightedRow(), 0);
    EXPECT_EQ(editor->ImgView()->Selected(), row(0).Layer);
    EXPECT_EQ(child<QSlider>("trcTextHoriz")->value(), 10);
    // The selection frame lies around the layer, in view pixels.
    const QRectF frame = editor->ImgView()->SelectionFrame();
    EXPECT_NEAR(frame.left(), onView(QPointF(10, 10)).x(), 0.01);
    EXPECT_NEAR(frame.right(), onView(QPointF(50, 40)).x(), 0.01);
}

TEST_F(WaterMarkEditor, TheStartThumbAndTheArrowsSetTheRowsWindow)
{
    open(Fixture("long.mkv")); // 30 s
    click("btnAddText");
    TTrackBar2 *range = child<TTrackBar2>("trcRange");
    ASSERT_EQ(editor->TimeWindow()->Maximum(), 30);
    // The thumb's pixel is its left edge. Adding half the thumb width aims the mouse at its
    // middle, and the thumbs move across width − ThumbWidth pixels.
    const int half = range->ThumbWidth() / 2;
    const int usable = range->width() - range->ThumbWidth();
    // The pixel of second 10 on the 0..30 range, moved to the thumb's middle so the drag ends with
    // the thumb's left edge at RangeThumbPixel.
    const int atTen = RangeThumbPixel(10, 30, usable) + half;
    // ThumbX(false) is the start thumb. The drag grabs its middle and moves it to second 10. The
    // end stays at 30.
    Drag(range, QPointF(editor->TimeWindow()->ThumbX(false) + half, range->height() / 2),
         QPointF(atTen, range->height() / 2));
    EXPECT_EQ(row(0).StartSec, 10);
    EXPECT_EQ(row(0).EndSec, 30);
    EXPECT_EQ(child<QLineEdit>("edtStart")->text(), "0:00:10.000");
    EXPECT_EQ(editor->TimeWindow()->ThumbX(false), RangeThumbPixel(10, 30, usable));
    EXPECT_EQ(range->LowerPixel(), editor->TimeWindow()->ThumbX(false));

    // btnStartUp1 raises the start by one second. btnStartUpEndDown lowers the end by one second.
    click("btnStartUp1");
    EXPECT_EQ(row(0).StartSec, 11);
    click("btnStartUpEndDown");
    EXPECT_EQ(row(0).EndSec, 29);
    EXPECT_EQ(child<QLineEdit>("edtEnd")->text(), "0:00:29.000");
    // The end thumb cannot pass the start.
    Drag(range, QPointF(editor->TimeWindow()->ThumbX(true) + half, range->height() / 2),
         QPointF(0, range->height() / 2));
    EXPECT_EQ(row(0).StartSec, 11);
    EXPECT_EQ(row(0).EndSec, 12);
}

TEST_F(WaterMarkEditor, UpOnTheFirstRowAndDownOnTheLastChangeNothing)
{
    for (int i = 0; i < 3; ++i)
        item.WaterMarks.push_back(StoredText(QStringLiteral("row %1").arg(i), 10 * i, 0, 255, 0, 3));
    open(Fixture("clip.mkv"));
    // Returns the row texts in order, and also checks that the z values rise strictly with the row
    // index after every move.
    auto order = [&] {
        QStringList texts;
        for (int i = 0; i < 3; ++i) {
            texts << row(i).Text;
            if (i > 0) {
                EXPECT_LT(row(i - 1).Layer->zValue(), row(i).Layer->zValue());
            }
        }
        return texts.join(',');
    };
    ASSERT_EQ(editor->HighlightedRow(), 2);
    // The last row cannot go further down, and the first cannot go further up. Both leave order
    // and highlight unchanged.
    click("btnDown");
    EXPECT_EQ(order(), "row 0,row 1,row 2");
    EXPECT_EQ(editor->HighlightedRow(), 2);
    editor->List()->setCurrentIndex(editor->Rows().index(0));
    click("btnUp");
    EXPECT_EQ(order(), "row 0,row 1,row 2");
    EXPECT_EQ(editor->HighlightedRow(), 0);

    // Down on row 0 moves it and its layer one step up.
    click("btnDown");
    EXPECT_EQ(order(), "row 1,row 0,row 2");
    EXPECT_EQ(editor->HighlightedRow(), 1);
    EXPECT_EQ(editor->ImgView()->Selected(), row(1).Layer);
    click("btnUp");
    EXPECT_EQ(order(), "row 0,row 1,row 2");
    // Ok writes the rows back in the list's order.
    click("btnOk");
    EXPECT_EQ(item.WaterMarks[0]->Text, "row 0");
    EXPECT_EQ(item.WaterMarks[2]->Text, "row 2");
}

TEST_F(WaterMarkEditor, EditingALowerRowsTextKeepsItsLayerUnderTheLaterOnes)
{
    item.WaterMarks.push_back(StoredText("below", 20, 20, 255, 0, 3));
    item.WaterMarks.push_back(StoredText("above", 30, 25, 255, 0, 3));
    open(Fixture("clip.mkv"));
    QListView *list = editor->List();
    const QRect rowRect = list->visualRect(editor->Rows().index(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect.center());
    // A click selects row 0. A double-click on the selected row opens the in-place editor over it.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowRect.center());
    QLineEdit *edit = editor->InPlaceEditor();
    ASSERT_TRUE(edit->isVisible());
    // The editor's geometry is inset within the row: 21 pixels from the left, 2 below the row's
    // top, 25 narrower than the list and 20 high.
    EXPECT_EQ(edit->geometry(), QRect(21, rowRect.top() + 2, list->width() - 25, 20));
    // The whole stored text was selected, so the typed keys replace it.
    QTest::keyClicks(edit, "Lower text");
    EXPECT_EQ(row(0).Text, "Lower text");
    EXPECT_EQ(row(0).Layer->Bitmap().size(), MeasureWmText("Lower text", row(0).Font));
    // The rebuilt bitmap keeps row 0's layer under row 1's and at the stored corner.
    EXPECT_LT(row(0).Layer->zValue(), row(1).Layer->zValue());
    EXPECT_EQ(layerAt(0).topLeft(), QPointF(20, 20));
    EXPECT_EQ(row(1).Text, "above");
    // The text's style went with it: the stored font stays bold and yellow-boxed.
    EXPECT_TRUE(row(0).Font.Bold);
    EXPECT_TRUE(row(0).OpaqueBack);

    // Esc ends the editing, not the window.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(WaterMarkEditor, FontStyleAndBackgroundRebuildTheSelectedText)
{
    item.WaterMarks.push_back(StoredText("Style", 20, 20, 255, 0, 3));
    open(Fixture("clip.mkv"));
    // The size before the font change, to compare widths with afterwards.
    const QSize plain = layerAt(0).size().toSize();
    child<QComboBox>("suiFontSizeCmb")->setCurrentText("40");
    EXPECT_EQ(row(0).Font.Size, 40);
    EXPECT_GT(layerAt(0).width(), plain.width());
    EXPECT_EQ(layerAt(0).topLeft(), QPointF(20, 20));
    // Choosing the transparent radio turns the background colour list off. The box's right-edge
    // pixel becomes fully transparent.
    child<QRadioButton>("rb2")->setChecked(true);
    EXPECT_FALSE(row(0).OpaqueBack);
    EXPECT_FALSE(child<QWidget>("suiColorBoxbackground")->isEnabled());
    EXPECT_EQ(qAlpha(row(0).Layer->Bitmap().pixel(row(0).Layer->Bitmap().width() - 1, 0)), 0);
    child<QComboBox>("suiColorBoxcmb")->setCurrentText("clLime");
    // clLime as 0x00FF00 is pure green in the colour value.
    EXPECT_EQ(row(0).Font.Color, 0x00FF00u);
    child<QCheckBox>("suiChkItalic")->setChecked(true);
    EXPECT_TRUE(row(0).Font.Italic);
    click("btnOk");
    EXPECT_EQ(item.WaterMarks[0]->Font.Size, 40);
    EXPECT_TRUE(item.WaterMarks[0]->Font.Italic);
    EXPECT_FALSE(item.WaterMarks[0]->OpaqueBack);
    // On Ok, the stored width and height are measured again with the changed font.
    EXPECT_EQ(QSize(item.WaterMarks[0]->TextWidth, item.WaterMarks[0]->TextHeight),
              MeasureWmText("Style", item.WaterMarks[0]->Font));
}

TEST_F(WaterMarkEditor, OkAfterDeletingEveryRowEmptiesTheList)
{
    item.WaterMarks.push_back(StoredText("one", 0, 0, 255, 0, 3));
    item.WaterMarks.push_back(StoredImage(picture("logo.bmp"), 5, 5, 255, 0, 3));
    open(Fixture("clip.mkv"));
    // Deleting the highlighted last row leaves row 0 highlighted and selected. The scene keeps one
    // graphics item, so the deleted layer left it.
    click("btnDelete");
    ASSERT_EQ(editor->Rows().Count(), 1);
    EXPECT_EQ(editor->HighlightedRow(), 0); // the previous row takes over
    EXPECT_EQ(editor->ImgView()->Selected(), row(0).Layer);
    EXPECT_EQ(editor->ImgView()->scene()->items().size(), 1);
    click("btnDelete");
    EXPECT_EQ(editor->Rows().Count(), 0);
    EXPECT_EQ(editor->ImgView()->Selected(), nullptr);
    EXPECT_EQ(itemControls(), "00000000");
    // Delete with no rows is a no-op.
    click("btnDelete"); // nothing left: nothing happens
    click("btnOk");
    EXPECT_TRUE(item.WaterMarks.empty());
    // Ok hides the window, removes the player's hook and ends every player session.
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(editor->Player().Hook());
    EXPECT_EQ(TFFPlayer::LiveSessions(), 0);
}

TEST_F(WaterMarkEditor, CancelAndTheCloseButtonLeaveTheItemAsItWas)
{
    // Each pass builds a fresh item and editor, then changes opacity, place and window, adds a
    // text and deletes a row before leaving by Cancel or by the close button.
    for (const char *how : {"btnCancel", "btnClose"}) {
        item.WaterMarks.clear();
        item.WaterMarks.push_back(StoredText("keep", 12, 13, 99, 1, 2));
        item.WaterMarks.push_back(StoredImage(picture("logo.bmp"), 5, 6, 255, 0, 3));
        const TWmRec *first = item.WaterMarks[0].get();
        open(Fixture("clip.mkv"));
        click("btnAddText");
        QTest::keyClicks(editor->InPlaceEditor(), "new");
        child<QSlider>("trcTextTran")->setValue(3);
        editor->List()->setCurrentIndex(editor->Rows().index(0));
        child<QSlider>("trcTextHoriz")->setValue(200);
        click("btnStartUp1");
        editor->List()->setCurrentIndex(editor->Rows().index(1));
        click("btnDelete");
        click(how);
        EXPECT_FALSE(editor->isVisible()) << how;
        ASSERT_EQ(item.WaterMarks.size(), 2u) << how;
        // The item keeps the same objects with their old values. The rows were edited copies,
        // released when the window closed.
        EXPECT_EQ(item.WaterMarks[0].get(), first);
        EXPECT_EQ(first->TextLeft, 12);
        EXPECT_EQ(first->StartSec, 1);
        EXPECT_EQ(first->TextOpacity, 99);
        EXPECT_EQ(item.WaterMarks[1]->ImageLeft, 5);
        EXPECT_EQ(editor->Rows().Count(), 0) << "the rows are released";
        // Destroying the editor also leaves no player session.
        editor.reset();
        EXPECT_EQ(TFFPlayer::LiveSessions(), 0);
    }
}

TEST_F(WaterMarkEditor, StoredItemsThatCannotBeLaidOutShowAsPlaceholdersAndOkKeepsThem)
{
    const QString gone = tempPath("gone.bmp");
    item.WaterMarks.push_back(StoredImage(gone, 40, 30, 180, 0, 2));
    // An empty text with zero width cannot be laid out, like the vanished picture above it.
    item.WaterMarks.push_back(StoredText("", 7, 8, 255, 0, 3));
    item.WaterMarks[1]->TextWidth = 0;
    open(Fixture("clip.mkv"));
    ASSERT_EQ(editor->Rows().Count(), 2);
    // The vanished picture shows as a placeholder at its stored 24 × 16 rectangle. The reason is
    // on the row and in its tooltip.
    EXPECT_TRUE(row(0).Layer->IsPlaceholder());
    EXPECT_EQ(row(0).Problem, "the file is gone");
    EXPECT_TRUE(editor->Rows().data(editor->Rows().index(0), Qt::ToolTipRole).toString().contains("the file is gone"));
    EXPECT_EQ(layerAt(0), QRectF(40, 30, 24, 16));
    // The stored opacity of 180 is kept for the record, while the placeholder itself is drawn at
    // full opacity so that it stands out.
    EXPECT_EQ(row(0).Layer->LayerOpacity(), 180);
    EXPECT_DOUBLE_EQ(row(0).Layer->opacity(), 1.0); // plainly visible
    EXPECT_TRUE(row(1).Layer->IsPlaceholder());
    EXPECT_EQ(row(1).Text, "");
    EXPECT_EQ(layerAt(1).topLeft(), QPointF(7, 8));

    // Typing a text into the empty row lays it out where the placeholder was.
    const QPoint emptyRow = editor->List()->visualRect(editor->Rows().index(1)).center();
    QTest::mouseClick(editor->List()->viewport(), Qt::LeftButton, {}, emptyRow);
    QTest::mouseDClick(editor->List()->viewport(), Qt::LeftButton, {}, emptyRow);
    ASSERT_TRUE(editor->InPlaceEditor()->isVisible());
    QTest::keyClicks(editor->InPlaceEditor(), "Now");
    // Once it has text, the row gets a real layer at the placeholder's corner.
    EXPECT_FALSE(row(1).Layer->IsPlaceholder());
    EXPECT_EQ(layerAt(1).topLeft(), QPointF(7, 8));

    // Ok writes the placeholder image back unchanged, with its file, place and opacity.
    click("btnOk");
    ASSERT_EQ(item.WaterMarks.size(), 2u);
    EXPECT_EQ(item.WaterMarks[0]->ImageFile, gone);
    EXPECT_EQ(item.WaterMarks[0]->ImageLeft, 40);
    EXPECT_EQ(item.WaterMarks[0]->ImageOpacity, 180);
    EXPECT_EQ(item.WaterMarks[1]->Text, "Now");
}

TEST_F(WaterMarkEditor, WithoutAPictureStoredItemsStayAndNewOnesGetNoTime)
{
    item.WaterMarks.push_back(StoredText("kept", 3, 4, 200, 2, 9));
    open(tempPath("vanished.mkv"));
    // A source that cannot be opened shows an error in the view and turns both playback buttons
    // off.
    EXPECT_TRUE(editor->ImgView()->Message().startsWith("Cannot play this file: "))
        << editor->ImgView()->Message().toStdString();
    EXPECT_FALSE(child<QWidget>("imgbtnPlay")->isEnabled());
    EXPECT_FALSE(child<QWidget>("imgbtnpause")->isEnabled());
    // With no picture size, the place sliders fall back to a range of 0..100.
    EXPECT_EQ(child<QSlider>("trcTextHoriz")->maximum(), 100);
    ASSERT_EQ(editor->Rows().Count(), 1);
    EXPECT_EQ(layerAt(0).topLeft(), QPointF(3, 4));
    // No duration: the time controls stay off, and a new item gets 0..0.
    EXPECT_EQ(itemControls(), "11001111");
    click("btnAddText");
    // A new item gets the window 0..0. The stored 2..9 is kept on Ok and is not clamped to a
    // duration the file does not have.
    EXPECT_EQ(row(1).StartSec, 0);
    EXPECT_EQ(row(1).EndSec, 0);
    EXPECT_FALSE(child<QWidget>("trcRange")->isEnabled());
    click("btnOk");
    ASSERT_EQ(item.WaterMarks.size(), 2u);
    EXPECT_EQ(item.WaterMarks[0]->Text, "kept");
    EXPECT_EQ(item.WaterMarks[0]->StartSec, 2);
    EXPECT_EQ(item.WaterMarks[0]->EndSec, 9);
    EXPECT_EQ(item.WaterMarks[1]->EndSec, 0);
}

TEST_F(WaterMarkEditor, ASoundFileHasNoPicturesToMark)
{
    open(Fixture("tone.wav"));
    // An audio-only source shows this message, keeps the 0..100 slider fallback and turns adding
    // off.
    EXPECT_EQ(editor->ImgView()->Message(), "This file holds no pictures to place watermarks on.");
    EXPECT_EQ(child<QSlider>("trcTextHoriz")->maximum(), 100);
    EXPECT_FALSE(child<QWidget>("btnAddText")->isEnabled()) << "nothing to place it on";
    click("btnOk");
    EXPECT_TRUE(item.WaterMarks.empty());
}

TEST_F(WaterMarkEditor, TimeLabelsAndRangesForLongAndFractionalDurations)
{
    // A missing file, so that only the durations fed in below set the labels and ranges.
    open(tempPath("vanished.mkv"));
    struct Case
    {
        int64_t duration;
        const char *label;
        int track, range;
    };
    // Durations in microseconds. 3 725 400 000 is 3725.4 s: the label shows 1:02:05.400 and both
    // ranges are 3725. 90 600 000 is 90.6 s: the preview track rounds up to 91, while the time
    // window truncates to 90.
    for (const Case &c : {Case{3'725'400'000, "1:02:05.400", 3725, 3725}, Case{90'600'000, "0:01:30.600", 91, 90}}) {
        int sw = 0, sh = 0;
        // Feeds the open callback directly with a 640 × 480 picture. The place sliders take that
        // size.
        editor->Preview().FFPlayerFileOpen(c.duration, 640, 480, sw, sh);
        EXPECT_EQ(child<QLabel>("lblPTS")->text(), c.label);
        EXPECT_EQ(child<TTrackBar2>("trcPreview")->Maximum(), c.track);
        EXPECT_EQ(editor->TimeWindow()->Maximum(), c.range);
        EXPECT_EQ(editor->TimeWindow()->Window(), (TWmWindow{0, c.range}));
        EXPECT_EQ(child<QSlider>("trcTextHoriz")->maximum(), 640);
        EXPECT_EQ(child<QSlider>("trcTextVert")->maximum(), 480);
    }
}

TEST_F(WaterMarkEditor, ALayerShowsOnlyInsideItsWindowAsTheFramesArrive)
{
    // Row 0 shows at 12..13 and row 1 at 0..100, set above the clip's own 3 seconds.
    item.WaterMarks.push_back(StoredText("late", 10, 10, 255, 12, 13));
    item.WaterMarks.push_back(StoredText("always", 10, 60, 255, 0, 100));
    open(Fixture("clip.mkv"));
    // Pausing first keeps the player from delivering its own frames over the ones fed below.
    click("imgbtnpause");
    QTest::qWait(150);
    QImage frame(320, 240, QImage::Format_BGR888);
    struct Case
    {
        int64_t pts;
        bool late;
        const char *label;
    };
    // The window counts whole seconds up to the end second: 13.9 s is inside and 14.0 s is
    // outside. 11.999999 s is outside even though its label rounds to 0:00:12.000. 12.0 s is
    // inside.
    for (const Case &c : {Case{13'900'000, true, "0:00:13.900"}, Case{14'000'000, false, "0:00:14.000"},
                          Case{11'999'999, false, "0:00:12.000"}, Case{12'000'000, true, "0:00:12.000"}}) {
        frame.fill(Qt::gray);
        // A frame is fed through the player's hook with the given time stamp. The shown time
        // changes asynchronously, so the test waits for it.
        editor->Preview().FFPlayerHook(frame, c.pts);
        ASSERT_TRUE(WaitFor([&] { return editor->Preview().ShownTime() == c.pts; }));
        EXPECT_EQ(row(0).Layer->isVisible(), c.late) << c.pts;
        EXPECT_TRUE(row(1).Layer->isVisible());
        EXPECT_EQ(child<QLabel>("lblTime")->text(), c.label);
    }
    // A window changed while nothing plays counts at once: 0..100 becomes 0..3 on this
    // 3-second file, which the frame at 12 s lies outside.
    editor->List()->setCurrentIndex(editor->Rows().index(1));
    // Lowering the end gives 3, the file's maximum. The last frame, at 12 s, lies outside 0..3, so
    // the layer hides without another frame arriving.
    click("btnStartUpEndDown");
    EXPECT_EQ(row(1).EndSec, 3);
    EXPECT_FALSE(row(1).Layer->isVisible());
}

TEST_F(WaterMarkEditor, TheCropIsOutlinedInGreenOnThePicture)
{
    // An odd size (the lavfi sources make even ones; chroma at full resolution).
    const QString odd = tempPath("odd.mkv");
    // An odd size of 321 × 241, with 4:4:4 chroma so no chroma subsampling rounds it, and a
    // lossless codec.
    ASSERT_TRUE(media::RunFFmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=1", "-vf",
                                  "scale=321:241,format=yuv444p", "-c:v", "ffv1", odd}));
    struct Case
    {
        const char *fixture;
        QSize size;
        int top, left, bottom, right;
        QPoint first, last, inside;
    };
    // The first case crops 10 from the top, 20 left, 30 bottom and 40 right on 640 × 480, so the
    // outline runs from (20,10) to (640−40−1, 480−30−1) = (599,449). The second case has no crop
    // and outlines the whole 321 × 241 picture.
    for (const Case &c : {Case{"v640x480.mkv", {640, 480}, 10, 20, 30, 40, {20, 10}, {599, 449}, {22, 12}},
                          Case{"odd.mkv", {321, 241}, 0, 0, 0, 0, {0, 0}, {320, 240}, {2, 2}}}) {
        item.CropTop = c.top;
        item.CropLeft = c.left;
        item.CropBottom = c.bottom;
        item.CropRight = c.right;
        // Odd cases use the file generated above. The others use the named fixture.
        open(c.size.width() % 2 ? odd : Fixture(c.fixture));
        ASSERT_TRUE(WaitFor([&] { return !editor->ImgView()->Picture().isNull(); }));
        const QImage shown = editor->ImgView()->Picture();
        ASSERT_EQ(shown.size(), c.size);
        const QColor green(0, 128, 0);
        // Every corner of the outline and the pixel diagonally inside the first and last corners
        // are green, so the line is at least two pixels thick there. A point further in is not
        // green.
        for (const QPoint p : {c.first, c.first + QPoint(1, 1), c.last, c.last - QPoint(1, 1),
                               QPoint(c.first.x(), c.last.y()), QPoint(c.last.x(), c.first.y())})
            EXPECT_EQ(shown.pixelColor(p), green) << p.x() << "," << p.y();
        EXPECT_NE(shown.pixelColor(c.inside), green);
        // With a crop, the pixels just outside the outline's corners keep the picture's colour.
        if (c.top > 0) {
            EXPECT_NE(shown.pixelColor(c.first - QPoint(1, 1)), green);
            EXPECT_NE(shown.pixelColor(c.last + QPoint(1, 1)), green);
        }
        // The next case needs a new editor on its own crop and source.
        editor.reset();
    }
}

TEST_F(WaterMarkEditor, TheViewFitsThePictureWithoutSmoothingOnACheckerboard)
{
    // 64 × 48, so the fit scales it up more than four times.
    open(Fixture("counter.mkv")); // 64 × 48, scaled up
    ASSERT_TRUE(WaitFor([&] { return !editor->ImgView()->Picture().isNull(); }));
    click("imgbtnpause");
    QTest::qWait(100);
    const TViewFit fit = editor->ImgView()->Fit();
    const QImage view = viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = editor->ImgView()->Picture();
    ASSERT_GT(fit.ScaleX, 4);
    // Every view pixel inside the picture shows the picture pixel it falls in.
    int checked = 0;
    // Samples every 7th view pixel inside the fitted target, one pixel in from the target's edges.
    for (int y = fit.Target.top() + 1; y < fit.Target.bottom(); y += 7)
        for (int x = fit.Target.left() + 1; x < fit.Target.right(); x += 7) {
            const QPointF p = fit.ToPicture(QPointF(x + 0.5, y + 0.5));
            const QPoint source(int(p.x()), int(p.y()));
            // Samples whose mapped point lies within 0.05 of a picture pixel's edge are skipped.
            // At such points rounding could pick either neighbour.
            if (std::abs(p.x() - source.x() - 0.5) > 0.45 || std::abs(p.y() - source.y() - 0.5) > 0.45)
                continue; // on a boundary between two picture pixels
            // Every other sample must equal its source pixel exactly, which only holds when the
            // scaling does no smoothing.
            ASSERT_EQ(view.pixel(x, y), picture.pixel(source)) << x << "," << y;
            ++checked;
        }
    EXPECT_GT(checked, 100);
    // Outside the picture: 13-pixel tiles, grey where column and row have the same parity.
    ASSERT_TRUE(fit.Target.top() > 13 || fit.Target.left() > 13);
    if (fit.Target.top() > 13) {
        EXPECT_EQ(view.pixelColor(3, 3), QColor(0xB0, 0xB0, 0xB0));
        EXPECT_EQ(view.pixelColor(16, 3), QColor(Qt::white));
        EXPECT_EQ(view.pixelColor(16, 16), QColor(0xB0, 0xB0, 0xB0));
    } else {
        EXPECT_EQ(view.pixelColor(3, 3), QColor(0xB0, 0xB0, 0xB0));
        EXPECT_EQ(view.pixelColor(3, 16), QColor(Qt::white));
    }
}

TEST_F(WaterMarkEditor, PlayingToTheEndPausesAtTheStartAndKeepsTheLastPicture)
{
    open(Fixture("counter.mkv")); // 3 s; frame n has luma 3n
    // After playing to the end, the view stops being live and the controls show paused, with the
    // track off.
    ASSERT_TRUE(WaitFor([&] { return !editor->Preview().ViewLive() && editor->isVisible(); }, 10000));
    EXPECT_TRUE(child<QWidget>("imgbtnPlay")->isEnabled());
    EXPECT_FALSE(child<QWidget>("imgbtnpause")->isEnabled());
    EXPECT_FALSE(child<QWidget>("trcPreview")->isEnabled());
    QTest::qWait(300);
    // The last frames, not the first one the player went back to.
    EXPECT_GT(qGreen(editor->ImgView()->Picture().pixel(30, 20)), 150);
    EXPECT_TRUE(editor->Player().IsPausedOrIdle());

    // Play starts again from the beginning: the shown time is soon within the first 1.5 s.
    click("imgbtnPlay");
    EXPECT_TRUE(editor->Preview().ViewLive());
    EXPECT_TRUE(child<QWidget>("trcPreview")->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return editor->Preview().ShownTime() > 0 && editor->Preview().ShownTime() < 1500000; }));
}

TEST_F(WaterMarkEditor, ClickingTheTrackJumpsWaitsHalfASecondAndPlaysOn)
{
    open(Fixture("long.mkv")); // 30 s
    TTrackBar2 *track = child<TTrackBar2>("trcPreview");
    ASSERT_EQ(track->Maximum(), 30);
    click("imgbtnpause");
    // P(x) = x / (width - 6) × 30, truncated (6: half the 13-pixel thumb, rounded to even):
    // the middle of that width is second 15.
    const int x = (track->width() - 6 + 1) / 2;
    QElapsedTimer clock;
    clock.start();
    // The press alone moves the track to 15 and starts seeking, while the player stays paused.
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(x, track->height() / 2));
    EXPECT_EQ(track->Position(), 15);
    EXPECT_TRUE(editor->Preview().Seeking());
    EXPECT_TRUE(editor->Player().IsPausedOrIdle());
    // On release the player resumes only after at least about half a second. It then plays from at
    // least 14.9 s.
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(x, track->height() / 2));
    ASSERT_TRUE(WaitFor([&] { return !editor->Player().IsPausedOrIdle(); }, 3000));
    EXPECT_GE(clock.elapsed(), 450);
    EXPECT_FALSE(editor->Preview().Seeking());
    EXPECT_FALSE(child<QWidget>("imgbtnPlay")->isEnabled());
    EXPECT_TRUE(child<QWidget>("imgbtnpause")->isEnabled());
    EXPECT_GE(editor->Player().Position(), 15'000'000 - 100'000);
    ASSERT_TRUE(WaitFor([&] { return editor->Preview().ShownTime() >= 15'000'000; }));

    // Pause pressed within that half second is the last word.
    QTest::mouseClick(track, Qt::LeftButton, {}, QPoint(x / 2, track->height() / 2));
    click("imgbtnpause");
    QTest::qWait(700);
    EXPECT_TRUE(editor->Player().IsPausedOrIdle());
    EXPECT_TRUE(child<QWidget>("imgbtnPlay")->isEnabled());
}

// --- through the main window ----------------------------------------------------------

class WaterMarkFromMainWindow : public MainWindowEnv
{
protected:
    // Runs steps in the editor once the main window's "&Video Effect && Water Mark" has
    // opened it modally; the steps end it.
    void editWatermarks(const std::function<void(TfrmWaterMark &)> &steps)
    {
        // The timer keeps firing until it is stopped, so ran keeps the steps from running twice.
        bool ran = false;
        // Stopping the main window's preview lets events through before the editor is
        // there: wait for it.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // qobject_cast gives null for any other modal widget, such as a message box, and the
            // poll waits on.
            auto *editor = qobject_cast<TfrmWaterMark *>(QApplication::activeModalWidget());
            if (!editor || ran)
                return;
            ran = true;
            // Stopped before the steps, so events processed during them cannot start the steps
            // again.
            poll.stop();
            steps(*editor);
            // If the steps left the editor open, reject ends its modal loop so that
            // OpenWatermarkEditor returns.
            if (editor->isVisible())
                editor->reject();
        });
        poll.start();
        window().OpenWatermarkEditor();
        // Checks that the editor actually appeared and that the steps ran.
        EXPECT_TRUE(ran);
    }
};

TEST_F(WaterMarkFromMainWindow, EachUseMakesANewEditorForTheSelectedRow)
{
    Open();
    addThroughDialog({Fixture("clip.mkv"), Fixture("long.mkv")});
    // Row 1 is long.mkv. Its main preview is playing when the editor opens.
    window().FileView()->SelectRow(1);
    click("imgbtnPlay");
    editWatermarks([&](TfrmWaterMark &editor) {
        EXPECT_EQ(editor.TimeWindow()->Maximum(), 30);
        // The main window's preview was stopped first.
        EXPECT_EQ(window().Player().Duration(), -1);
        QTest::mouseClick(editor.findChild<QWidget *>("btnAddText"), Qt::LeftButton);
        QTest::mouseClick(editor.findChild<QWidget *>("btnOk"), Qt::LeftButton);
    });
    // A guarded pointer that goes null when that editor is deleted.
    const QPointer<TfrmWaterMark> first = window().WaterMarkEditor();
    ASSERT_EQ(window().Files().row(1).Record->WaterMarks.size(), 1u);
    EXPECT_TRUE(window().Files().row(0).Record->WaterMarks.empty());
    EXPECT_EQ(window().Files().row(1).Record->WaterMarks[0]->Text, "Add Text");

    editWatermarks([&](TfrmWaterMark &editor) {
        // The previous editor has been deleted before the new one opens. The new one loads the
        // saved row from the record.
        EXPECT_TRUE(first.isNull()); // the old window went first
        EXPECT_EQ(editor.Rows().Count(), 1);
    });
    EXPECT_EQ(window().Files().row(1).Record->WaterMarks.size(), 1u);
}

// What you see is what you get: the items placed in the editor are in the converted
// file at the same pixels (within one), and only inside their windows.
TEST_F(WaterMarkFromMainWindow, TheConvertedFramesCarryTheWatermarksWhereTheEditorShowedThem)
{
    // A flat grey picture with millisecond time stamps and sound that starts late.
    const QString source = tempPath("grey.mkv");
    // Flat 0x606060 grey at 352 × 264, 25 pictures a second for 5 s, with sound delayed by 300 ms.
    ASSERT_TRUE(media::RunFFmpeg({"-f", "lavfi", "-i", "color=c=0x606060:size=352x264:rate=25:duration=5", "-f",
                                  "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=4.7", "-af",
                                  "adelay=300|300", "-c:v", "ffv1", "-c:a", "pcm_s16le", source}));
    const QString logo = SolidBmp(tempPath("logo.bmp"), QSize(40, 30), Qt::magenta);
    Open();
    addThroughDialog({source});
    window().FileView()->SelectRow(0);

    QRectF textRect, imageRect;
    editWatermarks([&](TfrmWaterMark &editor) {
        auto find = [&](const char *name) { return editor.findChild<QWidget *>(QString::fromLatin1(name)); };
        auto press = [&](const char *name, int times = 1) {
            for (int i = 0; i < times; ++i)
                QTest::mouseClick(find(name), Qt::LeftButton);
        };
        // Set first because new items take the slider's opacity. At 255 they fully cover the grey.
        static_cast<QSlider *>(find("trcTextTran"))->setValue(255);
        // A text on an opaque box, placed by the sliders, shown from 2 to 3 s.
        press("btnAddText");
        QTest::keyClicks(editor.InPlaceEditor(), "Vintra");
        QTest::keyClick(editor.InPlaceEditor(), Qt::Key_Return);
        static_cast<QRadioButton *>(find("rb1"))->setChecked(true);
        static_cast<QSlider *>(find("trcTextHoriz"))->setValue(31);
        static_cast<QSlider *>(find("trcTextVert"))->setValue(17);
        // Two steps up from 0 and two down from 5 make the window 2..3.
        press("btnStartUp1", 2);
        press("btnStartUpEndDown", 2);
        // A picture dragged with the mouse, shown from 0 to 1 s.
        shell.fileAnswers.push_back({logo});
        press("btnAddImage");
        const TViewFit fit = editor.ImgView()->Fit();
        // Drags the logo from the picture's centre (176,132) so its centre lands at (250.2,190.7).
        // Four steps down then make its window 0..1.
        Drag(editor.ImgView()->viewport(), fit.ToView(QPointF(176, 132)), fit.ToView(QPointF(250.2, 190.7)));
        press("btnStartUpEndDown", 4);
        ASSERT_EQ(editor.Rows().Count(), 2);
        EXPECT_EQ(editor.Rows().Row(0).StartSec, 2);
        EXPECT_EQ(editor.Rows().Row(0).EndSec, 3);
        EXPECT_EQ(editor.Rows().Row(1).EndSec, 1);
        textRect = editor.Rows().Row(0).Layer->Location();
        imageRect = editor.Rows().Row(1).Layer->Location();
        press("btnOk");
    });
    ASSERT_FALSE(textRect.isEmpty());
    // The dragged layer is centred within a pixel of the drop point.
    EXPECT_NEAR(imageRect.center().x(), 250.2, 1);
    EXPECT_NEAR(imageRect.center().y(), 190.7, 1);

    startBatch();
    ASSERT_EQ(progressText(0), "100%");
    const QString out = outDir() + "/grey_(new).mp4";
    ASSERT_TRUE(QFile::exists(out)) << out.toStdString();
    const QJsonObject probe = media::Probe(out);
    ASSERT_EQ(media::StreamOf(probe, "video")["width"].toInt(), 352);
    ASSERT_EQ(media::StreamOf(probe, "video")["height"].toInt(), 264);

    // The box of pixels that differ from the grey picture, per frame.
    auto changed = [&](int n) {
        const media::Picture frame = media::Frame(out, n);
        EXPECT_FALSE(frame.isNull()) << n;
        QRect box;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const uint8_t *p = frame.at(x, y);
                if (std::max({std::abs(p[0] - 0x60), std::abs(p[1] - 0x60), std::abs(p[2] - 0x60)}) > 40)
                    box |= QRect(x, y, 1, 1);
            }
        return box;
    };
    // The wanted rectangle is rounded to whole pixels. Each edge may then be off by one.
    auto near = [](const QRect &got, const QRectF &want) {
        const QRect w(QPoint(qRound(want.left()), qRound(want.top())),
                      QSize(qRound(want.width()), qRound(want.height())));
        return std::abs(got.left() - w.left()) <= 1 && std::abs(got.top() - w.top()) <= 1 &&
               std::abs(got.right() - w.right()) <= 1 && std::abs(got.bottom() - w.bottom()) <= 1;
    };
    struct Case
    {
        int frame; // 25 fps: frame n at n × 40 ms
        const char *shows;
    };
    // Frames 10 (0.40 s) and 49 (1.96 s) fall in the image's 0..1 window, which runs to 2 s.
    // Frames 50 (2.00 s) to 99 (3.96 s) fall in the text's 2..3 window. From frame 100 (4.00 s)
    // on, nothing is drawn.
    for (const Case &c : {Case{10, "image"}, Case{49, "image"}, Case{50, "text"}, Case{99, "text"}, Case{100, "none"},
                          Case{120, "none"}}) {
        const QRect box = changed(c.frame);
        const std::string what = c.shows;
        if (what == "image")
            EXPECT_TRUE(near(box, imageRect))
                << c.frame << ": " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        else if (what == "text")
            EXPECT_TRUE(near(box, textRect))
                << c.frame << ": " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        else
            EXPECT_TRUE(box.isEmpty()) << c.frame;
    }
}

TEST_F(WaterMarkFromMainWindow, AStoredPictureThatIsGoneIsKeptByOkAndNamedByTheConversion)
{
    Open();
    addThroughDialog({Fixture("clip.mkv")});
    window().FileView()->SelectRow(0);
    const QString gone = tempPath("gone.bmp");
    // The image file never existed. Its window 0..0 covers the first second.
    window().Files().row(0).Record->WaterMarks.push_back(StoredImage(gone, 10, 10, 255, 0, 0));
    editWatermarks([&](TfrmWaterMark &editor) {
        ASSERT_EQ(editor.Rows().Count(), 1);
        EXPECT_EQ(editor.Rows().Row(0).Problem, "the file is gone");
        QTest::mouseClick(editor.findChild<QWidget *>("btnOk"), Qt::LeftButton);
    });
    ASSERT_EQ(window().Files().row(0).Record->WaterMarks.size(), 1u);
    EXPECT_EQ(window().Files().row(0).Record->WaterMarks[0]->ImageFile, gone);

    // The handler may be called from other threads, so appends go through the mutex.
    std::mutex logged;
    QStringList lines;
    const auto previous = SetEngineLogHandler([&](const QString &line) {
        std::lock_guard lock(logged);
        lines << line;
    });
    startBatch();
    // The earlier handler is restored once the batch returns.
    SetEngineLogHandler(previous);
    // Asked about first, the file converts; its row and each frame of the first second
    // say which picture is missing.
    ASSERT_FALSE(shell.messages.empty());
    // Before converting, a message asks whether to go on. The row ends with "Warning", and its
    // reason names the picture.
    EXPECT_TRUE(shell.messages.back().text.endsWith("Convert anyway?"));
    EXPECT_EQ(progressText(0), "Warning");
    EXPECT_EQ(window().Files().row(0).Outcome.Reason, "the watermark picture " + gone + ": the file is gone");
    std::lock_guard lock(logged);
    const QStringList named = lines.filter("Error occurs OnCustomHook: ");
    // One log line per frame in the first second: 25 at 25 pictures a second.
    EXPECT_EQ(named.size(), 25);
    ASSERT_FALSE(named.isEmpty());
    EXPECT_TRUE(named[0].contains(gone)) << named[0].toStdString();
}

} // namespace

namespace {

// A watermark held at the bottom right with a 20 pixel margin lands there on sources of
// different sizes, in the editor and in the converted files alike.
TEST_F(WaterMarkFromMainWindow, AnAnchoredWatermarkKeepsItsMarginOnEverySourceSize)
{
    const QString logo = SolidBmp(tempPath("logo.bmp"), QSize(40, 30), Qt::magenta);
    // Row 0 is 320 × 240 and row 1 is 480 × 270.
    const QSize sizes[] = {{320, 240}, {480, 270}};
    Open();
    for (const QSize size : sizes)
        addThroughDialog({Fixture(QString("green%1x%2.mkv").arg(size.width()).arg(size.height()))});
    for (int row = 0; row < 2; ++row) {
        window().FileView()->SelectRow(row);
        const QSize size = sizes[row];
        editWatermarks([&](TfrmWaterMark &editor) {
            editor.findChild<QSlider *>("trcTextTran")->setValue(255);
            shell.fileAnswers.push_back({logo});
            QTest::mouseClick(editor.findChild<QWidget *>("btnAddImage"), Qt::LeftButton);
            auto *margin = editor.findChild<QSpinBox *>("spedAnchorMargin");
            EXPECT_EQ(margin->value(), 20);
            // btnAnchor9 holds the 40 × 30 logo at the bottom right with the 20-pixel margin. On
            // 320 × 240 its top-left goes to (260,190), and the x field shows 260.
            QTest::mouseClick(editor.findChild<QWidget *>("btnAnchor9"), Qt::LeftButton);
            EXPECT_EQ(editor.Rows().Row(0).Layer->Location().topLeft(),
                      QPointF(size.width() - 20 - 40, size.height() - 20 - 30));
            EXPECT_EQ(editor.findChild<QLineEdit *>("edtTextHoriz")->text(), QString::number(size.width() - 60));
            QTest::mouseClick(editor.findChild<QWidget *>("btnOk"), Qt::LeftButton);
        });
        // The record keeps the anchor and the margin, not only the computed place.
        const TWmRec &stored = *window().Files().row(row).Record->WaterMarks.at(0);
        EXPECT_EQ(stored.Anchor, TWmAnchor::BottomRight);
        EXPECT_EQ(stored.AnchorMargin, 20);
    }
    // A typed place frees the watermark again (on the last row, not kept).
    editWatermarks([&](TfrmWaterMark &editor) {
        auto *x = editor.findChild<QLineEdit *>("edtTextHoriz");
        x->setFocus();
        x->selectAll();
        QTest::keyClicks(x, "100");
        QTest::keyClick(x, Qt::Key_Return);
        EXPECT_EQ(editor.Rows().Row(0).Layer->Location().left(), 100);
        EXPECT_EQ(editor.Rows().Row(0).Anchor, TWmAnchor::None);
        EXPECT_FALSE(editor.findChild<QAbstractButton *>("btnAnchor9")->isChecked());
        editor.reject(); // nothing kept
    });

    startBatch();
    for (int row = 0; row < 2; ++row) {
        ASSERT_EQ(progressText(row), "100%");
        const QSize size = sizes[row];
        const QString out = outDir() + QString("/green%1x%2_(new).mp4").arg(size.width()).arg(size.height());
        // Picture 5 of each output is checked against the anchored place.
        const media::Picture frame = media::Frame(out, 5);
        ASSERT_EQ(QSize(frame.width, frame.height), size);
        const auto magenta = [&](int x, int y) {
            const uint8_t *p = frame.at(x, y);
            return p[0] > 180 && p[1] < 80 && p[2] > 180;
        };
        // On 320 × 240, right = 300 and bottom = 220, so the logo spans x 260..299 and y 190..219.
        // The first two checks fall just inside its bottom-right and top-left corners. The last
        // three fall in the right margin, below the logo and left of it.
        const int right = size.width() - 20, bottom = size.height() - 20; // one past the logo
        EXPECT_TRUE(magenta(right - 3, bottom - 3)) << size.width();
        EXPECT_TRUE(magenta(right - 37, bottom - 27)) << size.width();
        EXPECT_FALSE(magenta(right + 3, bottom - 15)) << "the margin at the right";
        EXPECT_FALSE(magenta(right - 20, bottom + 3)) << "the margin below";
        EXPECT_FALSE(magenta(right - 43, bottom - 15)) << "left of the logo";
    }
}

TEST_F(WaterMarkFromMainWindow, TheFontListNamesEachFamilyOnceAndStartsAtACommonOne)
{
    Open();
    addThroughDialog({Fixture("clip.mkv")});
    window().FileView()->SelectRow(0);
    editWatermarks([&](TfrmWaterMark &editor) {
        auto *fonts = editor.findChild<QComboBox *>("suiFontCmb");
        QStringList names;
        for (int i = 0; i < fonts->count(); ++i)
            names << fonts->itemText(i);
        // removeDuplicates returns how many entries it removed. Zero means each family is listed
        // once.
        EXPECT_EQ(names.removeDuplicates(), 0);
        // No family carries a bracketed qualifier after its name.
        EXPECT_FALSE(names.join('\n').contains(" ["));
        EXPECT_EQ(fonts->currentText(), FirstFontFace());
        // A text sized as a share of the picture's height (240 rows here).
        QTest::mouseClick(editor.findChild<QWidget *>("btnAddText"), Qt::LeftButton);
        // Entry 1 of the unit list sizes the text as a share of the picture's height. The size
        // list's data then holds percentages.
        PickEntry(editor.findChild<QComboBox *>("cmbFontUnit"), 1);
        auto *size = editor.findChild<QComboBox *>("suiFontSizeCmb");
        size->setCurrentIndex(size->findData(10));
        const TWmItemRec &text = editor.Rows().Row(0);
        EXPECT_EQ(text.Font.HeightPercent, 10);
        // 10% of 240 rows is 24 pixels. The point size is derived from that percentage, and the
        // font built from the record renders at about 24 pixels.
        EXPECT_EQ(text.Font.Size, PointsForHeightPercent(10, 240));
        EXPECT_NEAR(WmQFont(text.Font).pixelSize(), 24, 2);
        // Back to points: the size stays.
        PickEntry(editor.findChild<QComboBox *>("cmbFontUnit"), 0);
        EXPECT_EQ(editor.Rows().Row(0).Font.HeightPercent, 0);
        EXPECT_EQ(editor.Rows().Row(0).Font.Size, PointsForHeightPercent(10, 240));
    });
}

} // namespace

namespace {

TEST_F(WaterMarkEditor, ASoundFileKeepsItsItemsButOffersNoPictureControls)
{
    item.WaterMarks.push_back(StoredText("kept", 10, 10, 255, 0, 2));
    open(Fixture("tone.wav"));
    ASSERT_EQ(editor->Rows().Count(), 1);
    // An audio-only source keeps its stored item listed, but every control for adding, placing,
    // anchoring, opacity and font is off.
    for (const char *name : {"btnAddText", "btnAddImage", "trcTextHoriz", "edtTextHoriz", "trcTextVert", "edtTextVert",
                             "trcTextTran", "anchorPanel", "suiFontSizeCmb", "suiFontCmb"})
        EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
    click("btnOk");
    EXPECT_EQ(item.WaterMarks.size(), 1u) << "Ok keeps the item";
}

TEST_F(WaterMarkEditor, KeysPlayPauseAndStepOnePictureWhilePaused)
{
    open(Fixture("clip.mkv"));
    // The preview only knows its pictures after the file is probed, which can take a while.
    QTRY_VERIFY_WITH_TIMEOUT(editor->Preview().PicturesKnown(), 10000);
    // Keys only reach the editor once its window is active.
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    QTest::keyClick(editor.get(), Qt::Key_Space);
    EXPECT_FALSE(editor->Preview().Playing());
    QTRY_VERIFY_WITH_TIMEOUT(editor->Preview().ShownTime() >= 0, 5000);
    const int64_t before = editor->Preview().ShownTime();
    // Right steps one picture forward, 40 000 µs at 25 pictures a second. Comma steps back one.
    // Space toggles between playing and paused.
    QTest::keyClick(editor.get(), Qt::Key_Right);
    QTRY_COMPARE_WITH_TIMEOUT(editor->Preview().ShownTime(), before + 40000, 5000); // 25 pictures a second
    QTest::keyClick(editor.get(), Qt::Key_Comma);
    QTRY_COMPARE_WITH_TIMEOUT(editor->Preview().ShownTime(), before, 5000);
    QTest::keyClick(editor.get(), Qt::Key_Space);
    EXPECT_TRUE(editor->Preview().Playing());
}

} // namespace
