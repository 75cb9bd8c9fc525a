/*
 * Turns crop margins between preview and video pixels and keeps the crop rectangle inside the
 * picture area the preview draws. CropPictureArea gives the area, RectFromMargins and
 * MarginsFromRect go between rectangle and margins, ClampCropRect and EditCropMargin keep drags
 * and margin boxes within it, and CropInVideoPixels converts the result. Typed video margins go
 * back through EvenVideoCrop and CropInPreviewPixels. EvenDown and EvenUp carry the even-pixel
 * rule into the typed margins, the ratio lock and the black-bar search.
 */
#include "editing/CropRules.h"

#include "editing/VideoEffects.h"

#include <algorithm>
#include <cmath>

QRect CropPictureArea(const QSize &video, const QRect &box)
{
    if (video.width() <= 0 || video.height() <= 0)
        return QRect();
    return FitRect(video, box).adjusted(1, 1, -1, -1);
}

int MarginToVideo(int margin, int videoExtent, int areaExtent)
{
    if (areaExtent <= 0)
        return 0;
    const double exact = double(margin) * double(videoExtent) / double(areaExtent);
    const long long rounded = std::llrint(exact); // ties to even
    // Halving by integer division and doubling drops an odd value by one. Margin 2 with video 720
    // and area 480 is exactly 3 and ends as 2; margin 5 gives 7.5, which rounds to the even 8 and
    // stays 8.
    return int(rounded / 2 * 2);
}

TCropMargins CropInVideoPixels(const TCropMargins &preview, const QSize &video, const QSize &area)
{
    return TCropMargins{MarginToVideo(preview.Up, video.height(), area.height()),
                        MarginToVideo(preview.Left, video.width(), area.width()),
                        MarginToVideo(preview.Down, video.height(), area.height()),
                        MarginToVideo(preview.Right, video.width(), area.width())};
}

QRect RectFromMargins(const QRect &area, const TCropMargins &margins)
{
    return QRect(area.left() + margins.Left, area.top() + margins.Up, area.width() - margins.Right - margins.Left,
                 area.height() - margins.Down - margins.Up);
}

TCropMargins MarginsFromRect(const QRect &rect, const QRect &area)
{
    // Area top 10, height 200 and rectangle top 30, height 150 give up 20 and down 200 − 150 − 20
    // = 30. A rectangle past an edge gives a negative margin, which is kept as 0.
    const int up = rect.top() - area.top();
    const int down = area.height() - rect.height() - (rect.top() - area.top());
    const int left = rect.left() - area.left();
    const int right = area.width() - rect.width() - (rect.left() - area.left());
    return TCropMargins{std::max(up, 0), std::max(left, 0), std::max(down, 0), std::max(right, 0)};
}

QRect ClampCropRect(const QRect &rect, const QRect &area, bool moveMode, const QRect &pressed, const QSize &start)
{
    // Left, top, width and height as the tracker has them; the inner frame R is inset by 2.
    int left = rect.left();
    int top = rect.top();
    int width = rect.width();
    int height = rect.height();
    const int W0 = start.width();
    const int H0 = start.height();
    const int pressedRight = pressed.left() + pressed.width();
    const int pressedBottom = pressed.top() + pressed.height();
    // The lambdas read the four values by reference, so each check below sees what the earlier
    // checks changed; that is why their order matters.
    auto innerLeft = [&] { return left + 2; };
    auto innerTop = [&] { return top + 2; };
    auto innerRight = [&] { return left + width - 2; };
    auto innerBottom = [&] { return top + height - 2; };

    // Area left 10 and rectangle left 7 give inner left 9, so left snaps to 10. When resizing from
    // a press at left 20, width 100, the width becomes 120 − 10 = 110 and the right edge stays at
    // 120.
    if (innerLeft() < area.left()) {
        left = area.left();
        width = moveMode ? W0 : pressedRight - area.left();
    }
    if (innerTop() < area.top()) {
        top = area.top();
        height = moveMode ? H0 : pressedBottom - area.top();
    }
    // After this branch the inner right and bottom lie 2 inside the area, so the two single-edge
    // checks below do not fire again.
    if (innerRight() - area.left() > area.width() && innerBottom() - area.top() > area.height()) {
        if (moveMode) {
            top = area.top() + area.height() - H0;
            left = area.left() + area.width() - W0;
            width = W0;
            height = H0;
        } else {
            top = pressed.top();
            left = pressed.left();
            width = area.width() - (left - area.left());
            height = area.height() - (top - area.top());
        }
    }
    if (innerRight() - area.left() > area.width()) {
        if (moveMode) {
            left = area.left() + area.width() - W0;
            width = W0;
        } else {
            left = pressed.left();
            width = area.width() - (left - area.left());
        }
    }
    if (innerBottom() - area.top() >= area.height()) {
        if (moveMode) {
            top = area.top() + area.height() - H0;
            height = H0;
        } else {
            top = pressed.top();
            height = area.height() - (top - area.top());
        }
    }
    return QRect(left, top, width, height);
}

QSize CroppedSize(const QSize &video, const TCropMargins &crop)
{
    return QSize(std::max(video.width() - crop.Left - crop.Right, 0),
                 std::max(video.height() - crop.Up - crop.Down, 0));
}

TMarginEdit EditCropMargin(TCropSide side, TCropMargins &margins, TCropMargins &accepted, const QRect &rect,
                           const QRect &area)
{
    const bool vertical = side == TCropSide::Up || side == TCropSide::Down;
    // A reference into margins: the clamp below changes the caller's value, and the rectangle is
    // built from the clamped one.
    int &value = side == TCropSide::Up     ? margins.Up
                 : side == TCropSide::Down ? margins.Down
                 : side == TCropSide::Left ? margins.Left
                                           : margins.Right;
    const int last = side == TCropSide::Up     ? accepted.Up
                     : side == TCropSide::Down ? accepted.Down
                     : side == TCropSide::Left ? accepted.Left
                                               : accepted.Right;
    TMarginEdit edit;
    edit.Rect = rect;
    const int extent = vertical ? rect.height() : rect.width();
    // A value equal to the accepted one counts as growth. A smaller one still passes, so the
    // rectangle can widen again.
    if (extent <= 10 && value >= last) {
        value = last;
        edit.Refused = true;
    } else {
        value = std::max(value, 0);
        // Only this direction is rebuilt from the area and its two margins. Area top 0, height
        // 300, Up 20 and Down 30 give top 20 and height 250.
        if (vertical) {
            const int top = area.top() + margins.Up;
            edit.Rect = QRect(rect.left(), top, rect.width(), area.top() + area.height() - margins.Down - top);
        } else {
            const int left = area.left() + margins.Left;
            edit.Rect = QRect(left, rect.top(), area.left() + area.width() - margins.Right - left, rect.height());
        }
    }
    if (vertical) {
        accepted.Up = margins.Up;
        accepted.Down = margins.Down;
    } else {
        accepted.Left = margins.Left;
        accepted.Right = margins.Right;
    }
    return edit;
}

namespace {

int EvenDown(int value)
{
    return std::max(0, value) & ~1;
}

int EvenUp(int value)
{
    return (std::max(0, value) + 1) & ~1;
}

// Keeps a pair of margins within an extent: the typed side gives way first.
void KeepWithin(int &typed, int &other, int extent)
{
    typed = EvenDown(typed);
    other = EvenDown(other);
    // Height 100 with Up typed 50 and Down 41: Down becomes 40 and room is 84, so Up is cut to 44
    // and 16 rows remain. Below 16 pixels the room is 0 and both margins become 0.
    const int room = EvenDown(extent - kMinCroppedPixels);
    other = std::min(other, room);
    typed = std::min(typed, room - other);
}

} // namespace

TCropMargins EvenVideoCrop(TCropMargins crop, const QSize &video, TCropSide typed)
{
    if (typed == TCropSide::Down)
        KeepWithin(crop.Down, crop.Up, video.height());
    else
        KeepWithin(crop.Up, crop.Down, video.height());
    if (typed == TCropSide::Right)
        KeepWithin(crop.Right, crop.Left, video.width());
    else
        KeepWithin(crop.Left, crop.Right, video.width());
    return crop;
}

TCropMargins CropInPreviewPixels(const TCropMargins &crop, const QSize &video, const QSize &area)
{
    const auto scale = [](int margin, int videoExtent, int areaExtent) {
        // Halves round away from zero and no even step follows, unlike MarginToVideo. 100 of 1920
        // video pixels in an area 480 wide give 25.
        return videoExtent > 0 ? int(std::lround(double(margin) * areaExtent / videoExtent)) : 0;
    };
    return TCropMargins{scale(crop.Up, video.height(), area.height()), scale(crop.Left, video.width(), area.width()),
                        scale(crop.Down, video.height(), area.height()),
                        scale(crop.Right, video.width(), area.width())};
}

double CropRatioValue(TCropRatio ratio, const QSize &output)
{
    switch (ratio) {
    case TCropRatio::Free:
        return 0;
    case TCropRatio::Output:
        return output.height() > 0 ? double(output.width()) / output.height() : 0;
    case TCropRatio::Wide:
        return 16.0 / 9.0;
    case TCropRatio::Standard:
        return 4.0 / 3.0;
    case TCropRatio::Square:
        return 1.0;
    }
    return 0;
}

TCropMargins LockCropRatio(const TCropMargins &crop, const QSize &video, double ratio)
{
    if (ratio <= 0)
        return crop;
    TCropMargins out = crop;
    const int w = video.width() - crop.Left - crop.Right;
    const int h = video.height() - crop.Up - crop.Down;
    if (w <= 0 || h <= 0)
        return crop;
    if (double(w) / h > ratio) {
        // The picture is too wide, so width is cut; the 1e-9 keeps floating error above an exact
        // product from costing a pixel. 1920×1080 at 4:3 cuts 480, 240 on each side; a cut of 6
        // splits as 2 and 4.
        const int cut = EvenUp(int(std::ceil(w - h * ratio - 1e-9)));
        out.Left += EvenDown(cut / 2);
        out.Right += cut - EvenDown(cut / 2);
    } else {
        // 1000×1000 at 16:9: 437.5 rounds up to 438, split as 218 up and 220 down, which leaves
        // 1000×562.
        const int cut = EvenUp(int(std::ceil(h - w / ratio - 1e-9)));
        out.Up += EvenDown(cut / 2);
        out.Down += cut - EvenDown(cut / 2);
    }
    // Odd margins passed in are rounded up too, so the ratio holds only to within a few pixels.
    out.Left = EvenUp(out.Left);
    out.Right = EvenUp(out.Right);
    out.Up = EvenUp(out.Up);
    out.Down = EvenUp(out.Down);
    return out;
}

namespace {

bool DarkPixel(const uint8_t *p)
{
    return p[0] < kBlackLevel && p[1] < kBlackLevel && p[2] < kBlackLevel;
}

bool DarkRow(const QImage &picture, int y)
{
    const uint8_t *row = picture.constScanLine(y);
    for (int x = 0; x < picture.width(); ++x)
        if (!DarkPixel(row + 3 * x))
            return false;
    return true;
}

bool DarkColumn(const QImage &picture, int x)
{
    for (int y = 0; y < picture.height(); ++y)
        if (!DarkPixel(picture.constScanLine(y) + 3 * x))
            return false;
    return true;
}

} // namespace

TCropMargins DetectBlackBars(const std::vector<QImage> &source)
{
    TCropMargins bars;
    bool any = false;
    for (const QImage &original : source) {
        if (original.isNull())
            continue;
        // Three bytes per pixel in BGR order whatever the source format, which DarkPixel and the 3
        // * x indexing rely on.
        const QImage picture = original.convertToFormat(QImage::Format_BGR888);
        const int w = picture.width(), h = picture.height();
        int up = 0;
        while (up < h && DarkRow(picture, up))
            ++up;
        if (up == h)
            continue; // black all over: a fade, says nothing of the bars
        int down = 0;
        // Stops at the rows the top scan took, so no row counts for both bars; the right scan does
        // the same with the left.
        while (down < h - up && DarkRow(picture, h - 1 - down))
            ++down;
        int left = 0;
        while (left < w && DarkColumn(picture, left))
            ++left;
        int right = 0;
        while (right < w - left && DarkColumn(picture, w - 1 - right))
            ++right;
        const TCropMargins found{up, left, down, right};
        if (!any) {
            bars = found;
            any = true;
        } else {
            // Smallest bar per edge: rows that any picture's content reaches into stay. Up bars of
            // 61 and 63 give 61, made 62 below.
            bars = TCropMargins{std::min(bars.Up, found.Up), std::min(bars.Left, found.Left),
                                std::min(bars.Down, found.Down), std::min(bars.Right, found.Right)};
        }
    }
    return TCropMargins{EvenUp(bars.Up), EvenUp(bars.Left), EvenUp(bars.Down), EvenUp(bars.Right)};
}

double CropStretch(const QSize &cropped, const QSize &converted, const QString &zoomMode)
{
    if (zoomMode != QLatin1String("full") || cropped.isEmpty() || converted.isEmpty())
        return 1;
    // Cropped 1440×1080 (4:3) converted to 1920×1080 (16:9) gives 1.78 / 1.33 ≈ 1.33, a third
    // wider. Empty sizes returned 1 above rather than divide by zero.
    return (double(converted.width()) / converted.height()) / (double(cropped.width()) / cropped.height());
}
