#include "platform/ThreadPriority.h"

#include <algorithm>
#include <cerrno>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

int NiceFor(TThreadPriority priority, int processNice)
{
    int offset = 0;
    if (priority == TThreadPriority::Lower)
        offset = 5;
    else if (priority == TThreadPriority::Lowest)
        offset = 10;
    return std::min(processNice + offset, 19);
}

bool SetCurrentThreadPriority(TThreadPriority priority)
{
    const pid_t tid = pid_t(syscall(SYS_gettid));
    sched_param param{};
    param.sched_priority = 0;
    const int policy = priority == TThreadPriority::Idle ? SCHED_IDLE : SCHED_OTHER;
    if (pthread_setschedparam(pthread_self(), policy, &param) != 0)
        return false;
    if (priority == TThreadPriority::Idle)
        return true;
    // The process's niceness is its main thread's (whose id is the process's): a user's
    // or a scheduler's lower priority is kept, never reset to 0.
    errno = 0;
    const int processNice = getpriority(PRIO_PROCESS, id_t(getpid()));
    if (processNice == -1 && errno != 0)
        return false;
    return setpriority(PRIO_PROCESS, id_t(tid), NiceFor(priority, processNice)) == 0;
}

} // namespace platform
