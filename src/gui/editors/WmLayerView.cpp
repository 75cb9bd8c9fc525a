/*
 * Shows the current frame and the watermark layers in a graphics view whose scene units are
 * picture pixels. Refit turns the picture size and viewport size into m_fit, scales the view by it
 * and pins the scene rectangle to what the viewport shows, so nothing scrolls. drawBackground
 * paints the checkerboard in view pixels and then the picture in scene units. The layers are scene
 * items stacked by z value, and drawForeground adds the message and the selection frame back in
 * view pixels. A press starts a drag of the selected layer or reports the pressed layer, and moves
 * shift it by the distance moved in picture pixels.
 */
#include "gui/editors/WmLayerView.h"

#include "gui/editors/WmLayer.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// The stage's tiles: grey where column and row have the same parity, white elsewhere.
constexpr int kTile = 13;
const QColor kTileGrey(0xB0, 0xB0, 0xB0);
// The size the stage takes before any picture is known.
const QSize kNoPictureSize(640, 480);

} // namespace

TWmLayerView::TWmLayerView(QWidget *parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(this))
    , m_pictureSize(kNoPictureSize)
{
    setObjectName(QStringLiteral("ImgView"));
    setScene(m_scene);
    // Scroll bars are never needed, because Refit makes the scene rectangle match the viewport
    // exactly.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without anchors Qt does not shift the scene on a transform or a resize, so only Refit
    // decides where picture pixels land.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    // Tiles, message and frame are drawn in view pixels outside any item's area, so each update
    // repaints the whole viewport.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Tracking delivers moves with no button held, so mouseMovedOver is emitted on every move over
    // the view.
    setMouseTracking(true);
    // Fits the 640 × 480 default at once, so m_fit is usable before any picture is known.
    Refit();
}

void TWmLayerView::SetPictureSize(const QSize &size)
{
    // An empty size, such as 0 × 0 from a file without pictures, falls back to the default; an
    // unchanged size skips the refit.
    const QSize wanted = size.isEmpty() ? kNoPictureSize : size;
    if (wanted == m_pictureSize)
        return;
    m_pictureSize = wanted;
    Refit();
}

void TWmLayerView::SetPicture(const QImage &picture)
{
    // A new frame replaces any message; a null frame keeps the current picture size.
    m_picture = picture;
    m_message.clear();
    if (!picture.isNull())
        SetPictureSize(picture.size());
    viewport()->update();
}

void TWmLayerView::ShowMessage(const QString &text)
{
    m_message = text;
    viewport()->update();
}

QPointF TWmLayerView::PictureCentre() const
{
    // For an 800 × 600 viewport this maps view point (400, 300) into picture pixels.
    return m_fit.ToPicture(QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
}

void TWmLayerView::Refit()
{
    // Every mapping between view and picture pixels (selection frame, drags, centre) reads m_fit.
    m_fit = FitPictureInView(m_pictureSize, viewport()->size());
    // The scene rectangle is exactly what the viewport shows, so that the view never
    // scrolls and picture pixel (x, y) lands where the fit says.
    const QPointF topLeft = m_fit.ToPicture(QPointF(0, 0));
    // With top-left alignment, topLeft lands at view (0, 0); it can be negative where the fit
    // leaves a margin around the picture.
    const QPointF bottomRight = m_fit.ToPicture(QPointF(viewport()->width(), viewport()->height()));
    setTransform(QTransform::fromScale(m_fit.ScaleX, m_fit.ScaleY));
    setSceneRect(QRectF(topLeft, bottomRight));
    viewport()->update();
}

void TWmLayerView::resizeEvent(QResizeEvent *event)
{
    // The base class runs first, so viewport() already has the new size when Refit reads it.
    QGraphicsView::resizeEvent(event);
    Refit();
}

void TWmLayerView::AddLayer(TWmLayer *layer)
{
    // Starting below zero gives the first layer in an empty scene z 0; with layers at 0, 1 and 2
    // the new one gets 3.
    qreal top = -1;
    for (QGraphicsItem *item : m_scene->items())
        top = std::max(top, item->zValue());
    layer->setZValue(top + 1);
    m_scene->addItem(layer);
}

void TWmLayerView::DeleteLayer(TWmLayer *layer)
{
    if (!layer)
        return;
    // Clearing the selection first means m_selected never points at a deleted layer.
    if (layer == m_selected)
        Select(nullptr);
    m_scene->removeItem(layer);
    delete layer;
}

void TWmLayerView::ReplaceLayer(TWmLayer *old, TWmLayer *layer)
{
    // The old layer's stacking and visibility carry over; if the old one was selected, DeleteLayer
    // leaves nothing selected.
    layer->setZValue(old->zValue());
    layer->setVisible(old->isVisible());
    m_scene->addItem(layer);
    DeleteLayer(old);
}

void TWmLayerView::MoveLayer(TWmLayer *layer, const QPointF &topLeft)
{
    layer->setPos(topLeft);
    // The frame is painted in the foreground, not by the item, so it must be repainted when the
    // selected layer moves.
    if (layer == m_selected)
        viewport()->update();
}

void TWmLayerView::Select(TWmLayer *layer)
{
    m_selected = layer;
    // Any drag under way ends when the selection changes.
    m_dragging = false;
    viewport()->update();
}

QRectF TWmLayerView::SelectionFrame() const
{
    if (!m_selected)
        return QRectF();
    const QRectF at = m_selected->Location();
    QRectF frame(m_fit.ToView(at.topLeft()), m_fit.ToView(at.bottomRight()));
    // Never smaller than one picture pixel.
    frame.setWidth(std::max(frame.width(), m_fit.ScaleX));
    // At a scale of 2.5, a layer of zero height still gets a frame 2.5 view pixels high.
    frame.setHeight(std::max(frame.height(), m_fit.ScaleY));
    return frame;
}

void TWmLayerView::drawBackground(QPainter *painter, const QRectF &)
{
    painter->save();
    // The tiles are laid in view pixels, unaffected by the picture's scale; restore returns to
    // scene units for the picture.
    painter->resetTransform();
    const QRect all = viewport()->rect();
    painter->fillRect(all, Qt::white);
    for (int j = 0; j * kTile < all.height(); ++j)
        for (int i = j % 2; i * kTile < all.width(); i += 2)
            painter->fillRect(i * kTile, j * kTile, kTile, kTile, kTileGrey);
    painter->restore();
    if (!m_picture.isNull()) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Drawn over exactly m_pictureSize picture pixels, which is where the layers are placed.
        painter->drawImage(QRectF(QPointF(0, 0), QSizeF(m_pictureSize)), m_picture);
    }
}

void TWmLayerView::drawForeground(QPainter *painter, const QRectF &)
{
    painter->save();
    // The message and the frame are drawn in view pixels, so their sizes stay fixed at any zoom.
    painter->resetTransform();
    if (!m_message.isEmpty()) {
        painter->setPen(QColor(0x30, 0x30, 0x30));
        painter->drawText(viewport()->rect().adjusted(10, 10, -10, -10), Qt::AlignCenter | Qt::TextWordWrap, m_message);
    }
    const QRectF frame = SelectionFrame();
    if (!frame.isNull()) {
        // A dashed line on a white one reads on any picture.
        const QRectF line = frame.adjusted(-0.5, -0.5, 0.5, 0.5);
        painter->setPen(QPen(Qt::white, 1));
        painter->drawRect(line);
        QPen dashes(QColor(0x20, 0x40, 0x90), 1, Qt::DashLine);
        painter->setPen(dashes);
        painter->drawRect(line);
        const QPointF c = frame.center();
        // A 7 × 7 box on the frame's centre: a centre at (100, 50) gives 96.5 to 103.5 by 46.5 to
        // 53.5.
        const QRectF handle(c.x() - 3.5, c.y() - 3.5, 7, 7);
        painter->setPen(QPen(QColor(0x20, 0x40, 0x90), 1));
        painter->setBrush(Qt::white);
        painter->drawRect(handle);
    }
    painter->restore();
}

TWmLayer *TWmLayerView::LayerAt(const QPointF &scenePoint) const
{
    // Topmost first.
    for (QGraphicsItem *item : m_scene->items(scenePoint, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder))
        if (item->isVisible())
            return static_cast<TWmLayer *>(item);
    return nullptr;
}

void TWmLayerView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF viewPoint = event->position();
    const QPointF scenePoint = mapToScene(viewPoint.toPoint());
    TWmLayer *target = nullptr;
    // A press inside the frame keeps the selected layer even where another layer lies above it.
    if (m_selected && SelectionFrame().contains(viewPoint)) {
        target = m_selected;
    } else if (TWmLayer *layer = LayerAt(scenePoint)) {
        emit layerPressed(layer);
        // A drag starts at once only if a receiver selected the layer during the emit; otherwise
        // the press just reports it.
        target = m_selected == layer ? layer : nullptr;
    }
    if (!target)
        return;
    m_dragging = true;
    // Both start points are kept in picture pixels, so later moves work in the same units.
    m_dragStart = m_fit.ToPicture(viewPoint);
    m_dragLayerStart = target->pos();
}

void TWmLayerView::mouseMoveEvent(QMouseEvent *event)
{
    // Moves with no left button held, which tracking also delivers, never drag.
    if (m_dragging && m_selected && (event->buttons() & Qt::LeftButton)) {
        // A press at picture (10, 10) on a layer at (50, 40), moved to (14, 7), gives a delta of
        // (4, −3) and puts the layer at (54, 37).
        const QPointF delta = m_fit.ToPicture(event->position()) - m_dragStart;
        MoveLayer(m_selected, m_dragLayerStart + delta);
        emit layerDragged(m_selected);
    }
    emit mouseMovedOver();
}

void TWmLayerView::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the left button's release ends a drag, matching the button that can start one.
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}
