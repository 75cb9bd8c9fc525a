#include "gui/widgets/BackgroundWork.h"

#include <QThread>

TBackgroundWork::~TBackgroundWork()
{
    Stop();
}

void TBackgroundWork::Start(Work work)
{
    Stop();
    auto stop = std::make_shared<std::atomic<bool>>(false);
    m_stop = stop;
    m_thread = QThread::create([work = std::move(work), stop] { work(*stop); });
    QThread *thread = m_thread;
    connect(thread, &QThread::finished, this, [this, thread] {
        if (thread != m_thread)
            return;
        m_thread = nullptr;
        thread->deleteLater();
        emit finished();
    });
    thread->start();
}

void TBackgroundWork::Stop()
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
