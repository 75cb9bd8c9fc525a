#pragma once

#include "engine/PictureTimes.h"
#include "gui/widgets/BackgroundWork.h"

#include <QObject>
#include <memory>

// Reads a file's picture times (ReadPictureTimes) in the background and hands them over
// on the user-interface thread (ready). Start again or Stop lets go of a reading still
// running.
class TPictureTimesReader : public QObject
{
    Q_OBJECT
public:
    explicit TPictureTimesReader(QObject *parent = nullptr);

    void Start(const QString &path);
    void Stop() { m_work.Stop(); }
    bool Known() const { return m_known; }
    const TPictureTimes &Times() const { return m_times; }

signals:
    void ready();

private:
    TBackgroundWork m_work;
    std::shared_ptr<TPictureTimesRead> m_read;
    TPictureTimes m_times;
    bool m_known = false;
};
