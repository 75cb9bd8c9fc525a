/*
 * Starts each reading on the background worker with a result of its own and, when the worker
 * finishes, moves the times into the reader, marks them known and emits ready.
 */
#include "gui/widgets/PictureTimesReader.h"

TPictureTimesReader::TPictureTimesReader(QObject *parent)
    : QObject(parent)
{
    connect(&m_work, &TBackgroundWork::finished, this, [this] {
        m_times = std::move(m_read->Times);
        m_known = true;
        emit ready();
    });
}

void TPictureTimesReader::Start(const QString &path)
{
    m_work.Stop();
    m_times = TPictureTimes();
    m_known = false;
    // Each reading writes into its own result, which the worker's lambda keeps alive through its
    // shared copy.
    auto read = std::make_shared<TPictureTimesRead>();
    m_read = read;
    m_work.Start([path, read](const std::atomic<bool> &stop) { *read = ReadPictureTimes(path, stop); });
}
