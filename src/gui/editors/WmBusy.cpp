/*
 * Blocks when not on the application object's thread; on that thread, it keeps processing events
 * and sleeps a millisecond between tries until the lock is free.
 */
#include "gui/editors/WmBusy.h"

#include <QCoreApplication>
#include <QThread>

void TWmBusy::lock()
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        m_mutex.lock();
        return;
    }
    while (!m_mutex.try_lock()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::msleep(1);
    }
}
