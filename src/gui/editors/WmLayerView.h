#pragma once

#include "editing/WaterMarkEdit.h"

#include <QGraphicsView>
#include <QImage>

class QGraphicsScene;
class TWmLayer;

// The watermark editor's picture (ImgView): the current frame fitted into the view
// keeping its aspect, centred and scaled without smoothing, on a checkerboard stage of
// 13 × 13 pixel tiles, with the items' layers above it in picture pixels and the
// selection frame above them all.
//
// The frame around the selected layer has a centre handle and no sizing handles: a drag
// that starts inside it moves the layer; a press on another visible layer selects that
// one (through layerPressed) and may drag it at once.
//
// Everything here runs on the user-interface thread.
class TWmLayerView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit TWmLayerView(QWidget *parent = nullptr);

    // The picture's size (the source's frame size); layers are placed on its pixels.
    void SetPictureSize(const QSize &size);
    QSize PictureSize() const { return m_pictureSize; }
    // The frame to show (any format; shown as it is, without smoothing).
    void SetPicture(const QImage &picture);
    const QImage &Picture() const { return m_picture; }
    // A line in place of a picture (the file cannot be played); empty for none.
    void ShowMessage(const QString &text);
    const QString &Message() const { return m_message; }

    const TViewFit &Fit() const { return m_fit; }
    // The picture point under the centre of the view.
    QPointF PictureCentre() const;

    // Layers: added on top of the others (the view owns them until taken back).
    void AddLayer(TWmLayer *layer);
    // Removes the layer and deletes it; the selection goes with it.
    void DeleteLayer(TWmLayer *layer);
    // Puts a new layer in the old one's place in the stack and deletes the old one.
    void ReplaceLayer(TWmLayer *old, TWmLayer *layer);
    void MoveLayer(TWmLayer *layer, const QPointF &topLeft);

    void Select(TWmLayer *layer); // nullptr: nothing selected
    TWmLayer *Selected() const { return m_selected; }
    // The selection frame in view pixels (empty without a selection).
    QRectF SelectionFrame() const;

signals:
    // A press on a layer that was not selected.
    void layerPressed(TWmLayer *layer);
    // The selected layer was dragged to a new place.
    void layerDragged(TWmLayer *layer);
    // The mouse moved over the view (dragging or not).
    void mouseMovedOver();

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Refit();
    TWmLayer *LayerAt(const QPointF &scenePoint) const;

    QGraphicsScene *m_scene;
    QSize m_pictureSize;
    QImage m_picture;
    QString m_message;
    TViewFit m_fit;
    TWmLayer *m_selected = nullptr;
    bool m_dragging = false;
    QPointF m_dragStart;      // scene point of the press
    QPointF m_dragLayerStart; // the layer's top-left at the press
};
