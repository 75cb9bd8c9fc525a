#pragma once

#include "editing/WaterMark.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <cstdint>
#include <optional>
#include <vector>

// The watermark editor's decisions as plain functions: what "Ok" writes back, where
// layers go and how the sliders move them, the time window's arithmetic and how the
// picture is fitted into the view.

// One row of the editor as "Ok" reads it.
struct TWmRowData
{
    TWmKind Kind = TWmKind::Text;
    QString Text;
    TWmFont Font;
    TColor BackColor = 0;
    bool OpaqueBack = false;
    QString ImageFile;
    QRectF Layer; // where the row's layer lies, in picture pixels
    int32_t Opacity = 255;
    int32_t StartSec = 0, EndSec = 0;
    TWmAnchor Anchor = TWmAnchor::None;
    int32_t AnchorMargin = 0;
};

// "Ok": the list gets one item per row, in row order. The item already at an index is
// reused (the fields the row's kind does not use keep their values), a new item is made
// for each index that had none, and the items beyond the rows are released. Layer
// coordinates are rounded half to even.
void WriteWaterMarks(TWaterMarks &list, const std::vector<TWmRowData> &rows);

// A row as the editor loads it from a stored item, its layer at the stored place and
// size.
TWmRowData RowFromItem(const TWmRec &item);

// Rounded to the nearest integer, ties to even.
int RoundEven(double value);

// A layer of the size centred on a picture point: x - w / 2 to x + w / 2.
QRectF CenteredLayer(const QPointF &centre, const QSizeF &size);

// Where a position slider puts a layer's left (or top) edge: at the slider's value when
// the edge, rounded, lies within the slider's range 0..maximum; nothing when the layer
// has been dragged partly out of the picture, which leaves it where it is.
std::optional<double> EdgeFromSlider(double edge, int value, int maximum);

// A time window in whole seconds, both ends included.
struct TWmWindow
{
    int32_t Start = 0;
    int32_t End = 0;
    bool operator==(const TWmWindow &) const = default;
};

// The window of a new item: 0 to the duration in whole seconds (truncated); 0..0 while
// no duration is known.
TWmWindow NewItemWindow(int64_t durationUs);
// One end of the window moved on a slider of 0..maximum seconds: the start stays below
// the end and both inside the range (a range of 0 holds only 0..0).
TWmWindow WithStart(const TWmWindow &window, int start, int maximum);
TWmWindow WithEnd(const TWmWindow &window, int end, int maximum);

// The two-thumb slider of the window: second s of 0..maximum lies round(s / maximum ×
// usable) pixels from the left, usable being the slider's width less a thumb's; pixel x
// reads as round(x / usable × maximum), kept within the range.
int RangeThumbPixel(int second, int maximum, int usable);
int RangeSecondAt(int x, int maximum, int usable);

// The picture fitted into the view keeping its aspect, centred (FitRect), and the
// mapping between the two. The view scales without smoothing: every view pixel shows
// the picture pixel it falls in.
struct TViewFit
{
    QRect Target; // where the picture lies in the view
    double ScaleX = 1;
    double ScaleY = 1;

    QPointF ToPicture(const QPointF &viewPoint) const;
    QPointF ToView(const QPointF &picturePoint) const;
};
TViewFit FitPictureInView(const QSize &picture, const QSize &view);
