/*
 * Runs the conversion engine's task queue. AddTask probes each file for its duration and picture
 * size, and SetOutputFile gives it a destination. Start copies every task's options into a RunItem
 * under m_mutex, closes the probes, and hands the items to a coordinating thread (RunAll). RunAll
 * starts one thread per task and keeps at most maxParallel of them running. Each task thread
 * builds its transcoding hooks, runs Transcode under its own TaskControl and reports through
 * RaiseTerminate. Pause, Resume and Stop reach the running tasks through the controls in
 * m_running.
 */
#include "engine/TFFmpegVCL.h"

#include "engine/EncoderTuning.h"
#include "engine/EngineLog.h"
#include "engine/FrameBgr.h"
#include "engine/FrameHook.h"
#include "engine/TaskControl.h"
#include "engine/Transcoder.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

TFFmpegVCL::TFFmpegVCL(QObject *parent)
    : QObject(parent)
{
    InstallFFmpegLog();
    QuietEncoderLogs();
}

// Setting m_stopping keeps RunAll from starting any queued task, and the aborts end the running
// ones. JoinCoordinator then waits for RunAll, which joins every task thread before it returns;
// with no run under way there is nothing to join.
TFFmpegVCL::~TFFmpegVCL()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (auto &control : m_running)
            control->abort();
    }
    JoinCoordinator();
}

bool TFFmpegVCL::AVLibLoaded() const
{
    return avformat_version() > 0 && avcodec_version() > 0;
}

// The folder is ignored, since the libraries are linked in; only the log hook is installed again.
bool TFFmpegVCL::LoadAVLib(const QString &)
{
    InstallFFmpegLog();
    return AVLibLoaded();
}

void TFFmpegVCL::ClearTasks()
{
    std::lock_guard lock(m_mutex);
    // This throws instead of returning false, unlike SetOutputFile.
    if (m_working)
        throw EEngineError(QStringLiteral("Cannot ClearTasks while working."));
    m_tasks.clear();
}

int TFFmpegVCL::AddTask(const QString &fileName, const TInputOptions &options)
{
    return AddTask(fileName, options, nullptr);
}

int TFFmpegVCL::AddTask(const QString &fileName, const TInputOptions &options, std::unique_ptr<TAVProbe> probe)
{
    auto task = std::make_unique<Task>();
    task->probe = std::move(probe);
    // The caller's probe is kept only when it is open on this same file name. Otherwise a fresh
    // probe opens the file with options.InFormat, and a failure returns -1 before anything is
    // queued.
    if (!task->probe || !task->probe->IsOpen() || task->probe->FileName() != fileName) {
        task->probe = std::make_unique<TAVProbe>();
        if (!task->probe->Open(fileName, options.InFormat))
            return -1;
    }
    task->fileName = fileName;
    task->sourceDuration = task->probe->Duration();
    if (task->probe->FirstVideoStreamIndex() >= 0) {
        const TVideoStreamInfo video = task->probe->FirstVideoStreamInfo();
        // Negative sizes count as 0 and the product is taken in 64 bits: 1920 by 1080 gives
        // 2073600. A file with no video leaves 0.
        task->sourcePixels = int64_t(std::max(0, video.Width)) * std::max(0, video.Height);
    }
    task->input = options;
    task->input.InFileName = fileName;
    // Probing is done before the lock is taken, so the lock covers only the push. The index
    // returned is the queue position, which RemoveTask can shift.
    std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
    return int(m_tasks.size()) - 1;
}

TAVProbe *TFFmpegVCL::TaskProbe(int task, int input)
{
    std::lock_guard lock(m_mutex);
    // Only input 0 exists; any other input gives null.
    if (input != 0 || task < 0 || task >= int(m_tasks.size()))
        return nullptr;
    return m_tasks[size_t(task)]->probe.get();
}

int64_t TFFmpegVCL::TaskSourceDuration(int task) const
{
    std::lock_guard lock(m_mutex);
    if (task < 0 || task >= int(m_tasks.size()))
        return -1;
    return m_tasks[size_t(task)]->sourceDuration;
}

int64_t TFFmpegVCL::TaskSourcePixels(int task) const
{
    std::lock_guard lock(m_mutex);
    if (task < 0 || task >= int(m_tasks.size()))
        return 0;
    return m_tasks[size_t(task)]->sourcePixels;
}

void TFFmpegVCL::RemoveTask(int task)
{
    std::lock_guard lock(m_mutex);
    if (m_working)
        throw EEngineError(QStringLiteral("Cannot RemoveTask while working."));
    // An index out of range is ignored silently. Erasing shifts the index of every later task down
    // by one.
    if (task >= 0 && task < int(m_tasks.size()))
        m_tasks.erase(m_tasks.begin() + task);
}

bool TFFmpegVCL::SetOutputFile(int task, const QString &fileName, const TOutputOptions &options)
{
    std::lock_guard lock(m_mutex);
    if (m_working || task < 0 || task >= int(m_tasks.size()) || fileName.isEmpty())
        return false;
    Task &t = *m_tasks[size_t(task)];
    t.output = options;
    t.output.OutFileName = fileName;
    t.outputSet = true;
    return true;
}

std::optional<TInputOptions> TFFmpegVCL::TaskInputOptions(int task) const
{
    std::lock_guard lock(m_mutex);
    if (task < 0 || task >= int(m_tasks.size()))
        return std::nullopt;
    return m_tasks[size_t(task)]->input;
}

std::optional<TOutputOptions> TFFmpegVCL::TaskOutputOptions(int task) const
{
    std::lock_guard lock(m_mutex);
    if (task < 0 || task >= int(m_tasks.size()) || !m_tasks[size_t(task)]->outputSet)
        return std::nullopt;
    return m_tasks[size_t(task)]->output;
}

int TFFmpegVCL::TaskCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_tasks.size());
}

void TFFmpegVCL::Start(int maxParallel)
{
    std::vector<RunItem> items;
    {
        std::lock_guard lock(m_mutex);
        if (m_working)
            return;
        for (size_t i = 0; i < m_tasks.size(); ++i) {
            Task &t = *m_tasks[i];
            // Each item carries its own copies of the options, so later edits cannot reach a
            // running task.
            items.push_back(RunItem{int(i), t.input, t.output, t.outputSet});
            // The task opens the file again when it runs; the probe's copy is not needed.
            t.probe->Close();
        }
        // m_working is set before the thread exists, so a second Start returns early. Clearing
        // m_stopping keeps the last Stop from blocking this run.
        m_working = true;
        m_stopping = false;
    }
    // A coordinator left by Stop(false) may still be finishing after clearing m_working. Assigning
    // to a joinable std::thread would terminate the program, so the old one is joined first.
    JoinCoordinator();
    // A maxParallel of 0 or less becomes 1.
    m_coordinator = std::thread(&TFFmpegVCL::RunAll, this, std::move(items), std::max(1, maxParallel));
}

void TFFmpegVCL::RunAll(std::vector<RunItem> items, int maxParallel)
{
    std::vector<std::thread> threads;
    int active = 0;
    std::mutex activeMutex;
    std::condition_variable activeChanged;
    for (const RunItem &item : items) {
        {
            std::unique_lock lock(activeMutex);
            // This blocks until a slot frees: with maxParallel 2 and three items, the third waits
            // until a task thread lowers active.
            activeChanged.wait(lock, [&] { return active < maxParallel; });
        }
        auto control = std::make_shared<TaskControl>();
        {
            std::lock_guard lock(m_mutex);
            // The flag is checked after a slot is won, so a Stop that comes during the wait still
            // keeps the rest from starting. The break still joins the threads already started and
            // raises the final event.
            if (m_stopping)
                break;
            // A task that starts during a pause begins paused, because Pause reaches only the
            // controls already in m_running.
            if (m_paused)
                control->pause();
            m_running.push_back(control);
        }
        {
            std::lock_guard lock(activeMutex);
            ++active;
        }
        // The references to active and its mutex stay valid because RunAll joins every thread
        // before its locals end.
        threads.emplace_back([this, item, control, &active, &activeMutex, &activeChanged] {
            RunTask(item, control);
            {
                std::lock_guard lock(m_mutex);
                // The control leaves m_running before the slot is freed, so Pause and Stop no
                // longer touch a finished task.
                std::erase(m_running, control);
            }
            std::lock_guard lock(activeMutex);
            --active;
            activeChanged.notify_all();
        });
    }
    for (std::thread &t : threads)
        t.join();

    // The final event (index -1, Finished) is raised after every run, including a stopped one.
    TTerminateInfo end;
    end.TaskIndex = -1;
    end.Finished = true;
    RaiseTerminate(end);
    {
        // m_working is cleared only after the final event, and this is what Stop(true) waits for.
        std::lock_guard lock(m_mutex);
        m_working = false;
    }
    m_runEnded.notify_all();
}

void TFFmpegVCL::RunTask(const RunItem &item, const std::shared_ptr<TaskControl> &control)
{
    // Before any codec starts its own threads: they inherit the priority.
    platform::SetCurrentThreadPriority(ThreadPriority());

    TranscodeHooks hooks;
    FrameHookBridge bridge(item.index);
    if (item.output.HookFrames) {
        // The handler is read again for each frame, so replacing it takes effect during a run.
        // bridge lives on this stack frame for the whole Transcode call.
        hooks.videoFrame = [this, &bridge](AVFrame *frame, int64_t number, int64_t pts) {
            if (const CustomHookHandler handler = Current(m_onCustomHook))
                bridge.run(frame, number, pts, [&](TCustomHookInfo &info) { handler(this, info); });
        };
    }
    if (PreviewBitmap()) {
        // A few pictures a second, never more than one on its way to the UI thread.
        auto reader = std::make_shared<BgrReader>();
        auto inFlight = std::make_shared<std::atomic<bool>>(false);
        auto last = std::make_shared<std::chrono::steady_clock::time_point>();
        hooks.convertedFrame = [this, reader, inFlight, last, index = item.index](const AVFrame *frame) {
            const auto now = std::chrono::steady_clock::now();
            // This allows at most one picture per 250 ms, and none while the last one is still
            // queued. At 25 frames a second (40 ms apart), about every seventh frame is read.
            if (now - *last < std::chrono::milliseconds(250) || inFlight->load())
                return;
            *last = now;
            TPreviewInfo info;
            info.TaskIndex = index;
            if (!reader->read(frame, info.Bitmap))
                return;
            // The flag is set before posting and cleared on the user-interface thread before the
            // handler runs, so the next picture may go out once this one has been taken.
            inFlight->store(true);
            QMetaObject::invokeMethod(
                this,
                [this, info, inFlight] {
                    inFlight->store(false);
                    if (const PreviewHandler handler = Current(m_onPreview))
                        handler(this, info);
                },
                Qt::QueuedConnection);
        };
    }
    // Every progress report is posted; these are not throttled.
    hooks.progress = [this](const TProgressInfo &info) {
        QMetaObject::invokeMethod(
            this,
            [this, info] {
                if (const ProgressHandler handler = Current(m_onProgress))
                    handler(this, info);
            },
            Qt::QueuedConnection);
    };

    TTerminateInfo end;
    end.TaskIndex = item.index;
    // A task with no output set reports an exception without transcoding anything.
    if (!item.outputSet) {
        end.Exception = true;
        end.ExceptionMsg = QStringLiteral("No output file was set for %1").arg(item.input.InFileName);
    } else {
        const TranscodeResult result = Transcode(item.index, item.input, item.output, *control, hooks);
        end.Finished = result.ok;
        // An aborted task counts as neither finished nor failed: after Stop, both Finished and
        // Exception are false.
        end.Exception = !result.ok && !result.aborted;
        end.ExceptionMsg = result.error;
        end.Note = result.note;
        end.OutputDuration = result.outputUs;
        end.TotalDuration = result.totalUs;
        end.HookError = bridge.firstError();
        if (end.Exception)
            EngineLog(result.error);
    }
    RaiseTerminate(end);
}

void TFFmpegVCL::RaiseTerminate(const TTerminateInfo &info)
{
    if (const TerminateHandler handler = Current(m_onTerminate))
        handler(this, info);
}

void TFFmpegVCL::Pause()
{
    std::lock_guard lock(m_mutex);
    m_paused = true;
    // Tasks still queued pick up m_paused when RunAll starts them.
    for (auto &control : m_running)
        control->pause();
}

void TFFmpegVCL::Resume()
{
    std::lock_guard lock(m_mutex);
    m_paused = false;
    for (auto &control : m_running)
        control->resume();
}

bool TFFmpegVCL::Paused() const
{
    std::lock_guard lock(m_mutex);
    return m_paused;
}

void TFFmpegVCL::Stop(bool wait)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_working)
            return;
        m_stopping = true;
        // The flag is cleared so that the next run does not start paused.
        m_paused = false;
        for (auto &control : m_running)
            control->abort();
    }
    if (!wait)
        return;
    // Nothing the tasks do waits for the caller's thread (their notifications to it are
    // posted), so a plain wait cannot deadlock; what they posted is handled afterwards.
    std::unique_lock lock(m_mutex);
    m_runEnded.wait(lock, [this] { return !m_working; });
    lock.unlock();
    JoinCoordinator();
}

bool TFFmpegVCL::Working() const
{
    std::lock_guard lock(m_mutex);
    return m_working;
}

void TFFmpegVCL::JoinCoordinator()
{
    // The final OnTerminate runs on the coordinating thread, and a handler there may stop or
    // destroy the engine. Joining its own thread would throw std::system_error.
    if (m_coordinator.joinable() && m_coordinator.get_id() != std::this_thread::get_id())
        m_coordinator.join();
}

// Each task reads the priority once, when it starts, so a change applies only to tasks started
// later.
TThreadPriority TFFmpegVCL::ThreadPriority() const
{
    std::lock_guard lock(m_mutex);
    return m_priority;
}

void TFFmpegVCL::SetThreadPriority(TThreadPriority priority)
{
    std::lock_guard lock(m_mutex);
    m_priority = priority;
}

bool TFFmpegVCL::PreviewBitmap() const
{
    std::lock_guard lock(m_mutex);
    return m_previewBitmap;
}

void TFFmpegVCL::SetPreviewBitmap(bool on)
{
    std::lock_guard lock(m_mutex);
    m_previewBitmap = on;
}

// Handlers are copied out through Current at each event, so a new handler is used from the next
// event on.
void TFFmpegVCL::SetOnProgress(ProgressHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_onProgress = std::move(handler);
}

void TFFmpegVCL::SetOnTerminate(TerminateHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_onTerminate = std::move(handler);
}

void TFFmpegVCL::SetOnCustomHook(CustomHookHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_onCustomHook = std::move(handler);
}

void TFFmpegVCL::SetOnPreviewBitmap(PreviewHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_onPreview = std::move(handler);
}
