/*
 * Tracks a batch of conversions for the window's files-done count, percentage and time left. Begin
 * sets each task's expected length and the start time. Progress, TaskEnded, Pause and Resume
 * update that state, while Percent, TimeLeft and Text only read it. The caller always passes the
 * current time in.
 */
#include "windowlogic/BatchEstimate.h"

#include <QCoreApplication>

#include <algorithm>

void TBatchEstimate::Begin(std::vector<int64_t> lengths, int64_t now)
{
    m_tasks.clear();
    // A negative length is stored as 0, which the later methods read as unknown.
    for (const int64_t length : lengths)
        m_tasks.push_back(Task{std::max<int64_t>(length, 0), 0, false});
    m_start = now;
    m_pausedTotal = 0;
    m_pausedSince.reset();
}

void TBatchEstimate::Progress(int task, int64_t reached, int64_t)
{
    if (task < 0 || task >= Count())
        return;
    Task &t = m_tasks[size_t(task)];
    t.reached = std::max(t.reached, reached); // reports never go back
    // Capped at a known length, so a task never counts for more than its share.
    if (t.length > 0)
        t.reached = std::min(t.reached, t.length);
}

void TBatchEstimate::TaskEnded(int task, int64_t)
{
    if (task < 0 || task >= Count())
        return;
    m_tasks[size_t(task)].ended = true;
}

void TBatchEstimate::Pause(int64_t now)
{
    if (!m_pausedSince)
        m_pausedSince = now;
}

void TBatchEstimate::Resume(int64_t now)
{
    if (m_pausedSince) {
        m_pausedTotal += now - *m_pausedSince;
        m_pausedSince.reset();
    }
}

int TBatchEstimate::Done() const
{
    return int(std::count_if(m_tasks.begin(), m_tasks.end(), [](const Task &t) { return t.ended; }));
}

int TBatchEstimate::Percent() const
{
    if (m_tasks.empty())
        return 0;
    int64_t converted = 0;
    int64_t total = 0;
    for (const Task &t : m_tasks) {
        // One unknown length makes the whole percent fall back to files done: 2 of 3 gives 66.
        if (t.length <= 0)
            return Done() * 100 / Count();
        converted += t.ended ? t.length : t.reached;
        total += t.length;
    }
    // Lengths 60 s (ended) and 40 s (at 10 s) give (60 + 10) × 100 / 100 = 70.
    return int(std::clamp<int64_t>(converted * 100 / total, 0, 100));
}

int64_t TBatchEstimate::Working(int64_t now) const
{
    const int64_t paused = m_pausedTotal + (m_pausedSince ? now - *m_pausedSince : 0);
    return std::max<int64_t>(now - m_start - paused, 0);
}

std::optional<int64_t> TBatchEstimate::TimeLeft(int64_t now) const
{
    // A task that ended counts with its whole length: the time it took was spent on it,
    // whether it reached its end or failed on the way.
    int64_t converted = 0;
    int64_t remaining = 0;
    for (const Task &t : m_tasks) {
        if (t.ended) {
            converted += std::max(t.length, t.reached);
        } else {
            converted += t.reached;
            remaining += std::max<int64_t>(t.length - t.reached, 0);
        }
    }
    const int64_t working = Working(now);
    // There is too little to go on yet, and converted is also the divisor below.
    if (working < 2000000 || converted <= 0)
        return std::nullopt;
    // 40 s of media left, after 20 s converted in 10 s of work, gives 40 × 10 / 20 = 20 s.
    return int64_t(double(remaining) * double(working) / double(converted));
}

QString TimeLeftText(int64_t us)
{
    // Rounded up, so 59.2 s becomes 60 and reads about 1 min; 3930 s gives (3930 + 30) / 60 = 66
    // min, shown as 1 h 6 min.
    const int64_t seconds = (us + 999999) / 1000000;
    if (seconds < 60)
        return QCoreApplication::translate("BatchEstimate", "less than a minute left");
    const int64_t minutes = (seconds + 30) / 60; // to the nearest minute
    if (minutes < 60)
        return QCoreApplication::translate("BatchEstimate", "about %1 min left").arg(minutes);
    if (minutes % 60 == 0)
        return QCoreApplication::translate("BatchEstimate", "about %1 h left").arg(minutes / 60);
    return QCoreApplication::translate("BatchEstimate", "about %1 h %2 min left").arg(minutes / 60).arg(minutes % 60);
}

QString TBatchEstimate::Text(int64_t now) const
{
    QString text = QCoreApplication::translate("BatchEstimate", "Files done: %1 of %2").arg(Done()).arg(Count());
    // With every file done, the line shows the count alone.
    if (Done() < Count()) {
        const std::optional<int64_t> left = TimeLeft(now);
        text += QStringLiteral(", ") +
                (left ? TimeLeftText(*left) : QCoreApplication::translate("BatchEstimate", "estimating the time left"));
    }
    return text;
}
