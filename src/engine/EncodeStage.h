#pragma once

#include "engine/FFmpegPtr.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// Encodes one lane's filtered pictures on a thread of its own, so that reading,
// decoding, the frame hook and the filters of the next pictures (on the task's thread)
// overlap with encoding and writing these.
//
// Threads: push(), finish() and stop() are called from the task's thread only; the
// encode function runs on the stage's thread, one frame after the other, and last with
// a null frame (drain the encoder) when the task's thread calls finish().
//
// Waits, and what wakes them:
// - push() waits while kMaxQueuedFrames wait to be encoded. The stage's thread taking
//   one wakes it; so does the stage failing (push then throws its error). stop() is
//   never called while push() waits (both on the task's thread).
// - The stage's thread waits while nothing is queued. push(), finish() (end of the
//   stream) and stop() (abort, on an error of the task or a cancel) wake it.
// Every change to the queue, the end and the abort flags is made under m_mutex.
class EncodeStage
{
public:
    using EncodeFunction = std::function<void(AVFrame *frame)>; // null frame: the end

    explicit EncodeStage(EncodeFunction encode);
    // Stops the thread (queued frames are dropped) and waits for it.
    ~EncodeStage();

    // Takes the frame's reference. Throws the stage's error when encoding failed.
    void push(AVFrame *frame);
    // Encodes what is queued, drains the encoder, and waits for the thread; throws the
    // stage's error when encoding failed.
    void finish();
    // Drops what is queued and waits for the thread (the task failed or was cancelled).
    void stop();

private:
    void run();
    void join();
    // Waits for the thread, then throws what the encoder threw (push and finish).
    void joinAndRethrow();

    EncodeFunction m_encode;
    std::mutex m_mutex;
    std::condition_variable m_changed; // the queue grew or shrank, the end, the abort
    std::deque<FramePtr> m_frames;
    bool m_ended = false;   // no more frames will come
    bool m_aborted = false; // stop at once
    bool m_failed = false;  // m_error holds why
    std::exception_ptr m_error;
    std::thread m_thread;
};
