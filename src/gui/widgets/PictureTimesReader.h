#pragma once

#include "engine/PictureTimes.h"

#include <QObject>
#include <atomic>
#include <memory>

class QThread;

// Reads a file's picture times (ReadPictureTimes) on a thread of its own and hands them
// over on the user-interface thread (ready). Start again or Stop lets go of a reading
// still running: the reader looks at its stop flag before each packet, so Stop waits for
// one packet at most. Nothing waits on the flag, so it needs no lock.
class TPictureTimesReader : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~TPictureTimesReader() override;

    void Start(const QString &path);
    void Stop();
    bool Known() const { return m_known; }
    const TPictureTimes &Times() const { return m_times; }

signals:
    void ready();

private:
    TPictureTimes m_times;
    bool m_known = false;
    QThread *m_thread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_stop;
};
