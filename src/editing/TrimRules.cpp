/*
 * Maps trim marks in whole seconds to thumb pixels on the trim slider and mouse positions back. It
 * also snaps times to picture starts, steps the playhead and builds an exact trim with its column
 * text. Picture lookups use upper_bound, so pictures.Times must be in ascending order.
 */
#include "editing/TrimRules.h"

#include "engine/PictureTimes.h"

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
    // Second 30 of 120 on a slider with 400 usable pixels gives thumb 100.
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
    // An x left of the middle of the two marks moves the start mark, and one within HalfThumb of
    // the left end snaps it to 0. x 105 with HalfThumb 5, Width 400 and 120 s gives L 100 and
    // start 30 s.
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
    // Only a kind other than Move asks for a seek, and only when a mark moved.
    result.RaiseSeek = result.Moved && !move;
    return result;
}

int PictureIndexAt(const TPictureTimes &pictures, int64_t us)
{
    const std::vector<int64_t> &t = pictures.Times;
    if (t.empty())
        return -1;
    const auto after = std::upper_bound(t.begin(), t.end(), us);
    // Finds the last picture starting at or before us, and a time before the first picture gives
    // 0. Times 0, 40000, 80000 with us 50000 give 1.
    return after == t.begin() ? 0 : int(after - t.begin()) - 1;
}

int64_t PictureStartAt(const TPictureTimes &pictures, int64_t us)
{
    const int index = PictureIndexAt(pictures, us);
    return index < 0 ? us : pictures.Times[size_t(index)];
}

int64_t StartMarkAt(const TPictureTimes &pictures, int64_t us)
{
    // A time in the first picture gives 0, so a start there trims nothing even when that picture
    // starts after 0.
    return PictureIndexAt(pictures, us) == 0 ? 0 : PictureStartAt(pictures, us);
}

int64_t PictureEnd(const TPictureTimes &pictures, int index)
{
    const std::vector<int64_t> &t = pictures.Times;
    if (index < 0 || t.empty())
        return 0;
    return size_t(index) + 1 < t.size() ? t[size_t(index) + 1] : std::max(pictures.End, t.back());
}

int64_t PictureEndBefore(const TPictureTimes &pictures, int64_t us)
{
    if (pictures.Times.empty())
        return us;
    // us − 1 makes a time on a boundary give the end of the picture before it: 40000 in the times
    // above gives 40000, not 80000.
    return PictureEnd(pictures, PictureIndexAt(pictures, us - 1));
}

int64_t StepPicture(const TPictureTimes &pictures, int64_t us, int steps)
{
    const int index = PictureIndexAt(pictures, us);
    if (index < 0)
        return us;
    const int to = std::clamp(index + steps, 0, int(pictures.Times.size()) - 1);
    return pictures.Times[size_t(to)];
}

int64_t PlayheadStep(const TPictureTimes &pictures, int64_t playhead, int steps, int64_t durationUs)
{
    // A step of the playhead in a file without pictures.
    constexpr int64_t kSoundStepUs = 100000;
    if (pictures.Times.empty())
        return std::clamp<int64_t>(playhead + steps * kSoundStepUs, 0, std::max<int64_t>(durationUs, 0));
    return StepPicture(pictures, playhead, steps);
}

TExactTrim ExactTrim(int64_t startUs, int64_t endUs, int64_t durationUs)
{
    TExactTrim result;
    const int64_t duration = std::max<int64_t>(durationUs, 0);
    const int64_t start = std::clamp<int64_t>(startUs, 0, duration);
    int64_t end = std::clamp<int64_t>(endUs, 0, duration);
    // An end at or before the start means the rest of the file, and a length of 0 means up to the
    // end.
    if (end <= start)
        end = duration;
    result.TrimStart = start;
    result.TrimLength = end < duration ? end - start : 0;
    const int64_t ms = (end - start + 500) / 1000;
    // Start 1 s and end 3.5 s of 10 s give length 2.5 s and column "2.500"; end 3 s gives "2".
    result.Column = ms % 1000 == 0 ? QString::number(ms / 1000) : QString::number(double(ms) / 1000.0, 'f', 3);
    return result;
}

int TrimThumbForTime(int64_t us, const TTrimSlider &slider)
{
    if (slider.Duration <= 0)
        return 0;
    return std::clamp(int(std::nearbyint(double(us) / double(slider.Duration) * slider.Usable)), 0, slider.Usable);
}
