#pragma once

#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Opens the files of an Add selection on worker threads, several at once, and keeps
// each file's duration under its index, so that the caller can add rows in the order
// the user gave while the user-interface thread stays free.
//
// Threads: the workers take the next index from m_next and write their result under
// m_mutex; onRead (if given) runs on a worker after each file. Everything else is
// called from the owner's thread. Destruction cancels and joins.
//
// Waits: nothing waits on a condition; Wait() and the destructor join the workers, each
// of which ends after the file it is opening (Cancel: no file is started after it; end:
// no index left; a file that fails to open is a result like any other). The window polls
// Finished() from its event loop and lets the reader go only once it holds, so its join
// is at once.
class TDurationReader
{
public:
    struct Result
    {
        bool Ready = false;    // the file has been looked at
        bool Opened = false;   // it opens as media
        int64_t Duration = -1; // µs; -1 when unknown
    };

    TDurationReader(QStringList paths, int threads, std::function<void()> onRead = {});
    ~TDurationReader();
    TDurationReader(const TDurationReader &) = delete;
    TDurationReader &operator=(const TDurationReader &) = delete;

    int Count() const { return int(m_paths.size()); }
    const QString &Path(int index) const { return m_paths.at(index); }
    Result At(int index) const;
    // No file is started after this; the ones being opened finish.
    void Cancel();
    bool Cancelled() const { return m_cancelled; }
    // Every file has been looked at, or the reading was cancelled and has stopped.
    bool Finished() const;
    // Blocks until Finished(): for callers without an event loop to keep free.
    void Wait();

private:
    void Work();

    const QStringList m_paths;
    const std::function<void()> m_onRead;
    std::atomic<int> m_next = 0;
    std::atomic<bool> m_cancelled = false;
    std::atomic<int> m_running = 0;
    mutable std::mutex m_mutex;
    std::vector<Result> m_results;
    std::vector<std::thread> m_threads;
};

// Workers for reading durations: two or more, at most four.
int DurationReaderThreads();
