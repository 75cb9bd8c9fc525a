#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

// One piece of work at a time on a thread of its own (reading a file while the window
// goes on), with its end told on the user-interface thread (finished). Starting again or
// Stop lets go of work still running: the work looks at its stop flag often (before each
// packet it reads), so Stop waits that long at most. Nothing waits on the flag, so it
// needs no lock.
class TBackgroundWork : public QObject
{
    Q_OBJECT
public:
    using Work = std::function<void(const std::atomic<bool> &stop)>;

    using QObject::QObject;
    ~TBackgroundWork() override;

    void Start(Work work);
    void Stop();
    bool Running() const { return m_thread != nullptr; }

signals:
    // The work started last has ended (never after Stop).
    void finished();

private:
    QThread *m_thread = nullptr;
    quint64 m_generation = 0; // of the work started last; Stop moves it on
    std::shared_ptr<std::atomic<bool>> m_stop;
};
