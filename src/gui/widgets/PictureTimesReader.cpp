#include "gui/widgets/PictureTimesReader.h"

#include <QThread>

TPictureTimesReader::~TPictureTimesReader()
{
    Stop();
}

void TPictureTimesReader::Start(const QString &path)
{
    Stop();
    m_times = TPictureTimes();
    m_known = false;
    auto stop = std::make_shared<std::atomic<bool>>(false);
    auto result = std::make_shared<TPictureTimesRead>();
    m_stop = stop;
    m_thread = QThread::create([path, stop, result] { *result = ReadPictureTimes(path, *stop); });
    QThread *thread = m_thread;
    connect(thread, &QThread::finished, this, [this, thread, result] {
        if (thread != m_thread)
            return;
        m_thread = nullptr;
        thread->deleteLater();
        m_times = std::move(result->Times);
        m_known = true;
        emit ready();
    });
    thread->start();
}

void TPictureTimesReader::Stop()
{
    if (!m_thread)
        return;
    *m_stop = true;
    QThread *thread = m_thread;
    m_thread = nullptr;
    thread->disconnect(this);
    thread->wait();
    delete thread;
}
