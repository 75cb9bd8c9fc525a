/*
 * Tests the watermark editor's rules. These cover writing edited rows back into the TWmRec list,
 * layer geometry between the preview view and the picture, and per-item time windows on the range
 * slider. They also cover the preview's slider numbers, the green crop outline, and text layers
 * drawn the same way the conversion draws them. The last tests cover reasons why an image file
 * cannot be used, and the colour box list. Rows are TWmRowData built by TextRow and ImageRow;
 * WriteWaterMarks and RowFromItem convert between rows and items, so a load followed by a
 * write-back must return the same field values.
 */
#include "editing/WaterMarkEdit.h"
#include "TestEnv.h"
#include "editing/PlaybackRules.h"
#include "editing/WmPreviewRules.h"

#include <QFile>
#include <QPainter>

namespace {

// A text row with every text-only field set, including a visible window from 2 to 7 s, so the
// write-back can be checked field by field.
TWmRowData TextRow(const QString &text, QRectF layer, int opacity = 200)
{
    TWmRowData row;
    row.Kind = TWmKind::Text;
    row.Text = text;
    row.Font.Name = QStringLiteral("Serif");
    row.Font.Size = 30;
    row.Font.Bold = true;
    row.Font.Color = platform::clRed;
    row.BackColor = platform::clYellow;
    row.OpaqueBack = true;
    row.Layer = layer;
    row.Opacity = opacity;
    row.StartSec = 2;
    row.EndSec = 7;
    return row;
}

// An image row with a window from 0 to 3 s; its text fields stay at their defaults.
TWmRowData ImageRow(const QString &file, QRectF layer, int opacity = 90)
{
    TWmRowData row;
    row.Kind = TWmKind::Image;
    row.ImageFile = file;
    row.Layer = layer;
    row.Opacity = opacity;
    row.StartSec = 0;
    row.EndSec = 3;
    return row;
}

// Reads a BGR888 pixel: byte 0 is blue and byte 2 is red, hence the reversed order into QColor.
QColor At(const QImage &img, int x, int y)
{
    const uint8_t *p = img.constScanLine(y) + 3 * x;
    return QColor(p[2], p[1], p[0]);
}

} // namespace

// --- "Ok" writing the rows back --------------------------------------------------------

TEST(WriteWaterMarks, ReusesItemsByIndexMakesNewOnesAndReleasesTheRest)
{
    // Three text items with TextLeft 99, so the test can see which old text fields survive once an
    // item becomes an image.
    TWaterMarks list;
    for (const char *text : {"first", "second", "third"}) {
        list.push_back(std::make_unique<TWmRec>());
        list.back()->Text = QString::fromLatin1(text);
        list.back()->TextLeft = 99;
    }
    // The addresses are kept so the test can prove that items are reused by index rather than
    // rebuilt.
    const TWmRec *kept0 = list[0].get();
    const TWmRec *kept1 = list[1].get();

    // Row 0 turns the old text item into an image item; row 1 stays a text.
    WriteWaterMarks(list, {ImageRow("/pics/logo.bmp", QRectF(10.5, 11.5, 40, 30)),
                           TextRow("Hello", QRectF(-0.5, 2.5, 61.4, 20.6))});
    // Two rows for three items: the third item is released and the first two stay at their old
    // addresses.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].get(), kept0);
    EXPECT_EQ(list[1].get(), kept1);

    const TWmRec &image = *list[0];
    EXPECT_EQ(image.Kind, TWmKind::Image);
    EXPECT_EQ(image.ImageFile, "/pics/logo.bmp");
    // Rounded half to even.
    EXPECT_EQ(image.ImageLeft, 10);
    EXPECT_EQ(image.ImageTop, 12);
    EXPECT_EQ(image.ImageWidth, 40);
    EXPECT_EQ(image.ImageHeight, 30);
    EXPECT_EQ(image.ImageOpacity, 90);
    EXPECT_EQ(image.StartSec, 0);
    EXPECT_EQ(image.EndSec, 3);
    // The text fields keep what they held: drawing ignores them.
    EXPECT_EQ(image.Text, "first");
    EXPECT_EQ(image.TextLeft, 99);

    const TWmRec &text = *list[1];
    EXPECT_EQ(text.Kind, TWmKind::Text);
    EXPECT_EQ(text.Text, "Hello");
    // From the layer (-0.5, 2.5, 61.4, 20.6), -0.5 rounds to 0, 2.5 to 2, 61.4 to 61 and 20.6 to
    // 21.
    EXPECT_EQ(text.TextLeft, 0);
    EXPECT_EQ(text.TextTop, 2);
    EXPECT_EQ(text.TextWidth, 61);
    EXPECT_EQ(text.TextHeight, 21);
    EXPECT_EQ(text.TextOpacity, 200);
    EXPECT_EQ(text.Font, TextRow("", {}).Font);
    EXPECT_EQ(text.BackColor, platform::clYellow);
    EXPECT_TRUE(text.OpaqueBack);
    EXPECT_EQ(text.StartSec, 2);
    EXPECT_EQ(text.EndSec, 7);

    // More rows than items: new items at the end.
    WriteWaterMarks(list, {TextRow("a", {}), TextRow("b", {}), TextRow("c", {}), ImageRow("/x.bmp", {})});
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].get(), kept0);
    EXPECT_EQ(list[3]->Kind, TWmKind::Image);
    EXPECT_EQ(list[3]->ImageFile, "/x.bmp");

    // An empty row list empties the item list.
    WriteWaterMarks(list, {});
    EXPECT_TRUE(list.empty());
}

// Round trip: items become rows through RowFromItem and are written into an empty list. Every
// stored field, including a negative left, an off-picture top and a full opacity, must come back
// equal.
TEST(WriteWaterMarks, LoadingAndWritingBackUnchangedKeepsTheItems)
{
    TWaterMarks list;
    list.push_back(std::make_unique<TWmRec>());
    TWmRec &a = *list.back();
    a.Text = QStringLiteral("Top");
    a.Font.Italic = true;
    a.TextLeft = -7;
    a.TextTop = 400;
    a.TextWidth = 50;
    a.TextHeight = 19;
    a.TextOpacity = 13;
    a.StartSec = 4;
    a.EndSec = 9;
    list.push_back(std::make_unique<TWmRec>());
    TWmRec &b = *list.back();
    b.Kind = TWmKind::Image;
    b.ImageFile = QStringLiteral("/gone.bmp");
    b.ImageLeft = 3;
    b.ImageTop = 5;
    b.ImageWidth = 64;
    b.ImageHeight = 48;
    b.ImageOpacity = 255;

    std::vector<TWmRowData> rows;
    for (const auto &item : list)
        rows.push_back(RowFromItem(*item));
    TWaterMarks copy;
    WriteWaterMarks(copy, rows);
    ASSERT_EQ(copy.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const TWmRec &x = *list[i], &y = *copy[i];
        // Compares all position, opacity, file and window fields of both kinds in one tuple, so
        // the failing index is the only message needed.
        EXPECT_EQ(std::tie(x.Kind, x.Text, x.TextLeft, x.TextTop, x.TextWidth, x.TextHeight, x.TextOpacity, x.ImageFile,
                           x.ImageLeft, x.ImageTop, x.ImageWidth, x.ImageHeight, x.ImageOpacity, x.StartSec, x.EndSec),
                  std::tie(y.Kind, y.Text, y.TextLeft, y.TextTop, y.TextWidth, y.TextHeight, y.TextOpacity, y.ImageFile,
                           y.ImageLeft, y.ImageTop, y.ImageWidth, y.ImageHeight, y.ImageOpacity, y.StartSec, y.EndSec))
            << i;
        EXPECT_EQ(x.Font, y.Font);
    }
}

// --- layer geometry --------------------------------------------------------------------

TEST(LayerGeometry, NewLayersAreCentredOnThePoint)
{
    // The layer is centred on the point: 160 − 61/2 = 129.5 to 190.5 across, and 120 − 15 = 105 to
    // 135 down.
    const QRectF at = CenteredLayer(QPointF(160, 120), QSizeF(61, 30));
    EXPECT_DOUBLE_EQ(at.left(), 129.5);
    EXPECT_DOUBLE_EQ(at.right(), 190.5);
    EXPECT_DOUBLE_EQ(at.top(), 105);
    EXPECT_DOUBLE_EQ(at.bottom(), 135);
}

TEST(LayerGeometry, ASliderMovesALayerOnlyWhileItsEdgeIsInsideThePicture)
{
    struct Case
    {
        double edge;
        int value, maximum;
        std::optional<double> placed;
    };
    // The dragged edge is first rounded half to even. The slider's value is taken only if that
    // rounded edge lies from 0 to the maximum inclusive; otherwise the layer stays where it is.
    const Case cases[] = {
        {120.3, 121, 640, 121.0}, // snaps to the slider's whole pixel
        {-12, 40, 640, {}},       // dragged partly out to the left: stays
        {-0.5, 7, 640, 7.0},      // rounds (to even) to 0: inside
        {-0.6, 7, 640, {}},       // rounds to -1
        {640.4, 600, 640, 600.0}, // the last column is still in range
        {640.5, 600, 640, 600.0}, // ties to even: 640
        {641.5, 600, 640, {}},    // ties to even: 642
    };
    for (const Case &c : cases)
        EXPECT_EQ(EdgeFromSlider(c.edge, c.value, c.maximum), c.placed) << c.edge;
}

TEST(LayerGeometry, ThePictureIsFittedKeepingItsAspectAndCentred)
{
    // 640 × 480 in 420 × 303: fitted to the height, margins of 8 at the sides.
    const TViewFit fit = FitPictureInView(QSize(640, 480), QSize(420, 303));
    EXPECT_EQ(fit.Target, QRect(8, 0, 404, 303));
    EXPECT_NEAR(fit.ScaleX, 404.0 / 640, 1e-12);
    EXPECT_NEAR(fit.ScaleY, 303.0 / 480, 1e-12);
    // The view's centre (210, 151.5) maps back to the picture centre (320, 240); ToView maps the
    // far corner to 8 + 404 = 412 and 303.
    const QPointF centre = fit.ToPicture(QPointF(210, 151.5));
    EXPECT_NEAR(centre.x(), 320, 1e-9);
    EXPECT_NEAR(centre.y(), 240, 1e-9);
    EXPECT_EQ(fit.ToPicture(QPointF(8, 0)), QPointF(0, 0));
    const QPointF corner = fit.ToView(QPointF(640, 480));
    EXPECT_NEAR(corner.x(), 412, 1e-9);
    EXPECT_NEAR(corner.y(), 303, 1e-9);

    // A small picture is scaled up; a wide one fitted to the width.
    const TViewFit up = FitPictureInView(QSize(64, 48), QSize(640, 480));
    EXPECT_EQ(up.Target, QRect(0, 0, 640, 480));
    EXPECT_DOUBLE_EQ(up.ScaleX, 10);
    // 1920 × 800 in 600 × 400: the scale is 600/1920, so the height is 250 and the top is (400 −
    // 250)/2 = 75.
    const TViewFit wide = FitPictureInView(QSize(1920, 800), QSize(600, 400));
    EXPECT_EQ(wide.Target, QRect(0, 75, 600, 250));
}

// --- time windows ----------------------------------------------------------------------

TEST(TimeWindow, NewItemsRunFromZeroToTheWholeSeconds)
{
    // The end is the duration cut to whole seconds: 90.6 s gives 90, and 999 999 µs gives 0.
    EXPECT_EQ(NewItemWindow(90'600'000), (TWmWindow{0, 90}));
    EXPECT_EQ(NewItemWindow(999'999), (TWmWindow{0, 0}));
    // No duration known.
    EXPECT_EQ(NewItemWindow(0), (TWmWindow{0, 0}));
    EXPECT_EQ(NewItemWindow(-1), (TWmWindow{0, 0}));
}

TEST(TimeWindow, TheStartStaysBelowTheEndInsideTheRange)
{
    struct Case
    {
        bool start;
        TWmWindow window;
        int to, maximum;
        TWmWindow expected;
    };
    // The start is kept from 0 to maximum − 1 and below the end, and the end is kept from start +
    // 1 to the maximum. For example, the window 40..50 with maximum 30 pulls the start to 29,
    // which pushes the requested end of 20 up to 30.
    const Case cases[] = {
        {true, {0, 10}, 4, 10, {4, 10}},     {true, {0, 10}, 10, 10, {9, 10}}, {true, {3, 10}, -1, 10, {0, 10}},
        {false, {3, 10}, 11, 10, {3, 10}},   {false, {3, 10}, 2, 10, {3, 4}},  {false, {3, 10}, 7, 10, {3, 7}},
        {true, {12, 13}, 13, 13, {12, 13}}, // a window already at the top
        {true, {5, 50}, 2, 30, {2, 30}},    // a stored window beyond the range comes inside
        {false, {40, 50}, 20, 30, {29, 30}}, {true, {0, 0}, 1, 0, {0, 0}}, // no duration: only 0..0
        {false, {0, 0}, 1, 0, {0, 0}},
    };
    for (const Case &c : cases) {
        const TWmWindow got = c.start ? WithStart(c.window, c.to, c.maximum) : WithEnd(c.window, c.to, c.maximum);
        EXPECT_EQ(got, c.expected) << (c.start ? "start " : "end ") << c.window.Start << ".." << c.window.End << " to "
                                   << c.to;
    }
}

TEST(TimeWindow, ThumbsAndSecondsOnTheRangeSlider)
{
    // A 100 s file on a slider with 822 usable pixels.
    EXPECT_EQ(RangeThumbPixel(49, 100, 822), 403);
    EXPECT_EQ(RangeSecondAt(403, 100, 822), 49);
    EXPECT_EQ(RangeThumbPixel(100, 100, 822), 822);
    EXPECT_EQ(RangeThumbPixel(250, 100, 822), 822);
    EXPECT_EQ(RangeSecondAt(-30, 100, 822), 0);
    EXPECT_EQ(RangeSecondAt(900, 100, 822), 100);
    // Every whole second from 0 to 100 must survive the trip to a pixel and back.
    for (int s = 0; s <= 100; ++s)
        ASSERT_EQ(RangeSecondAt(RangeThumbPixel(s, 100, 822), 100, 822), s);
    // Without a duration every thumb sits at the left.
    EXPECT_EQ(RangeThumbPixel(5, 0, 822), 0);
    EXPECT_EQ(RangeSecondAt(400, 0, 822), 0);
}

TEST(TimeWindow, LayersShowFromTheFirstToTheEndOfTheLastSecond)
{
    // An item shows from StartSec to just before EndSec + 1 seconds, so 12..13 covers 12.0 s up to
    // 13.999999 s.
    EXPECT_TRUE(InWmWindow(12, 13, 13'900'000));
    EXPECT_FALSE(InWmWindow(12, 13, 14'000'000));
    EXPECT_TRUE(InWmWindow(12, 13, 12'000'000));
    EXPECT_FALSE(InWmWindow(12, 13, 11'999'999));
    EXPECT_TRUE(InWmWindow(0, 0, 999'999));
}

// --- the preview's numbers -------------------------------------------------------------

TEST(PreviewRules, TrackAndWindowMaximaForTheDuration)
{
    struct Case
    {
        int64_t duration;
        int track, window;
        const char *label;
    };
    // The track maximum rounds the seconds half to even (90.5 gives 90, 91.5 gives 92); the window
    // maximum cuts them (90.6 gives 90, 91.5 gives 91).
    const Case cases[] = {
        {3'725'400'000, 3725, 3725, "1:02:05.400"},
        {90'600'000, 91, 90, "0:01:30.600"},
        {90'500'000, 90, 90, "0:01:30.500"},
        {91'500'000, 92, 91, "0:01:31.500"},
        {0, 0, 0, "0:00:00.000"},
        {-1, 0, 0, "0:00:00.000"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PreviewTrackMaximum(c.duration), c.track) << c.duration;
        EXPECT_EQ(WindowRangeMaximum(c.duration), c.window) << c.duration;
        EXPECT_EQ(PlayerTimeText(c.duration), c.label) << c.duration;
    }
}

TEST(PreviewRules, APressSeeksToTheNextSecondFirstThenToTheThumb)
{
    // A press at value 10 of 91 first seeks to where value 11 lies, 11/91 of the duration, then to
    // the thumb's own 10/91; with maximum 0 the first seek is 0.
    const TTrackSeek seek = TrackPressSeek(10, 91, 90'600'000);
    EXPECT_EQ(seek.First, int64_t(11.0 / 91 * 90'600'000));
    EXPECT_EQ(seek.Second, int64_t(10.0 / 91 * 90'600'000));
    EXPECT_EQ(TrackPressSeek(0, 0, 5'000'000).First, 0);
}

TEST(PreviewRules, TheCropOutlineIsTwoGreenPixelsOnTheKeptRectangle)
{
    struct Case
    {
        int top, left, bottom, right;
    };
    for (const Case &c : {Case{10, 20, 30, 40}, Case{0, 0, 0, 0}}) {
        // The outline starts at (left, top), and its last column and row lie just inside width −
        // right and height − bottom.
        const QRect outline = CropOutlineRect(QSize(640, 480), c.top, c.left, c.bottom, c.right);
        EXPECT_EQ(outline.topLeft(), QPoint(c.left, c.top));
        EXPECT_EQ(outline.right() + 1, 640 - c.right);
        EXPECT_EQ(outline.bottom() + 1, 480 - c.bottom);

        QImage frame(640, 480, QImage::Format_BGR888);
        frame.fill(QColor(90, 90, 90));
        DrawCropOutline(frame, outline);
        const QColor green(0, 128, 0), grey(90, 90, 90);
        int greens = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                // A pixel is on the line when it is inside the outline but not inside the outline
                // shrunk by 2 on each side, so the line is two pixels thick.
                const bool onLine = outline.contains(x, y) && !outline.adjusted(2, 2, -2, -2).contains(x, y);
                const QColor got = At(frame, x, y);
                ASSERT_EQ(got, onLine ? green : grey) << x << "," << y;
                greens += onLine;
            }
        // Two two-pixel rows span the full width, and two two-pixel columns span the height less
        // the four rows already counted.
        EXPECT_EQ(greens, 2 * 2 * outline.width() + 2 * 2 * (outline.height() - 4));
    }
    // Margins 10/20/30/40: from (20, 10) to (600, 450).
    QImage frame(640, 480, QImage::Format_BGR888);
    frame.fill(Qt::black);
    DrawCropOutline(frame, CropOutlineRect(frame.size(), 10, 20, 30, 40));
    EXPECT_EQ(At(frame, 20, 10), QColor(0, 128, 0));
    EXPECT_EQ(At(frame, 599, 449), QColor(0, 128, 0));
    EXPECT_EQ(At(frame, 600, 450), QColor(Qt::black));
    EXPECT_EQ(At(frame, 19, 10), QColor(Qt::black));
    EXPECT_EQ(At(frame, 22, 12), QColor(Qt::black));
}

// --- the editor's layers and the frames share one layout --------------------------------

TEST(TextLayer, TheLayerIsTheBoxTheFramesGet)
{
    for (const bool opaque : {false, true}) {
        auto item = std::make_unique<TWmRec>();
        item->Text = QStringLiteral("Wag 7");
        item->Font.Size = 22;
        item->Font.Italic = true;
        item->Font.Color = platform::clRed;
        item->BackColor = platform::clLime;
        item->OpaqueBack = opaque;
        // The item's box is given the measured size, so the layer image and the drawn box must
        // agree pixel for pixel.
        const QSize size = MeasureWmText(item->Text, item->Font);
        item->TextWidth = size.width();
        item->TextHeight = size.height();
        item->TextLeft = 7;
        item->TextTop = 5;
        item->TextOpacity = 255;
        item->EndSec = 10;

        const QImage layer = WmTextLayerImage(item->Text, item->Font, opaque, item->BackColor);
        ASSERT_EQ(layer.size(), size);

        QImage frame(size.width() + 20, size.height() + 10, QImage::Format_BGR888);
        frame.fill(QColor(30, 60, 200));
        const QImage before = frame.copy();
        DrawTextItem(frame, *item);
        // Each frame pixel is exactly what the layer's pixel gives at opacity 255.
        int glyphs = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb l = layer.pixel(x, y);
                const QColor f = At(before, 7 + x, 5 + y);
                const int a = qAlpha(l);
                const int fc[3] = {f.red(), f.green(), f.blue()};
                const int lc[3] = {qRed(l), qGreen(l), qBlue(l)};
                const int fg[3] = {255, 0, 0};
                int want[3];
                for (int ch = 0; ch < 3; ++ch) {
                    // With a clear background, the red font is first blended over the frame by the
                    // layer's alpha, rounding to nearest. Drawing at opacity 255 then gives (frame
                    // + 255 × box) >> 8. Fully clear pixels leave the frame as it was.
                    const int box = opaque ? lc[ch] : (a * fg[ch] + (255 - a) * fc[ch] + 127) / 255;
                    want[ch] = (fc[ch] + 255 * box) >> 8;
                    if (!opaque && a == 0)
                        want[ch] = fc[ch];
                }
                ASSERT_EQ(At(frame, 7 + x, 5 + y), QColor(want[0], want[1], want[2])) << opaque << " " << x << "," << y;
                // Pixels wholly inside a glyph carry the font colour.
                glyphs += opaque ? l == qRgb(255, 0, 0) : a == 255;
            }
        // More than ten such pixels show that the text was really drawn, not only its background.
        EXPECT_GT(glyphs, 10) << opaque;
    }
}

TEST(ImageFiles, WhyAPictureCannotBeUsed)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.bmp");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    QString reason;
    // A missing file gives a null image and the reason "the file is gone".
    EXPECT_TRUE(ReadWmImage(dir.filePath("gone.bmp"), &reason).isNull());
    EXPECT_EQ(reason, "the file is gone");
    EXPECT_TRUE(ReadWmImage(text, &reason).isNull());
    // Only the start of this reason is fixed, so further detail may follow it.
    EXPECT_TRUE(reason.startsWith("it holds no picture that can be read")) << reason.toStdString();

    // An ARGB32 picture saved as BMP must read back at its own size in the BGR888 format that
    // frames use.
    QImage picture(33, 17, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30, 40));
    ASSERT_TRUE(picture.save(dir.filePath("ok.bmp"), "BMP"));
    const QImage read = ReadWmImage(dir.filePath("ok.bmp"));
    EXPECT_EQ(read.size(), QSize(33, 17));
    EXPECT_EQ(read.format(), QImage::Format_BGR888);

    // The conversion's message names the file.
    TWaterMarks list;
    list.push_back(std::make_unique<TWmRec>());
    list[0]->Kind = TWmKind::Image;
    list[0]->ImageFile = dir.filePath("gone.bmp");
    list[0]->EndSec = 5;
    QImage frame(20, 20, QImage::Format_BGR888);
    // The item's window is 0..5 and drawing is at time 0, so the image is read and the error's
    // message must contain its path.
    try {
        DrawWaterMarks(frame, list, 0);
        ADD_FAILURE() << "no error for a missing picture";
    } catch (const EWatermarkError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(dir.filePath("gone.bmp"))) << e.what();
    }
}

// --- the colour lists ------------------------------------------------------------------

TEST(ColorLists, FiftyNamedColoursInTheirOrder)
{
    const QStringList names = {
        "clBlack",
        "clMaroon",
        "clGreen",
        "clOlive",
        "clNavy",
        "clPurple",
        "clTeal",
        "clGray",
        "clSilver",
        "clRed",
        "clLime",
        "clYellow",
        "clBlue",
        "clFuchsia",
        "clAqua",
        "clWhite",
        "clMoneyGreen",
        "clSkyBlue",
        "clCream",
        "clMedGray",
        "clActiveBorder",
        "clActiveCaption",
        "clAppWorkSpace",
        "clBackground",
        "clBtnFace",
        "clBtnHighlight",
        "clBtnShadow",
        "clBtnText",
        "clCaptionText",
        "clGradientActiveCaption",
        "clGradientInactiveCaption",
        "clGrayText",
        "clHighlight",
        "clHighlightText",
        "clHotLight",
        "clInactiveBorder",
        "clInactiveCaption",
        "clInactiveCaptionText",
        "clInfoBk",
        "clInfoText",
        "clMenu",
        "clMenuBar",
        "clMenuHighlight",
        "clMenuText",
        "clScrollBar",
        "cl3DDkShadow",
        "cl3DLight",
        "clWindow",
        "clWindowFrame",
        "clWindowText",
    };
    // The colour box list must match the names above in count and order.
    const auto &colors = platform::ColorBoxColors();
    ASSERT_EQ(colors.size(), size_t(names.size()));
    QSet<TColor> values;
    for (size_t i = 0; i < colors.size(); ++i) {
        EXPECT_EQ(colors[i].Name, names[int(i)]);
        // RGB values first, then system colours with their index in the lowest byte.
        EXPECT_EQ((colors[i].Value & 0xFF000000) == platform::SystemColorFlag, i >= 20) << colors[i].Name.toStdString();
        if (i >= 20) {
            EXPECT_LE(colors[i].Value & 0xFF, 30u);
        }
        values.insert(colors[i].Value);
    }
    // All 50 values differ, so a value always finds its own entry.
    EXPECT_EQ(values.size(), 50);
    EXPECT_EQ(colors[2].Value, 0x008000u);
    EXPECT_EQ(colors[12].Value, platform::clBlue);
    // ColorBoxIndex finds a listed value's position and returns −1 for a value not in the list.
    EXPECT_EQ(platform::ColorBoxIndex(platform::clBlue), 12);
    EXPECT_EQ(platform::ColorBoxIndex(0x123456), -1);
    // ResolveColor turns the stored clRed value into Qt's red.
    EXPECT_EQ(platform::ResolveColor(colors[9].Value), QColor(Qt::red));
}
