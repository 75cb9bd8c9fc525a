/*
 * Drives one Add from the user-interface thread. A timer polls the duration reader every 15 ms and
 * hands the results over in the order of the selection, and each poll is capped at 20 ms. A
 * window-modal progress box with Cancel waits 500 ms before it appears. Cancel only tells the
 * reader to stop; the next poll notices the end and emits finished.
 */
#include "gui/main/FileAdder.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QProgressDialog>

namespace {

constexpr int kPollMs = 15;  // how often the read files are collected
constexpr int kSliceMs = 20; // the longest the window is held by one collection
constexpr int kShowBoxAfterMs = 500;

} // namespace

TFileAdder::TFileAdder(const QStringList &candidates, QWidget *window)
    : QObject(window)
    , m_reader(candidates, DurationReaderThreads())
    , m_progress(new QProgressDialog(window))
    , m_bar(new QProgressBar)
{
    m_progress->setObjectName(QStringLiteral("addProgress"));
    m_progress->setWindowTitle(tr("Add"));
    m_progress->setLabelText(tr("Adding files..."));
    m_progress->setCancelButtonText(tr("Cancel"));
    m_progress->setBar(m_bar); // the box owns it
    m_progress->setRange(0, int(candidates.size()));
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(kShowBoxAfterMs);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    // Value 0 starts the box's own timer, which shows it once the minimum duration is over.
    m_progress->setValue(0);
    connect(m_progress, &QProgressDialog::canceled, this, [this] { m_reader.Cancel(); });
    connect(&m_poll, &QTimer::timeout, this, &TFileAdder::CollectReadFiles);
}

TFileAdder::~TFileAdder()
{
    // The poll stops first, so no collection runs during teardown. The QPointer is null if the
    // window has already removed the box.
    m_poll.stop();
    m_reader.Cancel();
    delete m_progress;
}

void TFileAdder::Start()
{
    m_poll.start(kPollMs);
}

void TFileAdder::CollectReadFiles()
{
    if (m_done)
        return;
    const int before = m_next;
    QElapsedTimer slice;
    slice.start();
    while (m_next < m_reader.Count() && slice.elapsed() < kSliceMs) {
        const TDurationReader::Result result = m_reader.At(m_next);
        // The first result that is not ready ends the slice, which keeps the order of the
        // selection.
        if (!result.Ready)
            break;
        if (result.Opened)
            emit fileOpened(m_reader.Path(m_next), result.Duration);
        else
            emit fileNotOpened(m_reader.Path(m_next));
        ++m_next;
    }
    if (m_next != before && m_progress)
        m_bar->setValue(m_next);
    // Done when every file has been handed over, or after Cancel once the workers have finished
    // and the next result never came. The first test short-circuits, so At is never called past
    // the end.
    if (m_next == m_reader.Count() || (m_reader.Cancelled() && m_reader.Finished() && !m_reader.At(m_next).Ready)) {
        m_done = true;
        m_poll.stop();
        if (m_progress)
            m_progress->hide();
        emit finished();
    }
}
