#pragma once

#include "engine/AudioOutput.h"
#include "engine/FFmpegPtr.h"
#include "engine/FrameBgr.h"
#include "engine/PacketQueue.h"
#include "engine/PlayerStatistics.h"

#include <QImage>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

struct SwrContext;

// One open file of the player, played by four threads of its own, after ffplay:
//
//   read      demuxes into the video and audio packet queues (bounded), carries out
//             seeks, and notices the end of the file;
//   video     decodes pictures, drops those before a seek target, converts them to
//             24-bit BGR and puts them in the picture queue (three pictures);
//   presenter shows each picture when the master clock reaches it, after the frame
//             hook. A picture that comes late is still shown and the next ones catch
//             up; pictures are dropped only when playing falls far behind (the
//             machine cannot decode fast enough), by the video thread before they
//             are converted, or here when newer ones are waiting;
//   audio     decodes and resamples sound into the AudioOutput (only with a device).
//
// The master clock is the audio clock while sound is heard, otherwise a wall clock
// stopped while paused. After opening and after every seek the clock stands still (at
// the start, or at the seek's position) until the first picture there is out, or its
// first sound is heard: a picture that is slow to come must not leave the clock running
// ahead of it. The position told outside never runs backwards between two seeks.
//
// Locks: m_mutex guards the picture queue, the spare images, the seek state and the
// statistics; m_clockMutex the clock state; m_pictureMutex the current picture; the
// packet queues and the audio output have their own. Flags read across threads are
// atomics. m_clockMutex and m_pictureMutex are taken last, never around another lock.
// Order: with m_mutex held, a packet queue's lock or the audio output's is taken (a
// serial, a count, the flush at a seek); never the other way round, as neither the queues
// nor the output call back into the session.
//
// Waits, and what ends each one. Every flag or queue a wait on m_changed looks at
// (m_abort, m_eof, m_videoDone, the spare images, the pictures, the seek state, the video
// serial) is changed under m_mutex, or m_mutex is taken between the change and the
// notification (m_paused, under the clock's lock); otherwise a thread that has checked
// and not yet slept misses the wake-up and stop() waits for ever in its join.
//   read      on m_changed, 10 ms at most, while the queues are full or the file has
//             ended; in av_read_frame, which the interrupt callback ends once m_abort
//             is set. Stop: m_abort. Error and end of file: it marks m_eof and sleeps
//             in those 10 ms steps until a seek or stop.
//   video     in PacketQueue::get (stop: the queue's abort; end of file: the null
//             packet the read thread queues, after which it waits for a seek's
//             packets or stop); on m_changed for a spare image, without a time limit:
//             woken by the presenter returning an image, a seek's new serial, or stop.
//   presenter on m_changed, 10 ms at most each time, and only with m_mutex held around
//             the check, so it sees m_abort within 10 ms whatever happens.
//   audio     in PacketQueue::get as the video thread; in AudioOutput::write while its
//             buffer is full (woken by the sink taking samples, a seek's flush, or the
//             output's abort, which stop() calls).
//   hook      the frame hook runs on the presenter thread; it must not wait for the
//             thread that calls stop() (see TFFPlayer).
// stop() sets m_abort under m_mutex, aborts both queues and the output, notifies, then
// joins: each thread is woken whatever it waits on. waitForSeek waits on m_changed with a
// time limit and also ends on stop.
class PlayerSession
{
public:
    struct Callbacks
    {
        // A picture became current (presenter thread).
        std::function<void(const QImage &picture, int64_t pts)> presented;
        // The end of the file was reached (read thread).
        std::function<void()> ended;
        // The frame hook, on the presenter thread, before the picture is shown.
        std::function<void(QImage &picture, int64_t pts)> hook;
    };

    ~PlayerSession(); // stops and joins

    // Opens the file and its decoders; nothing plays yet. Null when it cannot be played.
    static std::unique_ptr<PlayerSession> Open(const QString &file);

    // Starts the threads; plays at once. With sound when a device takes it.
    void start(Callbacks callbacks);
    // Ends the threads and waits for them.
    void stop();

    void setPaused(bool paused);
    bool paused() const { return m_paused; }
    // Seeks to the position (µs from the start, already clamped) and shows the picture at
    // it, decoded forward from the key frame before it.
    void seek(int64_t position);
    // Waits until the picture (or, without video, the sound) of the last seek is current.
    bool waitForSeek(int timeoutMs);
    void setGain(float gain);

    int64_t duration() const { return m_duration; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // µs from the start of the file. known (when given) tells whether the first picture
    // or sound of the file or of the last seek is out; before that the position stands
    // where playing will start.
    int64_t position(bool *known = nullptr);
    QImage currentPicture() const;
    TPlayerStatistics statistics() const;

    static int Live(); // sessions in existence (for leak checks)

    // Called on the video thread of every session with each picture decoded for showing
    // (its time in µs), before it is queued. A seam for tests that need a slow decoder;
    // null (the default) calls nothing. Returns once a call of the observer it replaces
    // has ended.
    static void SetDecodedObserver(std::function<void(int64_t pts)> observer);

    // Points where a wait can lose its wake-up, named for a test seam that holds a thread
    // there: VideoBeforeSleep on the video thread, with m_mutex held, after it found no
    // spare image and before it sleeps; StopNotified on the stopping thread, after stop()
    // notified every waiter and before it joins.
    enum class WaitPoint { VideoBeforeSleep, StopNotified };
    // Null (the default) holds nothing. A seam is called outside the lock that guards it
    // (the one at StopNotified must be able to run while the video thread is held), so
    // it must outlive the sessions that call it.
    static void SetWaitSeam(std::function<void(WaitPoint)> seam);

private:
    PlayerSession();
    void readLoop();
    void videoLoop();
    void presentLoop();
    void audioLoop();
    void present(QImage &picture, int64_t pts);
    int64_t masterClock();
    // How late a picture of this time is on the running clock (0 while it stands).
    int64_t lateness(int64_t pts);
    int64_t wallClock() const;
    // The clock of seek id (0: the opening) stands at pts, not running.
    void resetClock(int id, int64_t pts);
    // The first picture or sound of seek id is out at pts: the clock runs from there.
    void startClock(int id, int64_t pts);
    bool queuesFull() const;
    void checkEnd();

    InputContextPtr m_in;
    AVStream *m_video = nullptr;
    AVStream *m_audio = nullptr;
    CodecContextPtr m_videoDec, m_audioDec;
    int64_t m_start = 0; // the file's start time, µs
    int64_t m_duration = -1;
    int m_width = 0, m_height = 0;
    Callbacks m_callbacks;

    PacketQueue m_videoQueue, m_audioQueue;
    std::unique_ptr<AudioOutput> m_output;
    SwrContext *m_swr = nullptr;

    std::thread m_readThread, m_videoThread, m_presentThread, m_audioThread;
    std::atomic<bool> m_abort = false;
    std::atomic<bool> m_paused = false;
    std::atomic<bool> m_eof = false;
    std::atomic<bool> m_videoDone = false; // the decoder gave its last picture
    std::atomic<bool> m_audioDone = false;
    std::atomic<bool> m_ended = false;
    std::atomic<int64_t> m_audioEnd = 0; // end of the last sound packet (µs), for silent play

    struct Picture
    {
        QImage image;
        int64_t pts = 0;
        int64_t duration = 0;
        int serial = 0;
    };
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Picture> m_pictures;
    // Images to decode into, so that playing allocates nothing. The oldest is used first:
    // by then the window has let go of it and writing into it copies nothing.
    std::deque<QImage> m_spare;
    bool m_seekRequested = false;
    int64_t m_seekPosition = 0;
    int m_seekId = 0;                              // seeks asked
    int m_seekDoneId = 0;                          // seeks whose picture is current
    std::atomic<int64_t> m_seekTarget = INT64_MIN; // frames ending before it are dropped
    bool m_showNext = true;                        // present the next picture at once
    int m_queuedSeekId = 0;                        // the seek whose packets the queues hold
    int m_queuedSerial = 0;                        // and their video serial
    // The statistics: pictures shown and dropped, media time decoded and time spent on it.
    int64_t m_shown = 0;
    int64_t m_dropped = 0;
    std::vector<int64_t> m_droppedLate;
    int64_t m_decodedUs = 0;
    int64_t m_decodeBusyUs = 0;

    mutable std::mutex m_clockMutex;
    int m_clockId = 0;           // the seek (0: the opening) the clock belongs to
    bool m_clockStarted = false; // its first picture or sound is out
    int m_clockAudioSerial = 0;  // its sound's serial; -1 until the read thread seeked
    int64_t m_wallPts = 0;       // the wall clock: at m_wallStamp (steady clock, µs)
    int64_t m_wallStamp = 0;
    int64_t m_told = INT64_MIN; // the highest position told since the clock started

    mutable std::mutex m_pictureMutex;
    QImage m_current;
    std::atomic<int64_t> m_currentPts = 0;
};
