#include "editing/CropRules.h"
#include "editing/TimeText.h"
#include "editing/TrimRules.h"
#include "engine/PictureTimes.h"

#include <QImage>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace {

const QRect kBox(0, 0, 420, 303);

TEST(CropRules, ThePictureAreaAndMarginsInVideoPixels)
{
    const QRect area = CropPictureArea(QSize(640, 480), kBox);
    EXPECT_EQ(area, QRect(9, 1, 402, 301)) << "fitted 404 × 303, less a pixel a side";
    EXPECT_TRUE(CropPictureArea(QSize(0, 0), kBox).isEmpty());
    const struct
    {
        int margin, video, area, expected;
    } cases[] = {
        {10, 640, 402, 16}, // 15.92 → 16
        {11, 640, 402, 18}, // 17.51 → 18, already even
        {1, 740, 100, 6},   // 7.4 → 7 → 6
        {3, 300, 200, 4},   // 4.5 → 4 (ties to even)
        {5, 300, 200, 8},   // 7.5 → 8, even
        {0, 640, 402, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MarginToVideo(c.margin, c.video, c.area), c.expected) << c.margin << " of " << c.area;
    EXPECT_EQ(CropInVideoPixels(TCropMargins{10, 11, 0, 10}, QSize(640, 480), area.size()),
              (TCropMargins{16, 18, 0, 16}));
    EXPECT_EQ(CroppedSize(QSize(640, 480), TCropMargins{16, 18, 0, 16}), QSize(606, 464));
}

TEST(CropRules, RectanglesAndMargins)
{
    const QRect area(9, 1, 402, 301);
    const TCropMargins m{10, 20, 30, 40};
    const QRect r = RectFromMargins(area, m);
    EXPECT_EQ(r, QRect(29, 11, 342, 261));
    EXPECT_EQ(MarginsFromRect(r, area), m);
    EXPECT_EQ(MarginsFromRect(QRect(0, 0, 500, 400), area), TCropMargins{}) << "negative margins read 0";
}

TEST(CropRules, TheRectangleStaysInsideThePicture)
{
    const QRect area(9, 1, 402, 301);
    const QRect pressed(200, 50, 150, 100);
    const QSize start(150, 100);
    const struct
    {
        const char *what;
        QRect rect;
        bool move;
        QRect expected;
    } cases[] = {
        {"inside: unchanged", QRect(100, 60, 150, 100), true, QRect(100, 60, 150, 100)},
        {"moved past the right edge: stops at it, same size", QRect(300, 50, 150, 100), true, QRect(261, 50, 150, 100)},
        {"moved past the left edge", QRect(-20, 50, 150, 100), true, QRect(9, 50, 150, 100)},
        {"moved past the top", QRect(200, -30, 150, 100), true, QRect(200, 1, 150, 100)},
        {"moved onto the bottom edge", QRect(200, 204, 150, 100), true, QRect(200, 202, 150, 100)},
        {"just above the bottom edge", QRect(200, 203, 150, 100), true, QRect(200, 203, 150, 100)},
        {"moved past the bottom right corner", QRect(300, 250, 150, 100), true, QRect(261, 202, 150, 100)},
        {"left handle past the left edge: the right edge stays", QRect(-5, 50, 355, 100), false,
         QRect(9, 50, 341, 100)},
        {"top handle past the top", QRect(200, -10, 150, 160), false, QRect(200, 1, 150, 149)},
        {"right handle past the right edge", QRect(200, 50, 300, 100), false, QRect(200, 50, 211, 100)},
        {"bottom handle past the bottom", QRect(200, 50, 150, 400), false, QRect(200, 50, 150, 252)},
        {"corner past both", QRect(200, 50, 300, 400), false, QRect(200, 50, 211, 252)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClampCropRect(c.rect, area, c.move, pressed, start), c.expected) << c.what;
}

TEST(CropRules, AMarginCannotGrowWhileTheRectangleIsSmallest)
{
    const QRect area(9, 1, 402, 301);
    TCropMargins margins{100, 0, 191, 0};
    TCropMargins accepted{100, 0, 190, 0};
    const QRect smallest(9, 101, 402, 10);
    TMarginEdit edit = EditCropMargin(TCropSide::Down, margins, accepted, smallest, area);
    EXPECT_TRUE(edit.Refused);
    EXPECT_EQ(margins.Down, 190) << "the box goes back";
    // Shrinking a margin is allowed.
    margins.Down = 150;
    edit = EditCropMargin(TCropSide::Down, margins, accepted, smallest, area);
    EXPECT_FALSE(edit.Refused);
    EXPECT_EQ(edit.Rect, QRect(9, 101, 402, 51));
    EXPECT_EQ(accepted.Down, 150);
    // A negative margin becomes 0.
    margins.Left = -7;
    edit = EditCropMargin(TCropSide::Left, margins, accepted, edit.Rect, area);
    EXPECT_EQ(margins.Left, 0);
    EXPECT_EQ(edit.Rect.left(), 9);
}

TTrimSlider Slider(int64_t seconds)
{
    TTrimSlider s;
    s.Duration = seconds * 1000000;
    return s;
}

TEST(TrimRules, ThumbsAndMarks)
{
    const TTrimSlider s = Slider(100);
    TTrimMarks marks{2, 100, 20, 822};
    // A press at 419 puts the start thumb at 411: truncate(411 / 838 × 100) = 49 s.
    TTrimMouseResult r = TrimMouse(marks, TTrimMouse::Press, 419, s);
    EXPECT_EQ(marks.L, 411);
    EXPECT_EQ(marks.Start, 49);
    EXPECT_EQ(*r.Preview, 49);
    EXPECT_TRUE(r.RaiseSeek);
    EXPECT_EQ(TrimThumbFor(49, s), 403) << "round(49 / 100 × 822)";
    EXPECT_EQ(TrimThumbFor(100, s), 822);
    // A press left of the half thumb puts the start at 0; x = 0 itself does nothing.
    TrimMouse(marks, TTrimMouse::Press, 5, s);
    EXPECT_EQ(marks.Start, 0);
    EXPECT_EQ(marks.L, 0);
    marks.Start = 7;
    EXPECT_FALSE(TrimMouse(marks, TTrimMouse::Press, 0, s).Moved);
    EXPECT_EQ(marks.Start, 7);
    // The end side: R = x - 8, end = truncate(R / 822 × 100).
    r = TrimMouse(marks, TTrimMouse::Release, 700, s);
    EXPECT_EQ(marks.R, 692);
    EXPECT_EQ(marks.End, 84);
    EXPECT_TRUE(r.RaiseSeek);
    // Moves reach half a thumb further and raise nothing.
    r = TrimMouse(marks, TTrimMouse::Move, 826, s);
    EXPECT_EQ(marks.R, 818);
    EXPECT_FALSE(r.RaiseSeek);
    EXPECT_EQ(*r.LowerPosition, 98);
    EXPECT_FALSE(TrimMouse(marks, TTrimMouse::Press, 826, s).Moved) << "a press stops at U";
}

TEST(TrimRules, DraggingNeedsMoreThanASecondBetweenTheMarks)
{
    const TTrimSlider s = Slider(100);
    TTrimMarks marks{40, 41, 329, 337};
    const TTrimMouseResult r = TrimMouse(marks, TTrimMouse::Move, 500, s);
    EXPECT_FALSE(r.Moved);
    EXPECT_FALSE(r.LowerPosition);
    EXPECT_EQ(marks.End, 41);
    EXPECT_TRUE(TrimMouse(marks, TTrimMouse::Press, 500, s).Moved) << "a press still moves the nearer thumb";
}

TEST(TimeText, WrittenOneWayAndReadInSeveral)
{
    const struct
    {
        int64_t us;
        const char *text;
    } written[] = {
        {0, "0:00:00.000"},          {9966667, "0:00:09.967"}, // to the nearest millisecond
        {10000000, "0:00:10.000"},   {499, "0:00:00.000"},
        {500, "0:00:00.001"}, // halves up
        {3725400000, "1:02:05.400"}, {36000000000, "10:00:00.000"},
        {-2500000, "0:00:00.000"}, // a negative time reads as zero
    };
    for (const auto &c : written)
        EXPECT_EQ(TimeText(c.us), c.text) << c.us;

    const struct
    {
        const char *text;
        std::optional<int64_t> us;
    } read[] = {
        {"0:00:09.967", 9967000},
        {"1:02:05.4", 3725400000},
        {"1:30", 90000000}, // minutes and seconds
        {"90", 90000000},   // plain seconds
        {"90.5", 90500000},
        {"90,25", 90250000}, // a decimal comma
        {" 7.000001 ", 7000001},
        {"0:00:00", 0},
        {"100:00:00", 360000000000},
        {"", std::nullopt},
        {"-5", std::nullopt},
        {"1:60", std::nullopt},    // seconds after a colon stay below 60
        {"1:2:3:4", std::nullopt}, // too many parts
        {"12s", std::nullopt},     // letters
        {"1.2.3", std::nullopt},
        {"0.1234567", std::nullopt}, // finer than a microsecond
    };
    for (const auto &c : read)
        EXPECT_EQ(ParseTimeText(c.text), c.us) << c.text;
    // What is written reads back as itself.
    for (const auto &c : written) {
        if (c.us >= 0 && c.us % 1000 == 0) {
            EXPECT_EQ(ParseTimeText(TimeText(c.us)), c.us) << c.text;
        }
    }
}

namespace {

// A variable frame rate as a phone writes it: 30 fps with pictures dropped, in
// milliseconds, the stream ending 33 ms after its last picture.
TPictureTimes Vfr()
{
    TPictureTimes p;
    p.Times = {0, 33, 100, 133, 233, 267, 400, 433};
    for (int64_t &t : p.Times)
        t *= 1000;
    p.End = 466000;
    return p;
}

} // namespace

TEST(TrimRules, MarksNamePicturesByTheStreamsOwnTimes)
{
    const TPictureTimes p = Vfr();
    const struct
    {
        int64_t at;               // µs
        int index;                // the picture on screen
        int64_t start, endBefore; // ms: a start mark there, an end mark there
    } cases[] = {
        {0, 0, 0, 33},         // the first picture; an end at 0 keeps it still
        {33000, 1, 33, 33},    // a picture's own time: it starts there, the one before ends there
        {50000, 1, 33, 100},   // between two pictures 67 ms apart
        {232999, 3, 133, 233}, // a microsecond before a picture
        {233000, 4, 233, 233}, {300000, 5, 267, 400}, // the long gap
        {433000, 7, 433, 433},                        // the last picture
        {450000, 7, 433, 466},                        // inside it: it ends with the stream
        {900000, 7, 433, 466},                        // past the end
        {-5000, 0, 0, 33},                            // before the start
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PictureIndexAt(p, c.at), c.index) << c.at;
        EXPECT_EQ(PictureStartAt(p, c.at), c.start * 1000) << c.at;
        EXPECT_EQ(PictureEndBefore(p, c.at), c.endBefore * 1000) << c.at;
    }
    // Steps go from picture to picture, whatever the gaps, and stop at the ends.
    EXPECT_EQ(StepPicture(p, 50000, 1), 100000);
    EXPECT_EQ(StepPicture(p, 300000, -2), 133000);
    EXPECT_EQ(StepPicture(p, 433000, 1), 433000);
    EXPECT_EQ(StepPicture(p, 0, -1), 0);
    EXPECT_EQ(PictureEnd(p, 3), 233000);
    // A start mark at the first picture is the start of the file, even when the picture
    // comes after the sound.
    TPictureTimes late = p;
    for (int64_t &t : late.Times)
        t += 23000;
    EXPECT_EQ(StartMarkAt(late, 30000), 0);
    EXPECT_EQ(StartMarkAt(late, 60000), 56000);
    EXPECT_EQ(PictureEnd(p, 7), 466000);
    const TPictureTimes none;
    // Without pictures (sound only) every time stands as it is.
    EXPECT_EQ(PictureIndexAt(none, 5), -1);
    EXPECT_EQ(PictureStartAt(none, 1234567), 1234567);
    EXPECT_EQ(StartMarkAt(none, 1234), 1234);
    EXPECT_EQ(PictureEndBefore(none, 1234567), 1234567);
    EXPECT_EQ(StepPicture(none, 1234567, 1), 1234567);
}

TEST(TrimRules, WhatOkStores)
{
    const struct
    {
        int64_t start, end, duration; // ms
        int64_t trimStart, trimLength;
        const char *column;
    } cases[] = {
        {0, 10000, 10000, 0, 0, "10"}, // the whole file
        {10000, 40000, 100000, 10000000, 30000000, "30"},
        {133, 433, 466, 133000, 300000, "0.300"}, // to the millisecond
        {1000, 9967, 10000, 1000000, 8967000, "8.967"},
        {50000, 50000, 100000, 50000000, 0, "50"},  // empty range: from 50 s to the end
        {60000, 40000, 100000, 60000000, 0, "40"},  // inverted: the same
        {10000, 120000, 100000, 10000000, 0, "90"}, // past the end
        {-500, 5000, 10000, 0, 5000000, "5"},       // before the start
        {0, 0, 0, 0, 0, "0"},                       // no duration
    };
    for (const auto &c : cases) {
        const TExactTrim r = ExactTrim(c.start * 1000, c.end * 1000, c.duration * 1000);
        EXPECT_EQ(r.TrimStart, c.trimStart) << c.start << ".." << c.end;
        EXPECT_EQ(r.TrimLength, c.trimLength) << c.start << ".." << c.end;
        EXPECT_EQ(r.Column, c.column) << c.start << ".." << c.end;
    }
    const TTrimSlider s = Slider(10);
    EXPECT_EQ(TrimThumbForTime(5000000, s), 411);
    EXPECT_EQ(TrimThumbForTime(10000000, s), 822);
    EXPECT_EQ(TrimThumbForTime(20000000, s), 822) << "kept on the slider";
}

TEST(CropRules, TypedMarginsAreEvenAndLeaveAPicture)
{
    const QSize video(320, 240);
    const struct
    {
        TCropMargins typed;
        TCropSide side;
        TCropMargins kept;
    } cases[] = {
        {{11, 0, 0, 0}, TCropSide::Up, {10, 0, 0, 0}}, // odd: down to even
        {{0, 7, 0, 9}, TCropSide::Left, {0, 6, 0, 8}},         {{-4, 0, 0, 0}, TCropSide::Up, {0, 0, 0, 0}},
        {{300, 0, 0, 0}, TCropSide::Up, {224, 0, 0, 0}},       // 16 rows stay
        {{100, 0, 200, 0}, TCropSide::Down, {100, 0, 124, 0}}, // the typed side gives way
        {{200, 0, 100, 0}, TCropSide::Up, {124, 0, 100, 0}},   {{0, 0, 0, 500}, TCropSide::Right, {0, 0, 0, 304}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EvenVideoCrop(c.typed, video, c.side), c.kept) << c.typed.Up << " " << c.typed.Down;
    // The tracker's place for a crop: margins × area / video.
    EXPECT_EQ(CropInPreviewPixels(TCropMargins{16, 16, 0, 0}, video, QSize(402, 301)), (TCropMargins{20, 20, 0, 0}));
}

TEST(CropRules, ARatioIsKeptWithEvenMargins)
{
    const struct
    {
        QSize video;
        TCropMargins crop;
        double ratio;
        QSize cropped;
    } cases[] = {
        {{640, 480}, {}, 16.0 / 9, {640, 360}},    // 4:3 to 16:9: rows go, shared
        {{1920, 1080}, {}, 4.0 / 3, {1440, 1080}}, // 16:9 to 4:3: columns go
        {{1920, 1080}, {}, 1.0, {1080, 1080}},
        {{1920, 1080}, {}, 16.0 / 9, {1920, 1080}}, // already so: nothing
        {{320, 240}, {20, 0, 0, 0}, 4.0 / 3, {292, 220}},
        {{720, 576}, {0, 10, 0, 10}, 16.0 / 9, {700, 392}},
    };
    for (const auto &c : cases) {
        const TCropMargins locked = LockCropRatio(c.crop, c.video, c.ratio);
        EXPECT_EQ(CroppedSize(c.video, locked), c.cropped) << c.video.width() << "x" << c.video.height();
        for (int margin : {locked.Up, locked.Left, locked.Down, locked.Right})
            EXPECT_EQ(margin % 2, 0);
        const QSize size = CroppedSize(c.video, locked);
        EXPECT_NEAR(double(size.width()) / size.height(), c.ratio, 4.0 / size.height()) << "within the even rule";
    }
    EXPECT_EQ(LockCropRatio(TCropMargins{2, 4, 6, 8}, QSize(320, 240), 0), (TCropMargins{2, 4, 6, 8})) << "free";
    EXPECT_DOUBLE_EQ(CropRatioValue(TCropRatio::Output, QSize(720, 480)), 1.5);
    EXPECT_DOUBLE_EQ(CropRatioValue(TCropRatio::Output, QSize()), 0);
    // Only scaling to the whole frame changes the crop's shape.
    EXPECT_NEAR(CropStretch(QSize(300, 240), QSize(320, 240), "full"), 320.0 / 300, 1e-9);
    EXPECT_EQ(CropStretch(QSize(300, 240), QSize(320, 240), "lbox"), 1);
}

namespace {

QImage Letterboxed(QSize size, int top, int bottom, int left, int right, QColor inside)
{
    QImage picture(size, QImage::Format_BGR888);
    picture.fill(QColor(8, 8, 8)); // a coded black is rarely 0
    for (int y = top; y < size.height() - bottom; ++y)
        for (int x = left; x < size.width() - right; ++x)
            picture.setPixelColor(x, y, inside);
    return picture;
}

} // namespace

TEST(CropRules, BlackBarsAreThoseEveryPictureShares)
{
    const QSize size(160, 120);
    const QImage wide = Letterboxed(size, 15, 15, 0, 0, QColor(200, 120, 40));
    QImage darkEdge = Letterboxed(size, 15, 15, 0, 0, QColor(200, 120, 40));
    for (int y = 15; y < 40; ++y) // a dark scene reaching the bar: the bar is not taller for it
        for (int x = 0; x < size.width(); ++x)
            darkEdge.setPixelColor(x, y, QColor(10, 10, 10));
    darkEdge.setPixelColor(80, 30, QColor(90, 90, 90));
    const QImage black = Letterboxed(size, 0, 0, 0, 0, QColor(0, 0, 0));
    const QImage pillar = Letterboxed(size, 0, 0, 20, 21, QColor(60, 200, 60));
    const struct
    {
        const char *what;
        std::vector<QImage> pictures;
        TCropMargins bars;
    } cases[] = {
        {"letterbox, odd bars rounded up", {wide}, {16, 0, 16, 0}},
        {"a dark scene at the edge", {wide, darkEdge}, {16, 0, 16, 0}},
        {"a black picture says nothing", {black, wide, black}, {16, 0, 16, 0}},
        {"pillar box", {pillar}, {0, 20, 0, 22}},
        {"no bars where one picture has none", {wide, pillar}, {0, 0, 0, 0}},
        {"nothing to look at", {black}, {0, 0, 0, 0}},
        {"no pictures", {}, {0, 0, 0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DetectBlackBars(c.pictures), c.bars) << c.what;
}

} // namespace
