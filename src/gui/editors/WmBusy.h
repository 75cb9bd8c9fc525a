#pragma once

#include <mutex>

// The watermark editor's lock over its rows. The preview's frame hook, on the
// player's thread, takes it to read the rows' time windows and to set down which layers
// show; the user-interface thread takes it for every change of the row list or of a
// window. Both hold it only for a few reads or writes, so the user-interface thread's
// wait for it is short and it simply waits.
//
// Whoever holds it must not wait for anything else meanwhile (nor close the player or
// change its hook, which wait for a hook call that may be waiting for this lock).
class TWmBusy
{
public:
    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }
    bool try_lock() { return m_mutex.try_lock(); }

private:
    std::mutex m_mutex;
};
