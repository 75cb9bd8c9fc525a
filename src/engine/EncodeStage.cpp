/*
 * Runs an encode function on a worker thread fed through a queue of at most kMaxQueuedFrames
 * frames. push() hands frames in, run() takes them one at a time, and finish() or stop() end the
 * worker. One mutex and one condition variable cover the queue and the ended, aborted and failed
 * flags. An exception from the encode function is stored, then rethrown on the task's thread by
 * the next push() or by finish(), after the worker has been joined.
 */
#include "engine/EncodeStage.h"

#include <new>

namespace {

// Pictures filtered but not yet encoded. Enough to ride out an encoder that takes
// several pictures at once (frame threads, look-ahead), few enough that a 1080p task
// holds no more than about 25 MB in them.
constexpr size_t kMaxQueuedFrames = 8;

} // namespace

EncodeStage::EncodeStage(EncodeFunction encode)
    : m_encode(std::move(encode))
{
    // The thread starts in the body, after every member is initialised, because run() reads them
    // at once.
    m_thread = std::thread(&EncodeStage::run, this);
}

EncodeStage::~EncodeStage()
{
    stop();
}

void EncodeStage::push(AVFrame *frame)
{
    // The frame's data moves into a new frame before the queue is checked. If the frame is not
    // queued, the copy is freed on leaving this scope.
    FramePtr copy(av_frame_alloc());
    if (!copy)
        throw std::bad_alloc();
    av_frame_move_ref(copy.get(), frame);
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_failed || m_aborted || m_frames.size() < kMaxQueuedFrames; });
        if (!m_failed && !m_aborted) {
            m_frames.push_back(std::move(copy));
            lock.unlock();
            m_changed.notify_all();
            return;
        }
    }
    // Reached only on failure or abort. It joins the worker and rethrows its error; an abort with
    // no error returns quietly.
    joinAndRethrow();
}

void EncodeStage::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_changed.notify_all();
    joinAndRethrow();
}

void EncodeStage::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_aborted = true;
        // Clearing the queue means frames still waiting are never encoded.
        m_frames.clear();
    }
    m_changed.notify_all();
    join();
}

void EncodeStage::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void EncodeStage::joinAndRethrow()
{
    join();
    if (m_error)
        std::rethrow_exception(m_error);
}

void EncodeStage::run()
{
    try {
        for (;;) {
            FramePtr frame;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_aborted || m_ended || !m_frames.empty(); });
                if (m_aborted)
                    return;
                // Queued frames are taken before the end is honoured. A null frame therefore means
                // the task ended with an empty queue.
                if (!m_frames.empty()) {
                    frame = std::move(m_frames.front());
                    m_frames.pop_front();
                }
            }
            // Wakes a push() that is waiting for room.
            m_changed.notify_all();
            if (!frame) {
                m_encode(nullptr); // ended and nothing left: drain the encoder
                return;
            }
            m_encode(frame.get());
        }
    } catch (...) {
        {
            // Setting m_failed releases a waiting push(), and clearing the queue frees frames that
            // will never be encoded.
            std::lock_guard lock(m_mutex);
            m_error = std::current_exception();
            m_failed = true;
            m_frames.clear();
        }
        m_changed.notify_all();
    }
}
