#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>
#include <functional>

// An owner-drawn slider with one thumb, or two marking a range.
//
// One thumb: the track left of the thumb is drawn in one colour and the rest in another,
// the thumb is a picture. While the left button is held, the position follows the mouse
// through the owner's mapping (each window has its own formula); without one, the slider
// only reports the mouse.
//
// Two thumbs: the owner places them in pixels (lower and upper) and handles the mouse
// itself from the press, move and release signals; the track outside the range is drawn
// in one colour and the range in another.
class TTrackBar2 : public QWidget
{
    Q_OBJECT
public:
    explicit TTrackBar2(QWidget *parent = nullptr);

    int Maximum() const { return m_max; }
    void SetRange(int minimum, int maximum);
    void SetMaximum(int maximum) { SetRange(m_min, maximum); }
    int Position() const { return m_position; }
    // Kept within the range; raises positionChanged when it changes.
    void SetPosition(int position);

    // The owner's formula from the mouse's x to a position (single thumb).
    using MouseMapping = std::function<int(int x, int width)>;
    void SetMouseMapping(MouseMapping mapping) { m_mapping = std::move(mapping); }

    // Two thumbs, placed in pixels from the left edge.
    void SetTwoThumbs(bool on);
    void SetThumbPixels(int lower, int upper);
    int LowerPixel() const { return m_lower; }
    // Which of the two thumbs the keys move, marked by a bar under it: 0 the lower, 1 the
    // upper, -1 none.
    void SetMarkedThumb(int thumb);
    int MarkedThumb() const { return m_markedThumb; }

    // The look: the thumb pictures (their widths enter the owners' formulas), the colour
    // left of the thumb (or of the range) and the colour of the rest.
    void SetThumbPicture(const QPixmap &picture);
    void SetSecondThumbPicture(const QPixmap &picture);
    int ThumbWidth() const;
    void SetColors(const QColor &done, const QColor &rest);

    QSize sizeHint() const override;

signals:
    void positionChanged(int position);
    // Only the moves the user made with the mouse.
    void sliderMoved(int position);
    void mousePressed(int x);
    void mouseMoved(int x); // while the left button is held
    void mouseReleased(int x);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void FollowMouse(int x);
    int ThumbLeft() const;

    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    bool m_twoThumbs = false;
    int m_lower = 0;
    int m_upper = 0;
    int m_markedThumb = -1;
    bool m_held = false;
    MouseMapping m_mapping;
    QPixmap m_thumb;
    QPixmap m_secondThumb;
    QColor m_done;
    QColor m_rest;
};
