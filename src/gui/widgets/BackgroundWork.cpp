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
    // A finished call of a thread that Stop let go of may already be queued when the next
    // one starts, and the new thread may sit at the same address: the generation tells
    // them apart.
    const quint64 generation = ++m_generation;
    connect(thread, &QThread::finished, this, [this, thread, generation] {
        if (generation != m_generation)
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
    ++m_generation;
    QThread *thread = m_thread;
    m_thread = nullptr;
    thread->disconnect(this);
    thread->wait();
    delete thread;
}
