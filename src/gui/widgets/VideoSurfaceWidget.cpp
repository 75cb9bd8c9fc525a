/*
 * Shows either the latest picture or a message, and setting one clears the other. paintEvent fills
 * the widget black, then draws the message text or draws the picture into the rectangle
 * pictureRect works out. That rectangle comes from FitRect, applied to the picture's size and a
 * box that the display size allows, centred in the widget.
 */
#include "gui/widgets/VideoSurfaceWidget.h"

#include "editing/VideoEffects.h"

#include <QPainter>

TVideoSurfaceWidget::TVideoSurfaceWidget(QWidget *parent)
    : QWidget(parent)
{
    // The widget promises opaque painting because paintEvent always fills the whole rectangle
    // black first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVideoSurfaceWidget::setDisplaySize(const QSize &size)
{
    m_displaySize = size;
    update();
}

void TVideoSurfaceWidget::showPicture(const QImage &picture)
{
    m_picture = picture;
    m_message.clear();
    update();
}

void TVideoSurfaceWidget::showMessage(const QString &text)
{
    m_picture = QImage();
    m_message = text;
    update();
}

QRect TVideoSurfaceWidget::pictureRect() const
{
    // A null or zero-area picture gives an empty rectangle, which paintEvent skips.
    if (m_picture.isNull() || m_picture.width() * m_picture.height() == 0)
        return QRect();
    // An invalid or empty display size means the whole widget, and a larger one is cut down to the
    // widget. For example, 640x360 in an 800x600 widget gives a box at (80,120).
    QSize area = m_displaySize.isValid() && !m_displaySize.isEmpty() ? m_displaySize : size();
    area = area.boundedTo(size());
    const QRect box(QPoint((width() - area.width()) / 2, (height() - area.height()) / 2), area);
    return FitRect(m_picture.size(), box);
}

void TVideoSurfaceWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!m_message.isEmpty()) {
        p.setPen(QColor(0xd8, 0xdf, 0xea));
        p.drawText(rect().adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap, m_message);
    } else if (const QRect target = pictureRect(); !target.isEmpty()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, m_picture);
    }
    // A panel that takes keys shows when it has them.
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}
