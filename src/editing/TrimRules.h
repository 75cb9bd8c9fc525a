#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The arithmetic of the trim editor's range slider: two thumbs placed in pixels (L for
// the start, R for the end) on a slider of Width pixels, of which U = Width - 16 are
// usable, and the marks in whole seconds they stand for.
struct TTrimSlider
{
    int Width = 838;
    int Usable = 822; // U: the width less the end thumb's picture
    int HalfThumb = 8;
    int64_t Duration = 0; // µs
    int64_t DurationSec() const;
};

struct TTrimMarks
{
    int64_t Start = 0; // whole seconds
    int64_t End = 0;
    int L = 0; // pixels
    int R = 0;
};

// Where a thumb stands for a mark: round(second / duration × U), ties to even.
int TrimThumbFor(int64_t second, const TTrimSlider &slider);

// What a press, a move (left button held) or a release at x does to the marks. Returns
// the new playback position in whole seconds when a thumb moved; a press or release
// that moved one also raises the seek flag (moves never do). A move changes nothing
// while the marks are at most one second apart.
enum class TTrimMouse { Press, Move, Release };
struct TTrimMouseResult
{
    bool Moved = false;               // a thumb moved
    std::optional<int64_t> Preview;   // the position slider's new place, seconds
    bool RaiseSeek = false;           // press or release that moved a thumb
    std::optional<int> LowerPosition; // a move sets the slider's own lower position
};
TTrimMouseResult TrimMouse(TTrimMarks &marks, TTrimMouse kind, int x, const TTrimSlider &slider);

// What "Ok" stores. The length is end - start when the range is proper (start ≥ 0,
// end > 0, start < end, end within the duration); otherwise the whole rest of the file
// from start. Column: the "Trimmed Length" text, the length that will really be
// converted.
struct TTrimResult
{
    int64_t TrimStart = 0;  // µs
    int64_t TrimLength = 0; // µs, 0 to the end
    QString Column;
};
TTrimResult TrimOk(int64_t start, int64_t end, int64_t durationSec);

// "h:mm:ss.mmm" of a time in µs.
QString TrimTimeText(int64_t us);
// The time of the first picture at or after a cut at startUs, and of the last one before
// a cut at endUs, for a video of the frame rate num/den (the engine cuts exactly there).
int64_t FirstFrameAt(int64_t startUs, int num, int den);
int64_t LastFrameBefore(int64_t endUs, int num, int den);
