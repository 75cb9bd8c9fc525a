#pragma once

#include <QGraphicsItem>
#include <QImage>
#include <QString>

// One watermark item's layer over the editor's picture: a bitmap placed in picture
// pixels, drawn blended by its own pixels' alpha and as a whole by the layer's opacity
// (0..255), scaled with the picture and without smoothing, like the picture under it.
//
// A placeholder stands for an item that cannot be laid out (an image whose file is gone
// or unreadable, a text that is empty): a crossed box of the item's stored size, drawn
// fully visible whatever the opacity it keeps for the item.
class TWmLayer : public QGraphicsItem
{
public:
    // tag: the item's kind (0 text, 1 image). The bitmap becomes premultiplied ARGB.
    TWmLayer(int tag, const QImage &bitmap);
    static TWmLayer *Placeholder(int tag, const QSizeF &size, const QString &label);

    int Tag() const { return m_tag; }
    bool IsPlaceholder() const { return m_placeholder; }
    const QImage &Bitmap() const { return m_bitmap; }
    // Where the layer lies, in picture pixels.
    QRectF Location() const { return QRectF(pos(), m_size); }
    int LayerOpacity() const { return m_opacity; }
    void SetLayerOpacity(int opacity);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    TWmLayer(int tag, const QSizeF &size, const QString &label);

    int m_tag;
    QImage m_bitmap;
    QSizeF m_size;
    bool m_placeholder = false;
    QString m_label;
    int m_opacity = 255;
};
