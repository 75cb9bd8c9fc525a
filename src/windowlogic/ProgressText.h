#pragma once

#include "engine/EngineTypes.h"

#include <QString>
#include <cstdint>

// What the progress window shows for one progress report of the running task.
struct TProgressTexts
{
    int Percent = 0;  // 0..100, for the bar and the row's "Progress" column
    QString Time;     // "12 Second"
    QString Length;   // "95 Second"; "unknown" when the engine cannot tell
    QString Size;     // "1408 kb"
    QString Progress; // "[2/5]"
    QString Output;   // the source path, shortened to fit its label
};

// current × 100 div total, kept within 0..100; 0 while the total is unknown (0 or less).
int ProgressPercent(int64_t current, int64_t total);

// A source path for the "File:" label: whole up to 50 characters, otherwise its first
// 44 characters, ".." and its extension (from the last point on).
QString ShortTaskCaption(const QString &caption);

TProgressTexts ProgressTextsFor(const TProgressInfo &info, int taskCount, const QString &caption);
