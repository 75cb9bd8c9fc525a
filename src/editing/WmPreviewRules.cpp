/*
 * Computes the preview's slider ranges, the crop outline and how it is drawn, and the two seek
 * targets of a press on the track. No function keeps any state.
 */
#include "editing/WmPreviewRules.h"

#include "editing/PlaybackRules.h"

#include <algorithm>
#include <cmath>

int PreviewTrackMaximum(int64_t durationUs)
{
    // With the default rounding mode, nearbyint rounds ties to even, so 2500000 µs gives 2.5 and
    // reads as 2. A negative duration counts as 0.
    return int(std::nearbyint(double(std::max<int64_t>(durationUs, 0)) / 1e6));
}

int WindowRangeMaximum(int64_t durationUs)
{
    return int(std::max<int64_t>(durationUs, 0) / 1000000);
}

QRect CropOutlineRect(const QSize &frame, int cropTop, int cropLeft, int cropBottom, int cropRight)
{
    // A QRect made from two corners includes its bottom-right corner, hence the -1. For example, a
    // 720x576 frame cropped by 8 on every side gives 8,8 to 711,567.
    return QRect(QPoint(cropLeft, cropTop), QPoint(frame.width() - cropRight - 1, frame.height() - cropBottom - 1));
}

void DrawCropOutline(QImage &frame, const QRect &outline)
{
    if (frame.format() != QImage::Format_BGR888 || outline.isEmpty())
        return;
    // Rows above or below the inset rectangle are painted across their whole width. Every other
    // row is painted only in its two-pixel left and right bands.
    const QRect inside = outline.adjusted(2, 2, -2, -2);
    const QRect clip = outline.intersected(frame.rect());
    // $008000: blue 0, green 128, red 0.
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        uint8_t *row = frame.scanLine(y);
        const bool band = y < inside.top() || y > inside.bottom();
        for (int x = clip.left(); x <= clip.right(); ++x) {
            if (!band && x >= inside.left() && x <= inside.right()) {
                // The loop's ++x then resumes at the first column of the right band.
                x = inside.right(); // skip the inside of the row
                continue;
            }
            // Each BGR888 pixel is three bytes, stored as blue, green, red.
            uint8_t *p = row + 3 * x;
            p[0] = 0;
            p[1] = 128;
            p[2] = 0;
        }
    }
}

TTrackSeek TrackPressSeek(int thumb, int maximum, int64_t durationUs)
{
    return TTrackSeek{SeekTargetFromSlider(thumb + 1, maximum, durationUs),
                      SeekTargetFromSlider(thumb, maximum, durationUs)};
}
