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
    auto innerLeft = [&] { return left + 2; };
    auto innerTop = [&] { return top + 2; };
    auto innerRight = [&] { return left + width - 2; };
    auto innerBottom = [&] { return top + height - 2; };

    if (innerLeft() < area.left()) {
        left = area.left();
        width = moveMode ? W0 : pressedRight - area.left();
    }
    if (innerTop() < area.top()) {
        top = area.top();
        height = moveMode ? H0 : pressedBottom - area.top();
    }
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
    if (extent <= 10 && value >= last) {
        value = last;
        edit.Refused = true;
    } else {
        value = std::max(value, 0);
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
