#pragma once

#include <mutex>

// The watermark editor's lock over its rows. The preview's frame hook, on the
// player's thread, takes it to read the rows' time windows and to set down which layers
// show; the user-interface thread takes it for every change of the row list or of a
// window. On the user-interface thread a taken lock is waited for by polling every
// millisecond with the window's events flowing; any other thread simply waits.
//
// Whoever holds it must not wait for anything else meanwhile (nor close the player or
// change its hook, which wait for a hook call that may be waiting for this lock).
class TWmBusy
{
public:
    void lock();
    void unlock() { m_mutex.unlock(); }
    bool try_lock() { return m_mutex.try_lock(); }

private:
    std::mutex m_mutex;
};
