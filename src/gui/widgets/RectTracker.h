#pragma once

#include <QWidget>

// A rectangle the user moves by dragging inside it and resizes by its eight 5 × 5
// handles, drawn with a dotted inner frame inset by 2 pixels. It never gets smaller than
// 10 × 10. Its geometry is the rectangle, in its parent's coordinates; the owner keeps
// it inside whatever bounds apply after each move (the tracker knows none).
class TRectTracker : public QWidget
{
    Q_OBJECT
public:
    explicit TRectTracker(QWidget *parent = nullptr);

    static constexpr int HandleSize = 5;
    static constexpr int MinimumSide = 10;

    // Where a point (in the tracker's own coordinates) is: inside (move) or on a handle.
    enum class Grip { None, Move, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };
    Grip GripAt(const QPoint &pos) const;
    // The press began inside and not on a handle.
    bool MoveMode() const { return m_grip == Grip::Move; }

signals:
    void trackerPressed();
    // After every mouse move over the tracker, pressed or not (the geometry has changed
    // already when a button is held).
    void trackerMoved();
    void trackerReleased();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect HandleRect(Grip grip) const;
    static Qt::CursorShape CursorFor(Grip grip);

    Grip m_grip = Grip::None;
    QPoint m_pressAt;  // in the parent's coordinates
    QRect m_pressRect; // the geometry at the press
};
