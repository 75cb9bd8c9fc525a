#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// How far the whole batch is and how long the rest will take, from the expected output
// length of every task and the speed reached so far (media time converted per second of
// wall time, paused time left out). Times are µs; the caller supplies the wall clock.
class TBatchEstimate
{
public:
    // lengths: the expected output length of each task in order; 0 or less when unknown
    // (such a task adds nothing to the time left).
    void Begin(std::vector<int64_t> lengths, int64_t now);
    void Progress(int task, int64_t reached, int64_t now);
    void TaskEnded(int task, int64_t now);
    void Pause(int64_t now);
    void Resume(int64_t now);

    int Count() const { return int(m_tasks.size()); }
    int Done() const;
    // How far the whole batch is, 0 to 100: the media time converted (an ended task with
    // its whole length) of the total; by files done where a length is unknown.
    int Percent() const;
    // Nothing until there is enough to go on (two seconds of work and some progress).
    std::optional<int64_t> TimeLeft(int64_t now) const;
    // "Files done: 1 of 3, about 4 min left"
    QString Text(int64_t now) const;

private:
    struct Task
    {
        int64_t length = 0;
        int64_t reached = 0;
        bool ended = false;
    };
    int64_t Working(int64_t now) const;

    std::vector<Task> m_tasks;
    int64_t m_start = 0;
    int64_t m_pausedTotal = 0;
    std::optional<int64_t> m_pausedSince;
};

// "less than a minute left", "about 3 min left", "about 1 h 5 min left" (to the
// nearest minute).
QString TimeLeftText(int64_t us);
