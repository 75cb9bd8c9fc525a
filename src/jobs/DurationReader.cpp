/*
 * Reads the durations of a list of files on a few worker threads. The workers pull indexes from a
 * shared atomic counter and store each result in a slot sized at construction. A worker stops once
 * the counter passes the end or Cancel has been called, then decrements m_running, which Finished
 * reports as zero.
 */
#include "jobs/DurationReader.h"

#include "engine/TAVProbe.h"

#include <QThread>
#include <algorithm>

TDurationReader::TDurationReader(QStringList paths, int threads, std::function<void()> onRead)
    : m_paths(std::move(paths))
    , m_onRead(std::move(onRead))
    , m_results(size_t(m_paths.size()))
{
    // At least one thread and never more threads than files: 10 files with 8 asked gives 8, 3
    // files gives 3, and an empty list still starts one worker, which finds nothing to do.
    const int n = std::clamp(threads, 1, std::max(1, int(m_paths.size())));
    // m_running is set before any worker starts, so Finished cannot report true before the workers
    // have run.
    m_running = n;
    for (int i = 0; i < n; ++i)
        m_threads.emplace_back(&TDurationReader::Work, this);
}

TDurationReader::~TDurationReader()
{
    Cancel();
    Wait();
}

void TDurationReader::Wait()
{
    for (std::thread &t : m_threads)
        if (t.joinable())
            t.join();
}

void TDurationReader::Work()
{
    for (;;) {
        // The atomic post-increment hands each index to exactly one worker.
        const int index = m_next++;
        if (m_cancelled || index >= Count())
            break;
        Result result;
        result.Ready = true;
        TAVProbe probe;
        if (probe.Open(m_paths.at(index))) {
            result.Opened = true;
            result.Duration = probe.Duration();
        }
        {
            std::lock_guard lock(m_mutex);
            m_results[size_t(index)] = result;
        }
        if (m_onRead)
            m_onRead();
    }
    // The final onRead comes after the decrement, so the owner can see Finished() become true.
    --m_running;
    if (m_onRead)
        m_onRead();
}

TDurationReader::Result TDurationReader::At(int index) const
{
    std::lock_guard lock(m_mutex);
    return m_results.at(size_t(index));
}

void TDurationReader::Cancel()
{
    m_cancelled = true;
}

bool TDurationReader::Finished() const
{
    return m_running == 0;
}

int DurationReaderThreads()
{
    return std::clamp(QThread::idealThreadCount(), 2, 4);
}
