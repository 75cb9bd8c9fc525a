#pragma once

#include "engine/FFmpegPtr.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <vector>

// When each picture of a file's first video stream is shown, read from its packets (no
// decoding), in µs from the start of the file (the time the player reports and a trim
// start counts from), sorted. End is when the last picture ends. Variable frame rates
// come out as they are: every time is the stream's own.
struct TPictureTimes
{
    std::vector<int64_t> Times;
    int64_t End = 0;
    bool empty() const { return Times.empty(); }
};

// Reads the times; empty for a file without video or one that cannot be opened. The
// reading stops early (and returns what it has, marked incomplete by Complete = false)
// when stop becomes true: it is checked before each packet.
struct TPictureTimesRead
{
    TPictureTimes Times;
    bool Complete = false;
};
TPictureTimesRead ReadPictureTimes(const QString &path, const std::atomic<bool> &stop);

// Opens a file and finds its first video stream that is no cover picture: the open file
// and the stream's index, or a null file when there is none or the file cannot be read.
InputContextPtr OpenPictureStream(const QString &path, int &index);
