/*
 * Tests for DrawWaterMarks, which draws text and image items onto a BGR888 frame, and for the
 * anchor, colour and font helpers it relies on. Frame builds a solid picture and At reads a pixel
 * back as RGB. Blended predicts a channel after one blend step, so the expected colours come from
 * the same formula the tests assume the drawing uses. TextItem and ImageItem build items shown
 * from second 0 to 100, and the fixture's Picture writes solid BMP files into the test's temporary
 * directory. A newly built Frame() with the same arguments is the untouched reference in most
 * checks.
 */
#include "editing/WaterMark.h"
#include "TestEnv.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace {

// Every comparison with an untouched pixel uses these defaults, so the colour (40, 80, 120)
// appears in the checks below.
QImage Frame(int w = 120, int h = 60, QColor c = QColor(40, 80, 120))
{
    QImage img(w, h, QImage::Format_BGR888);
    img.fill(c);
    return img;
}

QColor At(const QImage &img, int x, int y)
{
    // Format_BGR888 packs three bytes per pixel in blue, green, red order, so pixel x starts at
    // byte 3 * x and the bytes are read back in reverse.
    const uint8_t *p = img.constScanLine(y) + 3 * x;
    return QColor(p[2], p[1], p[0]);
}

int Blended(int frame, int overlay, int alpha)
{
    // Even at alpha 255 the frame keeps a weight of 1, so a full overlay does not reach 255:
    // Blended(40, 255, 255) = (40 + 65025) >> 8 = 254, and Blended(120, 0, 255) = 120 >> 8 = 0.
    return ((256 - alpha) * frame + alpha * overlay) >> 8;
}

std::unique_ptr<TWmRec> TextItem(const QString &text, int x, int y, int opacity = 255)
{
    auto item = std::make_unique<TWmRec>();
    item->Kind = TWmKind::Text;
    item->Text = text;
    item->Font.Size = 20;
    item->Font.Color = platform::clRed;
    // The box size comes from measuring the text in its font, so TextWidth and TextHeight agree
    // with what is drawn, and later checks use them as the box bounds.
    const QSize size = MeasureWmText(text, item->Font);
    item->TextWidth = size.width();
    item->TextHeight = size.height();
    item->TextLeft = x;
    item->TextTop = y;
    item->TextOpacity = opacity;
    // The window 0..100 s covers every timestamp used here; the largest is 4,000,000 us, which is
    // second 4.
    item->StartSec = 0;
    item->EndSec = 100;
    return item;
}

class WaterMarkTest : public TestEnv
{
protected:
    // A solid picture file for image items.
    QString Picture(const QString &name, int w, int h, QColor c)
    {
        QImage img(w, h, QImage::Format_RGB888);
        img.fill(c);
        const QString path = tempPath(name);
        EXPECT_TRUE(img.save(path, "BMP"));
        return path;
    }
    std::unique_ptr<TWmRec> ImageItem(const QString &path, int x, int y, int opacity = 255)
    {
        auto item = std::make_unique<TWmRec>();
        item->Kind = TWmKind::Image;
        item->ImageFile = path;
        item->ImageLeft = x;
        item->ImageTop = y;
        item->ImageOpacity = opacity;
        item->StartSec = 0;
        item->EndSec = 100;
        return item;
    }
};

TEST_F(WaterMarkTest, TimeWindowsCountWholeSecondsBothEndsIncluded)
{
    const QString red = Picture("red.bmp", 4, 4, Qt::red);
    struct Case
    {
        int start, end;
        int64_t us;
        bool drawn;
    };
    // Times are in microseconds and a window holds whole seconds with both ends included: a 5..5
    // item shows from 5,000,000 through 5,999,999 us, but not at 4,999,999 or 6,000,000.
    const Case cases[] = {
        {10, 20, 9'999'999, false}, {0, 9, 9'999'999, true},  {5, 5, 5'000'000, true},
        {5, 5, 5'999'999, true},    {5, 5, 4'999'999, false}, {5, 5, 6'000'000, false},
    };
    for (const Case &c : cases) {
        TWaterMarks list;
        list.push_back(ImageItem(red, 0, 0));
        list[0]->StartSec = c.start;
        list[0]->EndSec = c.end;
        QImage frame = Frame();
        DrawWaterMarks(frame, list, c.us);
        // Whether the item was drawn is read from pixel (0, 0), which the 4x4 red picture covers.
        EXPECT_EQ(At(frame, 0, 0) != At(Frame(), 0, 0), c.drawn) << c.start << ".." << c.end << " at " << c.us;
    }
}

TEST_F(WaterMarkTest, LaterItemsLieOnTop)
{
    TWaterMarks list;
    list.push_back(ImageItem(Picture("red.bmp", 10, 10, Qt::red), 0, 0));
    list.push_back(ImageItem(Picture("blue.bmp", 10, 10, Qt::blue), 5, 0));
    QImage frame = Frame();
    DrawWaterMarks(frame, list, 0);
    const QColor overlap = At(frame, 7, 5);
    // Column 7 lies in both pictures: red covers columns 0..9 and blue covers 5..14. Blue is drawn
    // over the already blended red, so the blue channel goes 120 -> 0 -> 254 and the red channel
    // goes 40 -> 254 -> 0.
    EXPECT_EQ(overlap.blue(), Blended(Blended(120, 0, 255), 255, 255));
    EXPECT_EQ(overlap.red(), Blended(Blended(40, 255, 255), 0, 255));
    // Column 2 lies only under the red picture, so one blend step is expected there.
    EXPECT_EQ(At(frame, 2, 5).red(), Blended(40, 255, 255));
}

TEST_F(WaterMarkTest, TransparentTextChangesOnlyGlyphPixels)
{
    TWaterMarks list;
    list.push_back(TextItem("MW", 10, 5));
    const TWmRec &item = *list[0];
    QImage frame = Frame();
    const QImage before = frame.copy();
    DrawWaterMarks(frame, list, 0);

    // The glyphs' own coverage, rendered here the way the text box is defined.
    QImage glyphs(item.TextWidth, item.TextHeight, QImage::Format_ARGB32_Premultiplied);
    // The painter draws the text the same way the box is measured, so each pixel's alpha gives the
    // glyph coverage at that spot in the box.
    glyphs.fill(Qt::transparent);
    QPainter p(&glyphs);
    p.setFont(WmQFont(item.Font));
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, item.TextWidth, item.TextHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, "MW");
    p.end();
    // Only pixels with no coverage or full coverage are checked; edge pixels with partial coverage
    // fall between the two cases and are skipped. The counts make sure both kinds were actually
    // met.
    int full = 0, empty = 0;
    for (int y = 0; y < item.TextHeight; ++y)
        for (int x = 0; x < item.TextWidth; ++x) {
            const int a = qAlpha(glyphs.pixel(x, y));
            const QColor got = At(frame, 10 + x, 5 + y);
            if (a == 0) {
                ++empty;
                ASSERT_EQ(got, At(before, 10 + x, 5 + y)) << x << "," << y;
            } else if (a == 255) {
                ++full;
                ASSERT_EQ(got, QColor(Blended(40, 255, 255), Blended(80, 0, 255), Blended(120, 0, 255)));
            }
        }
    EXPECT_GT(full, 20);
    EXPECT_GT(empty, 20);
    // Nothing outside the box.
    EXPECT_EQ(At(frame, 9, 5), At(before, 9, 5));
    // The first column past the box must still hold the background colour.
    EXPECT_EQ(At(frame, 10 + item.TextWidth, 5), At(before, 10, 5));
}

TEST_F(WaterMarkTest, OpaqueBackgroundFillsTheWholeBox)
{
    TWaterMarks list;
    list.push_back(TextItem("i", 0, 0, 255));
    list[0]->OpaqueBack = true;
    list[0]->BackColor = platform::clLime;
    // On lime, the expected green channel is (80 + 65025) >> 8 = 254, and the red and blue
    // channels drop to 0.
    QImage frame = Frame();
    DrawWaterMarks(frame, list, 0);
    const TWmRec &item = *list[0];
    // The box's last column holds no glyph of an "i".
    EXPECT_EQ(At(frame, item.TextWidth - 1, item.TextHeight - 1),
              QColor(Blended(40, 0, 255), Blended(80, 255, 255), Blended(120, 0, 255)));
    // Row 0, one column past the box, is untouched, so the filled background ends at the box edge.
    EXPECT_EQ(At(frame, item.TextWidth, 0), At(Frame(), 0, 0));
}

TEST_F(WaterMarkTest, OpacityZeroAndEmptyTextsLeaveTheFrame)
{
    TWaterMarks list;
    // Both texts are skipped: one is fully transparent and the other is empty.
    list.push_back(TextItem("Hello", 0, 0, 0));
    list.push_back(TextItem("", 0, 0, 255));
    // The images are skipped too: one has opacity 0 and the other has no file. None of the four
    // throws, and the frame stays equal to the reference.
    list.push_back(ImageItem(Picture("red.bmp", 5, 5, Qt::red), 0, 0, 0));
    list.push_back(ImageItem("", 0, 0, 255));
    QImage frame = Frame();
    DrawWaterMarks(frame, list, 0);
    EXPECT_EQ(frame, Frame());
    // An empty text does not stop the items after it.
    list.push_back(ImageItem(Picture("blue.bmp", 5, 5, Qt::blue), 0, 0, 255));
    DrawWaterMarks(frame, list, 0);
    EXPECT_NE(At(frame, 1, 1), At(Frame(), 1, 1));
}

TEST_F(WaterMarkTest, NegativeLeftDropsTheBoxColumnsOutsideTheFrame)
{
    TWaterMarks shifted, plain;
    shifted.push_back(TextItem("Wide text", -10, 3));
    plain.push_back(TextItem("Wide text", 0, 3));
    // Both frames are 400 pixels wide so the whole text fits; the ASSERT below checks this.
    QImage a = Frame(400), b = Frame(400);
    DrawWaterMarks(a, shifted, 0);
    DrawWaterMarks(b, plain, 0);
    const int w = shifted[0]->TextWidth;
    ASSERT_LT(w + 10, a.width());
    for (int y = 0; y < a.height(); ++y) {
        // With left -10, column x of the shifted drawing must match column x + 10 of the unshifted
        // one. From column w - 10 on, the shifted box has ended, so the background must show
        // there.
        for (int x = 0; x + 10 < w; ++x)
            ASSERT_EQ(At(a, x, y), At(b, x + 10, y)) << x << "," << y;
        for (int x = w - 10; x < a.width(); ++x)
            ASSERT_EQ(At(a, x, y), At(Frame(), 0, 0));
    }
    EXPECT_NE(a, Frame(400));
}

TEST_F(WaterMarkTest, ImagesAreDrawnAtTheirOwnSizeAndClipped)
{
    TWaterMarks list;
    // A 200x200 picture at (100, 50) on a 120x60 frame covers only the 20x10 block from (100, 50)
    // to (119, 59); the rest of the picture is clipped.
    list.push_back(ImageItem(Picture("big.bmp", 200, 200, Qt::red), 100, 50));
    list[0]->ImageWidth = 1; // stored sizes play no part
    list[0]->ImageHeight = 1;
    QImage frame = Frame();
    DrawWaterMarks(frame, list, 0);
    EXPECT_EQ(At(frame, 119, 59).red(), Blended(40, 255, 255));
    EXPECT_EQ(At(frame, 110, 55).red(), Blended(40, 255, 255));
    // One column left of the picture and one row above it are both untouched.
    EXPECT_EQ(At(frame, 99, 59), At(Frame(), 0, 0));
    EXPECT_EQ(At(frame, 119, 49), At(Frame(), 0, 0));
}

// The item after the image is a text, so the checks below show that a failure drops the later
// items as well.
TEST_F(WaterMarkTest, UnreadableImagesFailEveryFrameTheyAreDueOn)
{
    const QString path = Picture("logo.bmp", 8, 8, Qt::red);
    TWaterMarks list;
    list.push_back(ImageItem(path, 0, 0));
    list.push_back(TextItem("after", 20, 20));
    QImage frame = Frame();
    // The first draw reads the picture and keeps it.
    DrawWaterMarks(frame, list, 0); // read and kept
    ASSERT_TRUE(QFile::remove(path));
    QImage next = Frame();
    // Once the file is gone, drawing throws on every frame the item is due, and the frame stays as
    // it was.
    EXPECT_THROW(DrawWaterMarks(next, list, 1'000'000), EWatermarkError);
    EXPECT_EQ(next, Frame()) << "the items after the failing one are not drawn";
    EXPECT_THROW(DrawWaterMarks(next, list, 2'000'000), EWatermarkError);

    writeAll(path, "not a picture");
    // A file with content that is not a picture fails the same way.
    EXPECT_THROW(DrawWaterMarks(next, list, 3'000'000), EWatermarkError);

    // A new picture under the same name is read again.
    QFile::remove(path);
    Picture("logo.bmp", 8, 8, Qt::blue);
    QImage last = Frame();
    DrawWaterMarks(last, list, 4'000'000);
    // The blue channel (120 + 65025) >> 8 = 254 shows that the new blue picture was read rather
    // than the earlier red one.
    EXPECT_EQ(At(last, 0, 0).blue(), Blended(120, 255, 255));
}

TEST_F(WaterMarkTest, SystemColoursFollowThePalette)
{
    const QColor window = QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
    // With the high byte 0xFF, a value names a palette role: 5 resolves to the active Base colour
    // and 0xFE to black.
    EXPECT_EQ(platform::ResolveColor(0xFF000005), window);
    EXPECT_EQ(platform::ResolveColor(platform::clBlue), QColor(0, 0, 255));
    // A plain value is laid out as 0x00BBGGRR: 0x00336699 gives red 0x99, green 0x66, blue 0x33.
    EXPECT_EQ(platform::ResolveColor(0x00336699), QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(platform::ResolveColor(0xFF0000FE), QColor(Qt::black));
}

} // namespace

namespace {

TEST(WaterMarkAnchors, NineplacesAtSeveralPictureSizes)
{
    // A 40x30 layer with a margin of 20 on each side of the picture.
    const QSize layer(40, 30);
    const struct
    {
        TWmAnchor anchor;
        QSize picture;
        QPoint at;
    } cases[] = {
        {TWmAnchor::TopLeft, {320, 240}, {20, 20}},
        {TWmAnchor::Top, {320, 240}, {140, 20}},
        {TWmAnchor::TopRight, {320, 240}, {260, 20}},
        {TWmAnchor::Left, {320, 240}, {20, 105}},
        {TWmAnchor::Centre, {320, 240}, {140, 105}},
        {TWmAnchor::Right, {320, 240}, {260, 105}},
        {TWmAnchor::BottomLeft, {320, 240}, {20, 190}},
        {TWmAnchor::Bottom, {320, 240}, {140, 190}},
        {TWmAnchor::BottomRight, {320, 240}, {260, 190}},
        {TWmAnchor::BottomRight, {1920, 1080}, {1860, 1030}},
        {TWmAnchor::BottomRight, {176, 144}, {116, 94}},
        {TWmAnchor::Centre, {177, 145}, {68, 57}},      // odd: integer halves
        {TWmAnchor::BottomRight, {50, 40}, {-10, -10}}, // larger than the room: partly off the picture
    };
    // On 320x240, BottomRight gives (320 - 20 - 40, 240 - 20 - 30) = (260, 190) and Centre gives
    // ((320 - 40) / 2, (240 - 30) / 2) = (140, 105). On 177x145 the halves truncate: 137 / 2 = 68
    // and 115 / 2 = 57.
    for (const auto &c : cases)
        EXPECT_EQ(AnchoredPlace(c.anchor, 20, c.picture, layer), c.at)
            << int(c.anchor) << " on " << c.picture.width() << "x" << c.picture.height();
}

} // namespace

TEST_F(WaterMarkTest, AnHeldItemIsPlacedByEachFramesOwnSize)
{
    const QString red = Picture("red.bmp", 10, 8, QColor(255, 0, 0));
    // The same item is checked on two frame sizes; its place must follow each frame's own size.
    for (const QSize size : {QSize(120, 60), QSize(64, 48)}) {
        TWaterMarks list;
        list.push_back(ImageItem(red, 0, 0)); // its own place is ignored while held
        list[0]->Anchor = TWmAnchor::BottomRight;
        list[0]->AnchorMargin = 5;
        QImage frame = Frame(size.width(), size.height());
        DrawWaterMarks(frame, list, 0);
        // On 120x60 with margin 5, the 10x8 picture covers columns 105..114 and rows 47..54; right
        // and bottom are 115 and 55.
        const int right = size.width() - 5, bottom = size.height() - 5; // one past the image
        const QColor red(Blended(40, 255, 255), Blended(80, 0, 255), Blended(120, 0, 255));
        EXPECT_EQ(At(frame, right - 1, bottom - 1), red) << size.width();
        EXPECT_EQ(At(frame, right - 10, bottom - 8), red);
        EXPECT_EQ(At(frame, right, bottom - 1), QColor(40, 80, 120)) << "the margin stays clear";
        EXPECT_EQ(At(frame, right - 1, bottom), QColor(40, 80, 120));
        EXPECT_EQ(At(frame, 0, 0), QColor(40, 80, 120));
    }
    // A text held at the top right.
    TWaterMarks list;
    list.push_back(TextItem("W", 0, 0));
    list[0]->OpaqueBack = true;
    list[0]->BackColor = platform::clLime;
    list[0]->Anchor = TWmAnchor::TopRight;
    list[0]->AnchorMargin = 3;
    QImage frame = Frame(120, 60);
    DrawWaterMarks(frame, list, 0);
    // The box's left edge is the frame width minus the margin minus the measured text width.
    const int left = 120 - 3 - list[0]->TextWidth;
    EXPECT_EQ(At(frame, left - 1, 3), QColor(40, 80, 120));
    EXPECT_EQ(At(frame, 0, 3), QColor(40, 80, 120)) << "not at its own place";
    EXPECT_EQ(At(frame, 120 - 3 - 1, 3 + list[0]->TextHeight - 1),
              QColor(Blended(40, 0, 255), Blended(80, 255, 255), Blended(120, 0, 255)))
        << "the box's corner";
}

TEST(WaterMarkFonts, TheListShowsEachFamilyOnceByItsName)
{
    // Bracketed suffixes are dropped, names that differ only by case count as one family, and the
    // result is sorted. The repeated DejaVu names come out as a single "DejaVu Sans".
    const QStringList raw{"Z003",        "C059 [UKWN]", "DejaVu Sans", "C059 [urw]",
                          "dejavu sans", "Nimbus Sans", "DejaVu Sans", "Abyssinica SIL"};
    EXPECT_EQ(WmFontFamilies(raw), QStringList({"Abyssinica SIL", "C059", "DejaVu Sans", "Nimbus Sans", "Z003"}));
    // The default is a common sans family where there is one.
    const QStringList families = WmFontFamilies(QFontDatabase::families());
    // The default-family check depends on DejaVu Sans being installed on the machine.
    ASSERT_TRUE(families.contains("DejaVu Sans")) << "the setup installs fonts-dejavu-core";
    EXPECT_EQ(FirstFontFace(), "DejaVu Sans");
}

TEST(WaterMarkFonts, ASizeAsAShareOfThePictureHeight)
{
    // At the logical resolution a point is dpi / 72 pixels.
    const double pixelsPerPoint = platform::LogicalDpi() / 72.0;
    for (const int height : {240, 1080, 2160}) {
        for (const int percent : {2, 5, 10}) {
            // Points are derived from a share of the frame height through the logical DPI.
            // Converting back to pixels must land within one point's worth of pixels of the
            // target, and converting back to a percent must give the same percent.
            const int points = PointsForHeightPercent(percent, height);
            EXPECT_NEAR(points * pixelsPerPoint, percent / 100.0 * height, pixelsPerPoint)
                << percent << "% of " << height;
            EXPECT_EQ(HeightPercentForPoints(points, height), percent);
            TWmFont font;
            font.Size = points;
            // WmQFont must give a pixel size matching that share as well.
            EXPECT_NEAR(WmQFont(font).pixelSize(), percent / 100.0 * height, pixelsPerPoint);
        }
    }
    // Very small results are raised to 1 point, and a height of 0 yields 1 percent.
    EXPECT_EQ(PointsForHeightPercent(1, 10), 1) << "at least a point";
    EXPECT_EQ(HeightPercentForPoints(26, 0), 1);
}
