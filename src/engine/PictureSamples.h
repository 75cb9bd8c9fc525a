#pragma once

#include <QImage>
#include <QString>
#include <atomic>
#include <cstdint>
#include <vector>

// Pictures of a file's first video stream at a few times (µs from the start of the
// file), each the first picture at or after its time, as 24-bit BGR. Times past the end
// give the last picture; a file without video or one that cannot be read gives none.
// Stops early when stop becomes true (looked at before each packet).
std::vector<QImage> SamplePictures(const QString &path, const std::vector<int64_t> &times,
                                   const std::atomic<bool> &stop);
