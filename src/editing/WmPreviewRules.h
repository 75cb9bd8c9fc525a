#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>

// The arithmetic of the watermark editor's preview as plain functions.

// The preview track's maximum: the duration in seconds, rounded (ties to even).
int PreviewTrackMaximum(int64_t durationUs);
// The time window slider's maximum: the duration in whole seconds, truncated.
int WindowRangeMaximum(int64_t durationUs);

// The crop rectangle the conversion keeps, as the preview outlines it: left = cropLeft,
// top = cropTop, right = width - cropRight, bottom = height - cropBottom (right and
// bottom exclusive). Without crop it is the whole frame.
QRect CropOutlineRect(const QSize &frame, int cropTop, int cropLeft, int cropBottom, int cropRight);

// Draws the outline into a 24-bit frame: 2 pixels wide, solid $008000 (dark green), on
// the rectangle's own outer pixels, clipped to the frame.
void DrawCropOutline(QImage &frame, const QRect &outline);

// A press on the preview track seeks twice: first, waiting, to the second after the
// thumb's, then to the thumb's own (both µs, truncated).
struct TTrackSeek
{
    int64_t First;
    int64_t Second;
};
TTrackSeek TrackPressSeek(int thumb, int maximum, int64_t durationUs);
