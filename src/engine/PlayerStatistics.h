#pragma once

#include <cstdint>
#include <vector>

// What the player did with the pictures of the open file since it was opened.
struct TPlayerStatistics
{
    int64_t shown = 0;                // pictures shown (the black one before the first is not counted)
    int64_t dropped = 0;              // pictures decoded but too late to be shown
    std::vector<int64_t> droppedLate; // for each dropped picture, how late it was (µs)
    // Video decoded (in time stamps) per time the video thread spent decoding and
    // converting it, as a multiple of real time: below 1 the machine cannot keep up. While
    // playing rather than decoding sets the pace, a decoder with threads of its own works
    // on while this thread waits, and the figure is higher than the decoder's true speed
    // (but far above 1 either way). 0 before the first picture.
    double decodeSpeed = 0;
};
