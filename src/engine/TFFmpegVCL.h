#pragma once

#include "engine/EngineTypes.h"
#include "engine/TAVProbe.h"

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TaskControl;

// The conversion engine: a queue of tasks (one source file and one destination each),
// run in order on threads of their own.
//
// Threads: the object lives on the user-interface thread, and every operation is called
// from there. Start() runs a coordinating thread that starts each task on a thread of
// its own (at most n at once). OnProgress and OnPreviewBitmap are delivered on the
// user-interface thread through its event loop; OnTerminate runs on the thread of the
// task that ended, and once with task index -1 on the coordinating thread after the
// last task; OnCustomHook runs on the task's thread. No handler may wait for the
// user-interface thread: Stop(true) waits there without handling its events.
//
// Locks: m_mutex guards the task list, the running flag, the handlers and the task
// controls of the tasks running now; handlers are copied out under it and called
// without it. While a run is under way the task list cannot change (ClearTasks and
// RemoveTask are refused), and each running task works on its own copy of its options.
//
// Waits: the coordinating thread waits (on a condition variable of its own, under its
// mutex) while n tasks run; each task's end, however it ends (finished, failed, aborted),
// lowers the count under that mutex and notifies. Stop(true) waits on m_runEnded, which
// the coordinating thread notifies after setting m_working false under m_mutex, once
// every task thread is joined; the coordinating thread is then joined. Stop: every
// running task's TaskControl is aborted and m_stopping keeps queued ones from starting.
// A task waits in TaskControl (ended by the abort) and in reading its file, which the
// abort ends at the next packet: a regular file's read always returns.
class TFFmpegVCL : public QObject
{
    Q_OBJECT
public:
    explicit TFFmpegVCL(QObject *parent = nullptr);
    // Stops a run that is under way and waits for it.
    ~TFFmpegVCL() override;

    // The libraries are linked in: loading succeeds when they work.
    bool AVLibLoaded() const;
    bool LoadAVLib(const QString &folder);

    // Refused while tasks run, with "Cannot ClearTasks while working."
    void ClearTasks();
    // Index of the new task, or -1 when the file cannot be opened as media.
    int AddTask(const QString &fileName, const TInputOptions &options = TInputOptions());
    // The same with the caller's probe, open on the file already: the task keeps it
    // instead of opening the file once more (which counts in batches of many files).
    int AddTask(const QString &fileName, const TInputOptions &options, std::unique_ptr<TAVProbe> probe);
    // The probe of a task's input (input 0); null for an unknown task. A caller done with
    // it may close it: the task opens its file again when it runs.
    TAVProbe *TaskProbe(int task, int input = 0);
    // The input's duration in µs as read when the task was added (-1 unknown, or an
    // unknown task); it stays when the probe has been closed.
    int64_t TaskSourceDuration(int task) const;
    // Pixels in a picture of the input's first video stream as read when the task was
    // added (0 for sound only, or an unknown task).
    int64_t TaskSourcePixels(int task) const;
    void RemoveTask(int task);
    bool SetOutputFile(int task, const QString &fileName, const TOutputOptions &options);
    int TaskCount() const;
    // The options a task was given (nothing for an unknown task).
    std::optional<TInputOptions> TaskInputOptions(int task) const;
    std::optional<TOutputOptions> TaskOutputOptions(int task) const;

    // Runs the queued tasks in order, at most maxParallel at once.
    void Start(int maxParallel);
    void Pause();
    void Resume();
    bool Paused() const;
    // Ends every task; queued ones never start. With wait, returns after all have ended;
    // what they posted to this thread meanwhile is handled by its event loop afterwards.
    void Stop(bool wait);
    bool Working() const;

    TThreadPriority ThreadPriority() const;
    void SetThreadPriority(TThreadPriority priority);
    bool PreviewBitmap() const;
    void SetPreviewBitmap(bool on);

    // The engine's own probe, for the caller's use.
    TAVProbe &AVProbe() { return m_probe; }

    using ProgressHandler = std::function<void(TFFmpegVCL *, const TProgressInfo &)>;
    using TerminateHandler = std::function<void(TFFmpegVCL *, const TTerminateInfo &)>;
    using CustomHookHandler = std::function<void(TFFmpegVCL *, TCustomHookInfo &)>;
    using PreviewHandler = std::function<void(TFFmpegVCL *, const TPreviewInfo &)>;
    void SetOnProgress(ProgressHandler handler);
    void SetOnTerminate(TerminateHandler handler);
    void SetOnCustomHook(CustomHookHandler handler);
    void SetOnPreviewBitmap(PreviewHandler handler);

private:
    struct Task
    {
        QString fileName;
        TInputOptions input;
        TOutputOptions output;
        bool outputSet = false;
        std::unique_ptr<TAVProbe> probe;
        int64_t sourceDuration = -1;
        int64_t sourcePixels = 0;
    };
    struct RunItem
    {
        int index;
        TInputOptions input;
        TOutputOptions output;
        bool outputSet;
    };

    void RunAll(std::vector<RunItem> items, int maxParallel);
    void RunTask(const RunItem &item, const std::shared_ptr<TaskControl> &control);
    void RaiseTerminate(const TTerminateInfo &info);
    void JoinCoordinator();
    // A copy of a handler taken under the lock, to be called without it.
    template <typename Handler> Handler Current(const Handler &handler) const
    {
        std::lock_guard lock(m_mutex);
        return handler;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_runEnded;
    std::vector<std::unique_ptr<Task>> m_tasks;
    std::vector<std::shared_ptr<TaskControl>> m_running;
    std::thread m_coordinator;
    bool m_working = false;
    bool m_stopping = false;
    bool m_paused = false;
    TThreadPriority m_priority = TThreadPriority::Normal;
    bool m_previewBitmap = false;
    ProgressHandler m_onProgress;
    TerminateHandler m_onTerminate;
    CustomHookHandler m_onCustomHook;
    PreviewHandler m_onPreview;
    TAVProbe m_probe;
};
