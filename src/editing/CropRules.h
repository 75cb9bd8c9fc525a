#pragma once

#include <QRect>
#include <QSize>

// The arithmetic of the crop editor: the picture area in the preview box, the crop
// rectangle kept inside it, and margins in preview pixels turned into video pixels.

struct TCropMargins
{
    int Up = 0;
    int Left = 0;
    int Down = 0;
    int Right = 0;
    bool operator==(const TCropMargins &) const = default;
};

// Where a picture of the video's size is drawn in the box: the fitted rectangle shrunk
// by one pixel on every side (what the fitted drawing returns). Empty for no video.
QRect CropPictureArea(const QSize &video, const QRect &box);

// A margin in preview pixels as video pixels: margin × video / area, rounded (ties to
// even), then down to an even number.
int MarginToVideo(int margin, int videoExtent, int areaExtent);
// All four: up and down by height, left and right by width.
TCropMargins CropInVideoPixels(const TCropMargins &preview, const QSize &video, const QSize &area);

// The crop rectangle for margins, and the margins of a rectangle (negative ones as 0).
QRect RectFromMargins(const QRect &area, const TCropMargins &margins);
TCropMargins MarginsFromRect(const QRect &rect, const QRect &area);

// Keeps the rectangle inside the area after a mouse move. In move mode the size stays
// what it was when the move began (start); otherwise the edges at the press (pressed)
// stay where they were on the side that did not cross. The checks run in a fixed order:
// left, top, right and bottom together, right, bottom (the bottom one includes reaching
// the edge).
QRect ClampCropRect(const QRect &rect, const QRect &area, bool moveMode, const QRect &pressed, const QSize &start);

// The size of the converted picture for a crop in video pixels.
QSize CroppedSize(const QSize &video, const TCropMargins &crop);

// A margin box of the crop editor changed. margins holds the four boxes with the edited
// one changed already; accepted the last accepted values. While the rectangle is at its
// smallest (10 pixels across the edited direction) a margin cannot grow: the edit is
// refused and the box goes back. Otherwise a negative margin becomes 0, the rectangle
// follows the edge and the margins of that direction become the accepted ones.
enum class TCropSide { Up, Left, Down, Right };
struct TMarginEdit
{
    bool Refused = false;
    QRect Rect; // the rectangle after the edit
};
TMarginEdit EditCropMargin(TCropSide side, TCropMargins &margins, TCropMargins &accepted, const QRect &rect,
                           const QRect &area);
