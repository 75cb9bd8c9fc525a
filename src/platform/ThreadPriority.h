#pragma once

// Scheduling priority of the calling thread. On Linux priorities are per thread and
// relative to the process's own niceness (that of its main thread, as the program was
// started, under `nice` say): idle is SCHED_IDLE, normal keeps that niceness, lower adds
// 5, lowest adds 10. Threads the thread starts afterwards (a codec's worker threads, say)
// inherit it.
enum class TThreadPriority { Idle, Lowest, Lower, Normal };

namespace platform {

// The niceness for a priority other than idle, given the process's: never above 19.
int NiceFor(TThreadPriority priority, int processNice);

// False when the system refused (raising a priority needs privileges).
bool SetCurrentThreadPriority(TThreadPriority priority);

} // namespace platform
