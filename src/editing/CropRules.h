#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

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

// Margins typed in video pixels: each made even (down), none negative, and the picture
// left at least kMinCroppedPixels across in both directions (the margin typed gives way).
inline constexpr int kMinCroppedPixels = 16;

TCropMargins EvenVideoCrop(TCropMargins crop, const QSize &video, TCropSide typed);

// The margins in preview pixels that stand for a crop in video pixels (the tracker's
// place for typed margins): video × area / video extent, rounded.
TCropMargins CropInPreviewPixels(const TCropMargins &crop, const QSize &video, const QSize &area);

// The ratio choices of the crop page: free, the output picture's, and three fixed ones.
enum class TCropRatio { Free, Output, Wide, Standard, Square };
// Width over height of a choice (0 for free; the output's own size for Output).
double CropRatioValue(TCropRatio ratio, const QSize &output);
// Margins grown evenly on the two sides of the direction that is too long, so that the
// cropped picture has the ratio (to within the even-pixel rule); all margins stay even.
TCropMargins LockCropRatio(const TCropMargins &crop, const QSize &video, double ratio);

// Black bars: on each picture the rows (columns) at each edge whose pixels are all darker
// than kBlackLevel; over several pictures the smallest bar of each edge (a picture that is
// black all over says nothing and is left out); each margin then made even, upwards, so
// that no black row is left. Zeros when no picture shows anything.
inline constexpr int kBlackLevel = 40;

TCropMargins DetectBlackBars(const std::vector<QImage> &pictures);

// How much a format's zoom mode stretches a crop: the converted picture's width over
// height against the crop's (1 when its shape is kept). Only "full" scales the picture to
// the whole frame; the other modes add bars or cut.
double CropStretch(const QSize &cropped, const QSize &converted, const QString &zoomMode);
