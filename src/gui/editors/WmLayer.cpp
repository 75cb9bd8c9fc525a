#include "gui/editors/WmLayer.h"

#include <QPainter>
#include <algorithm>

TWmLayer::TWmLayer(int tag, const QImage &bitmap)
    : m_tag(tag)
    , m_bitmap(bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied))
    , m_size(bitmap.size())
{}

TWmLayer::TWmLayer(int tag, const QSizeF &size, const QString &label)
    : m_tag(tag)
    , m_size(size)
    , m_placeholder(true)
    , m_label(label)
{}

TWmLayer *TWmLayer::Placeholder(int tag, const QSizeF &size, const QString &label)
{
    return new TWmLayer(tag, size, label);
}

void TWmLayer::SetLayerOpacity(int opacity)
{
    m_opacity = std::clamp(opacity, 0, 255);
    // A placeholder has nothing of the item to blend: it stays plainly visible.
    setOpacity(m_placeholder ? 1.0 : m_opacity / 255.0);
}

QRectF TWmLayer::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

void TWmLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box(QPointF(0, 0), m_size);
    if (!m_placeholder) {
        // Nearest-neighbour, as the picture is scaled: what lies on a picture pixel here
        // lies on the same pixel of the converted frame.
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawImage(box, m_bitmap);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(box, QColor(255, 255, 255, 150));
    QPen pen(QColor(0xc0, 0x30, 0x30), 0); // cosmetic: one screen pixel wide at any scale
    painter->setPen(pen);
    painter->drawRect(box);
    painter->drawLine(box.topLeft(), box.bottomRight());
    painter->drawLine(box.topRight(), box.bottomLeft());
    if (!m_label.isEmpty()) {
        painter->setPen(QColor(0x80, 0x10, 0x10));
        painter->drawText(box, Qt::AlignCenter | Qt::TextWordWrap, m_label);
    }
    painter->restore();
}
