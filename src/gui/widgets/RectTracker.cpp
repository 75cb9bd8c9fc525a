/*
 * Draws a dotted, resizable rectangle with eight handles and turns left-button drags into new
 * geometry. A press records the grip under the pointer, the pointer in parent coordinates and the
 * geometry. Each later move with the button held rebuilds the rectangle from those recorded
 * values, so errors do not add up from move to move. A release emits trackerReleased and ends the
 * drag.
 */
#include "gui/widgets/RectTracker.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

TRectTracker::TRectTracker(QWidget *parent)
    : QWidget(parent)
{
    // Without tracking, moves with no button held would not arrive, and the cursor shape and
    // trackerMoved would not follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(MinimumSide, MinimumSide);
}

QRect TRectTracker::HandleRect(Grip grip) const
{
    const int w = width();
    const int h = height();
    const int s = HandleSize;
    // Centres the edge handles: at a width of 40, midX is (40 - 5) / 2 = 17, so the top handle
    // covers x 17 to 21.
    const int midX = (w - s) / 2;
    const int midY = (h - s) / 2;
    switch (grip) {
    case Grip::TopLeft:
        return QRect(0, 0, s, s);
    case Grip::Top:
        return QRect(midX, 0, s, s);
    case Grip::TopRight:
        return QRect(w - s, 0, s, s);
    case Grip::Right:
        return QRect(w - s, midY, s, s);
    case Grip::BottomRight:
        return QRect(w - s, h - s, s, s);
    case Grip::Bottom:
        return QRect(midX, h - s, s, s);
    case Grip::BottomLeft:
        return QRect(0, h - s, s, s);
    case Grip::Left:
        return QRect(0, midY, s, s);
    default:
        return QRect();
    }
}

TRectTracker::Grip TRectTracker::GripAt(const QPoint &pos) const
{
    // Handles are checked before the inside and in this order, so where they overlap on a small
    // tracker the first one listed wins: at the 10-pixel minimum the top handle starts at x 2 and
    // overlaps the top-left one.
    for (const Grip grip : {Grip::TopLeft, Grip::Top, Grip::TopRight, Grip::Right, Grip::BottomRight, Grip::Bottom,
                            Grip::BottomLeft, Grip::Left})
        if (HandleRect(grip).contains(pos))
            return grip;
    // Any point inside that is on no handle drags the whole rectangle.
    return rect().contains(pos) ? Grip::Move : Grip::None;
}

Qt::CursorShape TRectTracker::CursorFor(Grip grip)
{
    switch (grip) {
    case Grip::Move:
        return Qt::SizeAllCursor;
    case Grip::TopLeft:
    case Grip::BottomRight:
        return Qt::SizeFDiagCursor;
    case Grip::TopRight:
    case Grip::BottomLeft:
        return Qt::SizeBDiagCursor;
    case Grip::Top:
    case Grip::Bottom:
        return Qt::SizeVerCursor;
    case Grip::Left:
    case Grip::Right:
        return Qt::SizeHorCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void TRectTracker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The inner frame, dotted, in two colours so that it shows on light and dark pictures.
    const QRect inner = rect().adjusted(2, 2, -3, -3);
    // The solid white pass under the black dotted pass fills the dots' gaps, so the frame
    // alternates black and white.
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    painter.drawRect(inner);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(inner);
    for (const Grip grip : {Grip::TopLeft, Grip::Top, Grip::TopRight, Grip::Right, Grip::BottomRight, Grip::Bottom,
                            Grip::BottomLeft, Grip::Left}) {
        const QRect handle = HandleRect(grip);
        painter.fillRect(handle, Qt::black);
        // Leaves a 1-pixel black border around a white 3 × 3 centre.
        painter.fillRect(handle.adjusted(1, 1, -1, -1), Qt::white);
    }
}

void TRectTracker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_grip = GripAt(event->position().toPoint());
    // The press point is kept in parent coordinates because the widget itself moves during the
    // drag, which would shift any local measure.
    m_pressAt = mapToParent(event->position().toPoint());
    m_pressRect = geometry();
    emit trackerPressed();
}

void TRectTracker::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint local = event->position().toPoint();
    // With no left button held, or a press that found no grip, a move only updates the cursor.
    if (!(event->buttons() & Qt::LeftButton) || m_grip == Grip::None) {
        setCursor(CursorFor(GripAt(local)));
        emit trackerMoved();
        return;
    }
    const QPoint delta = mapToParent(local) - m_pressAt;
    QRect r = m_pressRect;
    const int minSide = MinimumSide;
    // Each edge moves by the drag but stops MinimumSide short of the opposite edge: with a press
    // rectangle from x 0 to 39, the left edge stops at 39 - 10 + 1 = 30, leaving 10 pixels.
    auto moveLeft = [&] { r.setLeft(std::min(m_pressRect.left() + delta.x(), m_pressRect.right() - minSide + 1)); };
    auto moveRight = [&] { r.setRight(std::max(m_pressRect.right() + delta.x(), m_pressRect.left() + minSide - 1)); };
    auto moveTop = [&] { r.setTop(std::min(m_pressRect.top() + delta.y(), m_pressRect.bottom() - minSide + 1)); };
    auto moveBottom = [&] { r.setBottom(std::max(m_pressRect.bottom() + delta.y(), m_pressRect.top() + minSide - 1)); };
    switch (m_grip) {
    case Grip::Move:
        // A move keeps the size and shifts both corners by the same delta.
        r.translate(delta);
        break;
    case Grip::TopLeft:
        moveTop();
        moveLeft();
        break;
    case Grip::Top:
        moveTop();
        break;
    case Grip::TopRight:
        moveTop();
        moveRight();
        break;
    case Grip::Right:
        moveRight();
        break;
    case Grip::BottomRight:
        moveBottom();
        moveRight();
        break;
    case Grip::Bottom:
        moveBottom();
        break;
    case Grip::BottomLeft:
        moveBottom();
        moveLeft();
        break;
    case Grip::Left:
        moveLeft();
        break;
    case Grip::None:
        break;
    }
    // Nothing here limits the new geometry; receivers of trackerMoved keep it within bounds.
    setGeometry(r);
    emit trackerMoved();
}

void TRectTracker::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    emit trackerReleased();
    // Cleared after the signal, so a trackerReleased handler still sees MoveMode from this drag.
    m_grip = Grip::None;
}
