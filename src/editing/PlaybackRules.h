#pragma once

#include <QString>
#include <cstdint>

// The arithmetic of the players' controls (the main window's preview and the editors'),
// as plain functions.

// A time on the players' labels: the one time format of the program (TimeText).
QString PlayerTimeText(int64_t us);

// The slider position for a position report: maximum × position / duration, either
// rounded (ties to even) or cut by integer division. 0 while the duration is unknown.
int SliderFromReportRounded(int maximum, int64_t position, int64_t duration);
int SliderFromReportDivided(int maximum, int64_t position, int64_t duration);

// The slider position under the mouse while the button is held:
// truncate(x / (width - offset) × maximum), kept within 0..maximum.
int SliderFromMouse(int x, int width, double offset, int maximum);

// Where a seek from the slider goes: truncate(position / maximum × duration) µs.
int64_t SeekTargetFromSlider(int position, int maximum, int64_t duration);

// Why a file cannot be played, in words for the preview panel.
QString CannotPlayReason(const QString &path);
