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

// Marks that name pictures exactly, from the stream's own picture times (TPictureTimes:
// µs from the start of the file, sorted, with the end of the last picture). A start mark
// is the time of the first picture kept; an end mark is where the last picture kept ends
// (the next picture's time, or the end of the stream), so that a whole file reads as its
// length. With no picture times (sound only) every time stands as it is.
struct TPictureTimes;

// The picture on screen at a time: the last one that starts at or before it (the first
// before the first picture); -1 when there are none.
int PictureIndexAt(const TPictureTimes &pictures, int64_t us);
// The start of the picture on screen at a time.
int64_t PictureStartAt(const TPictureTimes &pictures, int64_t us);
// A start mark at a time: the start of the picture on screen then, or 0 for the first
// picture (the start of the file, with any sound that comes before the first picture).
int64_t StartMarkAt(const TPictureTimes &pictures, int64_t us);
// Where the picture ends that is on screen just before a time: the end mark for a cut there
// (at least the end of the first picture).
int64_t PictureEndBefore(const TPictureTimes &pictures, int64_t us);
// Where picture index ends.
int64_t PictureEnd(const TPictureTimes &pictures, int index);
// The start of the picture steps pictures away from the one on screen at a time, kept
// within the file.
int64_t StepPicture(const TPictureTimes &pictures, int64_t us, int steps);
// Where a player's playhead goes for a step of steps pictures: StepPicture, or in a file
// without pictures a tenth of a second a step, kept within its duration.
int64_t PlayheadStep(const TPictureTimes &pictures, int64_t playhead, int steps, int64_t durationUs);

// What "Ok" stores for marks in µs on a file of durationUs: the start, and the length when
// the marks leave out the end (0: to the end). An end at or before the start keeps the rest
// of the file from the start. Column: the length kept in seconds, to the millisecond
// ("15", "9.967").
struct TExactTrim
{
    int64_t TrimStart = 0;
    int64_t TrimLength = 0;
    QString Column;
};
TExactTrim ExactTrim(int64_t startUs, int64_t endUs, int64_t durationUs);

// Where a thumb stands for a time in µs: round(time / duration × U).
int TrimThumbForTime(int64_t us, const TTrimSlider &slider);
