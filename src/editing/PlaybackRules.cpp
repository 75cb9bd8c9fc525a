/*
 * Maps between player positions in microseconds and slider positions in both directions, and
 * writes the players' time labels through TimeText. When a file will not play, it names the first
 * failing check: existence, readability, opening by TAVProbe, then the presence of a stream.
 */
#include "editing/PlaybackRules.h"

#include "editing/TimeText.h"

#include "engine/TAVProbe.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

QString PlayerTimeText(int64_t us)
{
    return TimeText(us);
}

int SliderFromReportRounded(int maximum, int64_t position, int64_t duration)
{
    if (duration <= 0)
        return 0;
    return int(std::nearbyint(double(maximum) * double(position) / double(duration)));
}

int SliderFromReportDivided(int maximum, int64_t position, int64_t duration)
{
    if (duration <= 0)
        return 0;
    // The product is taken in 64 bits before dividing, and the result is cut toward zero.
    return int(int64_t(maximum) * position / duration);
}

int SliderFromMouse(int x, int width, double offset, int maximum)
{
    const double usable = double(width) - offset;
    if (usable <= 0)
        return 0;
    // x 150 on a slider 310 wide with offset 10 and maximum 1000 gives 150 / 300 × 1000 = 500.
    return std::clamp(int(std::trunc(double(x) / usable * maximum)), 0, maximum);
}

int64_t SeekTargetFromSlider(int position, int maximum, int64_t duration)
{
    if (maximum <= 0 || duration <= 0)
        return 0;
    return int64_t(std::trunc(double(position) / double(maximum) * double(duration)));
}

QString CannotPlayReason(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QCoreApplication::translate("PlaybackRules", "the file is no longer there");
    if (!info.isReadable())
        return QCoreApplication::translate("PlaybackRules", "the file cannot be read");
    TAVProbe probe;
    if (!probe.Open(path))
        return QCoreApplication::translate("PlaybackRules", "it is no video or sound file that can be read");
    if (probe.VideoStreamCount() == 0 && probe.AudioStreamCount() == 0)
        return QCoreApplication::translate("PlaybackRules", "it holds neither pictures nor sound");
    return QCoreApplication::translate("PlaybackRules", "its pictures or sound cannot be decoded");
}
