/*
 * Converts between the watermark editor's rows, whose layers are floating-point rectangles in
 * picture pixels, and the stored items. Also holds the editor's arithmetic: time windows in whole
 * seconds, the range slider's mapping between seconds and pixels, and the picture's fit in the
 * view. WriteWaterMarks and RowFromItem are the two directions, and rounding to whole pixels goes
 * through RoundEven.
 */
#include "editing/WaterMarkEdit.h"

#include "editing/VideoEffects.h"

#include <algorithm>
#include <cmath>

// 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double value)
{
    return int(std::nearbyint(value)); // the default rounding mode: ties to even
}

void WriteWaterMarks(TWaterMarks &list, const std::vector<TWmRowData> &rows)
{
    // Items already present are rewritten in place, so a row of one kind leaves the other kind's
    // fields as they were.
    list.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!list[i])
            list[i] = std::make_unique<TWmRec>();
        TWmRec &item = *list[i];
        const TWmRowData &row = rows[i];
        // Each value is rounded on its own: a layer at 10.5 with width 99.5 stores left 10 and
        // width 100.
        const int left = RoundEven(row.Layer.left()), top = RoundEven(row.Layer.top());
        const int width = RoundEven(row.Layer.width()), height = RoundEven(row.Layer.height());
        if (row.Kind == TWmKind::Text) {
            item.Text = row.Text;
            item.TextLeft = left;
            item.TextTop = top;
            item.TextWidth = width;
            item.TextHeight = height;
            item.TextOpacity = row.Opacity;
            item.Font = row.Font; // every Ok gives the item a font of its own
            item.BackColor = row.BackColor;
            item.OpaqueBack = row.OpaqueBack;
        } else {
            item.ImageFile = row.ImageFile;
            item.ImageLeft = left;
            item.ImageTop = top;
            item.ImageWidth = width;
            item.ImageHeight = height;
            item.ImageOpacity = row.Opacity;
        }
        item.Kind = row.Kind;
        item.StartSec = row.StartSec;
        item.EndSec = row.EndSec;
        item.Anchor = row.Anchor;
        item.AnchorMargin = row.AnchorMargin;
    }
}

TWmRowData RowFromItem(const TWmRec &item)
{
    TWmRowData row;
    row.Kind = item.Kind;
    row.StartSec = item.StartSec;
    row.EndSec = item.EndSec;
    row.Anchor = item.Anchor;
    row.AnchorMargin = item.AnchorMargin;
    if (row.Kind == TWmKind::Text) {
        row.Text = item.Text;
        row.Font = item.Font;
        row.BackColor = item.BackColor;
        row.OpaqueBack = item.OpaqueBack;
        row.Layer = QRectF(item.TextLeft, item.TextTop, item.TextWidth, item.TextHeight);
        row.Opacity = item.TextOpacity;
    } else {
        row.ImageFile = item.ImageFile;
        row.Layer = QRectF(item.ImageLeft, item.ImageTop, item.ImageWidth, item.ImageHeight);
        row.Opacity = item.ImageOpacity;
    }
    return row;
}

QRectF CenteredLayer(const QPointF &centre, const QSizeF &size)
{
    return QRectF(QPointF(centre.x() - size.width() / 2, centre.y() - size.height() / 2),
                  QPointF(centre.x() + size.width() / 2, centre.y() + size.height() / 2));
}

// The slider's value is taken only when the rounded edge lies in 0..maximum: −0.4 rounds to 0 and
// passes, −0.6 rounds to −1 and gives nothing.
std::optional<double> EdgeFromSlider(double edge, int value, int maximum)
{
    const int rounded = RoundEven(edge);
    if (rounded < 0 || rounded > maximum)
        return std::nullopt;
    return double(value);
}

TWmWindow NewItemWindow(int64_t durationUs)
{
    // Truncated to whole seconds: 15.9 s gives an end of 15.
    return TWmWindow{0, int32_t(std::max<int64_t>(durationUs, 0) / 1000000)};
}

TWmWindow WithStart(const TWmWindow &window, int start, int maximum)
{
    if (maximum <= 0)
        return TWmWindow{0, 0};
    // The start stays at least one second before the end: end 10 with start 12 gives 9..10.
    const int end = std::clamp<int>(window.End, 1, maximum);
    return TWmWindow{std::clamp(start, 0, end - 1), end};
}

TWmWindow WithEnd(const TWmWindow &window, int end, int maximum)
{
    if (maximum <= 0)
        return TWmWindow{0, 0};
    // The end stays at least one second after the start: start 5 with end 3 gives 5..6.
    const int start = std::clamp<int>(window.Start, 0, maximum - 1);
    return TWmWindow{start, std::clamp(end, start + 1, maximum)};
}

int RangeThumbPixel(int second, int maximum, int usable)
{
    if (maximum <= 0 || usable <= 0)
        return 0;
    // Second 30 of 60 on 822 usable pixels is 411; RangeSecondAt maps 411 back to 30.
    return RoundEven(double(std::clamp(second, 0, maximum)) / maximum * usable);
}

int RangeSecondAt(int x, int maximum, int usable)
{
    if (maximum <= 0 || usable <= 0)
        return 0;
    return std::clamp(RoundEven(double(x) / usable * maximum), 0, maximum);
}

QPointF TViewFit::ToPicture(const QPointF &viewPoint) const
{
    return QPointF((viewPoint.x() - Target.left()) / ScaleX, (viewPoint.y() - Target.top()) / ScaleY);
}

QPointF TViewFit::ToView(const QPointF &picturePoint) const
{
    return QPointF(Target.left() + picturePoint.x() * ScaleX, Target.top() + picturePoint.y() * ScaleY);
}

TViewFit FitPictureInView(const QSize &picture, const QSize &view)
{
    TViewFit fit;
    if (picture.isEmpty() || view.isEmpty()) {
        fit.Target = QRect(QPoint(0, 0), picture);
        return fit;
    }
    fit.Target = FitRect(picture, QRect(QPoint(0, 0), view));
    // Separate scales, because the fitted rectangle's edges are rounded and width and height need
    // not shrink by the same factor.
    fit.ScaleX = double(fit.Target.width()) / picture.width();
    fit.ScaleY = double(fit.Target.height()) / picture.height();
    return fit;
}
