#include "editing/TrimRules.h"

#include <algorithm>
#include <cmath>

int64_t TTrimSlider::DurationSec() const
{
    return std::llrint(double(Duration) / 1e6); // ties to even
}

int TrimThumbFor(int64_t second, const TTrimSlider &slider)
{
    const int64_t duration = slider.DurationSec();
    if (duration <= 0)
        return 0;
    return int(std::nearbyint(double(second) / double(duration) * slider.Usable));
}

TTrimMouseResult TrimMouse(TTrimMarks &marks, TTrimMouse kind, int x, const TTrimSlider &slider)
{
    TTrimMouseResult result;
    const bool move = kind == TTrimMouse::Move;
    if (move) {
        if (marks.End - marks.Start <= 1)
            return result;
        const int64_t maximum = slider.DurationSec();
        result.LowerPosition = slider.Width > 0 ? int(std::trunc(double(x) / slider.Width * double(maximum))) : 0;
    }
    const int reach = move ? slider.Usable + slider.HalfThumb : slider.Usable;
    double mid = marks.L + (marks.R - marks.L) * 0.5;
    if (x <= mid && x > 0 && x <= reach) {
        if (x < slider.HalfThumb) {
            marks.L = 0;
            marks.Start = 0;
        } else {
            marks.L = x - slider.HalfThumb;
            marks.Start = int64_t(std::trunc(double(marks.L) / slider.Width * double(slider.Duration) / 1e6));
        }
        result.Moved = true;
        result.Preview = marks.Start;
    }
    mid = marks.L + (marks.R - marks.L) * 0.5;
    if (x > mid && x <= reach) {
        marks.R = x - slider.HalfThumb;
        marks.End = int64_t(std::trunc(double(marks.R) / slider.Usable * double(slider.Duration) / 1e6));
        result.Moved = true;
        result.Preview = marks.End;
    }
    result.RaiseSeek = result.Moved && !move;
    return result;
}

TTrimResult TrimOk(int64_t start, int64_t end, int64_t durationSec)
{
    TTrimResult result;
    const bool proper = start >= 0 && end > 0 && start < end && end <= durationSec;
    // An improper range keeps its start and runs to the end of the file: the column says
    // how long that really is.
    const int64_t from = std::clamp<int64_t>(start, 0, std::max<int64_t>(durationSec, 0));
    const int64_t length = proper ? end - start : durationSec - from;
    if (length <= 0) {
        result.Column = QString::number(std::max<int64_t>(durationSec, 0));
        return result;
    }
    result.TrimStart = start > 0 ? start * 1000000 : 0;
    result.TrimLength = proper && length < durationSec ? length * 1000000 : 0;
    result.Column = QString::number(length);
    return result;
}

QString TrimTimeText(int64_t us)
{
    us = std::max<int64_t>(us, 0);
    const int64_t ms = us / 1000;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000)
        .arg((ms / 60000) % 60, 2, 10, QLatin1Char('0'))
        .arg((ms / 1000) % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

int64_t FirstFrameAt(int64_t startUs, int num, int den)
{
    if (num <= 0 || den <= 0)
        return startUs;
    const long double frames = std::ceil((long double)startUs * num / (den * 1e6L) - 1e-9L);
    return int64_t(std::llround(frames * den * 1e6L / num));
}

int64_t LastFrameBefore(int64_t endUs, int num, int den)
{
    if (num <= 0 || den <= 0)
        return endUs;
    const long double frames = std::ceil((long double)endUs * num / (den * 1e6L) - 1e-9L) - 1;
    return int64_t(std::llround(std::max(frames, 0.0L) * den * 1e6L / num));
}
