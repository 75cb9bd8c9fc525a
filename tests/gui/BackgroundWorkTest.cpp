#include "gui/widgets/BackgroundWork.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// A reading let go of by Stop may have its end already queued for the window thread
// when the next reading starts, and the new thread often gets the freed one's address.
// That old end must not be taken for the new work's: the new work is still running.
TEST(BackgroundWork, TheQueuedEndOfWorkLetGoOfIsNotTakenForTheNextOne)
{
    TBackgroundWork work;
    QSignalSpy finished(&work, &TBackgroundWork::finished);
    for (int round = 0; round < 20; ++round) {
        std::atomic<bool> quickEnded = false;
        work.Start([&](const std::atomic<bool> &) { quickEnded = true; });
        // The quick work ends and its thread's end is queued, not yet delivered.
        while (!quickEnded)
            QThread::msleep(1);
        QThread::msleep(20);
        std::atomic<bool> release = false;
        work.Start([&](const std::atomic<bool> &stop) {
            while (!release && !stop)
                QThread::msleep(1);
        });
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(work.Running()) << "round " << round;
        EXPECT_EQ(finished.count(), 0) << "round " << round;
        release = true;
        ASSERT_TRUE(finished.wait(5000)) << "the running work's own end is told, round " << round;
        finished.clear();
    }
}

} // namespace
