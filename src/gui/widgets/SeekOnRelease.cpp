/*
 * Calls seek when a left press on a watched slider is followed by a left release. An
 * application-wide filter flags a left press on any watched slider and counts it in a generation.
 * The next left release on a widget calls seek once, then clears the flag 300 ms later unless a
 * newer press has raised it again.
 */
#include "gui/widgets/SeekOnRelease.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

TSeekOnRelease::TSeekOnRelease(std::function<void()> seek, QObject *parent)
    : QObject(parent)
    , m_seek(std::move(seek))
{
    // Filtering the whole application catches the release wherever it lands, not just on the
    // slider.
    qApp->installEventFilter(this);
}

TSeekOnRelease::~TSeekOnRelease()
{
    qApp->removeEventFilter(this);
}

void TSeekOnRelease::Watch(QWidget *slider)
{
    m_sliders.append(slider);
}

void TSeekOnRelease::Raise()
{
    m_raised = true;
    // The generation lets a timer tell whether a newer press has come since its release.
    ++m_generation;
}

void TSeekOnRelease::Clear()
{
    m_raised = false;
}

bool TSeekOnRelease::IsWatched(const QObject *object) const
{
    for (const QPointer<QWidget> &slider : m_sliders)
        if (slider && object == slider.data())
            return true;
    return false;
}

bool TSeekOnRelease::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && IsWatched(watched))
            Raise();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // A release travels up through the parents of the widget it landed on, all within
        // one delivery; it seeks once, on its first stop.
        if (m_raised && !m_releaseTaken && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
            watched->isWidgetType()) {
            m_releaseTaken = true;
            // A zero timer fires only after the current release has finished travelling through
            // the parents, so the next release is free to seek.
            QTimer::singleShot(0, this, [this] { m_releaseTaken = false; });
            const uint64_t generation = m_generation;
            m_seek();
            // Keeps the flag for 300 ms after the seek, and clears it only if no newer press has
            // raised it since.
            QTimer::singleShot(300, this, [this, generation] {
                if (generation == m_generation)
                    Clear();
            });
        }
    }
    // Every event continues on to its target; the filter only observes.
    return false;
}
