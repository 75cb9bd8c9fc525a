#include "editing/CropRules.h"
#include "editing/TrimRules.h"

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

TEST(TrimRules, WhatOkStores)
{
    const struct
    {
        int64_t start, end, duration;
        int64_t trimStart, trimLength;
        const char *column;
    } cases[] = {
        {0, 100, 100, 0, 0, "100"}, // the whole file
        {10, 40, 100, 10000000, 30000000, "30"},
        {50, 50, 100, 50000000, 0, "50"},  // empty range: from 50 s to the end, 50 s
        {60, 40, 100, 60000000, 0, "40"},  // inverted: the same
        {10, 120, 100, 10000000, 0, "90"}, // past the end
        {100, 100, 100, 0, 0, "100"},      // nothing left: the whole file again
        {0, 0, 0, 0, 0, "0"},              // no duration
    };
    for (const auto &c : cases) {
        const TTrimResult r = TrimOk(c.start, c.end, c.duration);
        EXPECT_EQ(r.TrimStart, c.trimStart) << c.start << ".." << c.end;
        EXPECT_EQ(r.TrimLength, c.trimLength) << c.start << ".." << c.end;
        EXPECT_EQ(r.Column, c.column) << c.start << ".." << c.end;
    }
}

TEST(TrimRules, TheFramesThatComeFirstAndLast)
{
    EXPECT_EQ(TrimTimeText(3725400000), "1:02:05.400");
    EXPECT_EQ(TrimTimeText(-1), "0:00:00.000");
    // 25 fps: cut at 10 s → first picture at 10.000, last before 20 s at 19.960.
    EXPECT_EQ(FirstFrameAt(10000000, 25, 1), 10000000);
    EXPECT_EQ(LastFrameBefore(20000000, 25, 1), 19960000);
    // 29.97 fps: frame 300 is at 10.01 s, the first at or after a cut at 10 s.
    EXPECT_EQ(FirstFrameAt(10000000, 30000, 1001), 10010000);
    EXPECT_EQ(LastFrameBefore(10000000, 30000, 1001), 9976633);
    EXPECT_EQ(FirstFrameAt(5000000, 0, 0), 5000000) << "no frame rate: the cut itself";
}

} // namespace
