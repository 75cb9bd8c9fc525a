/*
 * Implements the owner-drawn slider. Setters store state and schedule a repaint, and paintEvent
 * draws the track, the filled part and the thumb pictures. The mouse handlers move the single
 * thumb through the owner's mapping, or, with two thumbs, only pass x on through signals.
 * SetPosition keeps the position inside the range and is the only place positionChanged is
 * emitted. Thumb pixmaps may carry a device pixel ratio, so their sizes are converted to logical
 * pixels before any layout arithmetic.
 */
#include "gui/widgets/TrackBar2.h"

#include "gui/widgets/Skin.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

TTrackBar2::TTrackBar2(QWidget *parent)
    : QWidget(parent)
    , m_thumb(skin::Pixmap(QStringLiteral("thumb"), QSize(21, 21)))
    , m_secondThumb(m_thumb)
    , m_done(0x5a, 0x8a, 0xd0)
    , m_rest(0xd5, 0xdc, 0xe7)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TTrackBar2::SetRange(int minimum, int maximum)
{
    m_min = minimum;
    // A maximum below the minimum collapses the range to one value rather than inverting it.
    // Passing the current position back through SetPosition clamps it into the new range and emits
    // positionChanged if it moved.
    m_max = std::max(minimum, maximum);
    SetPosition(m_position);
    update();
}

void TTrackBar2::SetPosition(int position)
{
    // The position is clamped before the comparison, so SetPosition(500) on 0..128 while already
    // at 128 changes nothing and emits nothing.
    position = std::clamp(position, m_min, m_max);
    if (position == m_position)
        return;
    m_position = position;
    update();
    emit positionChanged(position);
}

void TTrackBar2::SetTwoThumbs(bool on)
{
    m_twoThumbs = on;
    update();
}

void TTrackBar2::SetThumbPixels(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    update();
}

void TTrackBar2::SetThumbPicture(const QPixmap &picture)
{
    m_thumb = picture;
    // The thumb's height feeds sizeHint, so the layout is asked to query it again; the second
    // thumb picture does not affect the size.
    updateGeometry();
    update();
}

void TTrackBar2::SetSecondThumbPicture(const QPixmap &picture)
{
    m_secondThumb = picture;
    update();
}

int TTrackBar2::ThumbWidth() const
{
    // This is the logical width: a 42-pixel-wide pixmap at ratio 2 counts as 21.
    return qRound(m_thumb.width() / m_thumb.devicePixelRatio());
}

void TTrackBar2::SetColors(const QColor &done, const QColor &rest)
{
    m_done = done;
    m_rest = rest;
    update();
}

QSize TTrackBar2::sizeHint() const
{
    const int thumbHeight = qRound(m_thumb.height() / m_thumb.devicePixelRatio());
    // The height is the thumb's logical height plus 2, at least 16; a 21 px thumb gives 23.
    return QSize(100, std::max(thumbHeight + 2, 16));
}

int TTrackBar2::ThumbLeft() const
{
    const int span = m_max - m_min;
    const int room = width() - ThumbWidth();
    // Maps the position linearly onto the pixels the thumb's left edge can take. With range
    // 0..128, width 135 and a 21 px thumb, room is 114, and position 64 gives 64*114/128 = 57. The
    // 64-bit product keeps large ranges from overflowing int. An empty range puts the thumb at 0.
    return span > 0 ? int(int64_t(m_position - m_min) * room / span) : 0;
}

void TTrackBar2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int trackHeight = 4;
    const int middle = height() / 2;
    const QRectF track(0.5, middle - trackHeight / 2.0, width() - 1.0, trackHeight);
    const qreal thumbHalf = ThumbWidth() / 2.0;
    if (!isEnabled())
        painter.setOpacity(0.55);

    painter.setPen(Qt::NoPen);
    painter.setBrush(m_rest);
    painter.drawRoundedRect(track, 2, 2);
    painter.setBrush(m_done);
    // With two thumbs, the owner's pixel positions are used as given. The range colour spans from
    // the lower thumb's centre to the upper thumb's centre, and a thumb whose pixel lies outside
    // 0..width-ThumbWidth is not drawn.
    if (m_twoThumbs) {
        const qreal from = m_lower + thumbHalf;
        const qreal to = m_upper + thumbHalf;
        if (to > from)
            painter.drawRect(QRectF(from, track.top(), to - from, track.height()));
        const int top = (height() - qRound(m_thumb.height() / m_thumb.devicePixelRatio())) / 2;
        if (m_upper <= width() - ThumbWidth())
            painter.drawPixmap(m_upper, top, m_secondThumb);
        if (m_lower >= 0)
            painter.drawPixmap(m_lower, top, m_thumb);
        // The marked thumb gets a 3 px bar in the palette's highlight colour along the widget's
        // bottom edge, as wide as the thumb.
        if (m_markedThumb >= 0) {
            const int x = m_markedThumb == 0 ? m_lower : m_upper;
            painter.setBrush(palette().color(QPalette::Highlight));
            painter.drawRect(QRectF(x, height() - 3, ThumbWidth(), 3));
        }
        return;
    }
    const int left = ThumbLeft();
    // With one thumb, the done colour covers the track from its left end up to the thumb's centre.
    painter.drawRoundedRect(QRectF(track.left(), track.top(), left + thumbHalf, track.height()), 2, 2);
    const int top = (height() - qRound(m_thumb.height() / m_thumb.devicePixelRatio())) / 2;
    painter.drawPixmap(left, top, m_thumb);
}

void TTrackBar2::SetMarkedThumb(int thumb)
{
    if (thumb == m_markedThumb)
        return;
    m_markedThumb = thumb;
    update();
}

void TTrackBar2::FollowMouse(int x)
{
    // Only single-thumb mode with a mapping moves the position; otherwise press and move just emit
    // the raw x.
    if (m_twoThumbs || !m_mapping)
        return;
    const int before = m_position;
    SetPosition(m_mapping(x, width()));
    // sliderMoved fires only when the mouse actually changed the position, so calls to SetPosition
    // from code emit positionChanged alone.
    if (m_position != before)
        emit sliderMoved(m_position);
}

void TTrackBar2::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // m_held gates moves and the release, so a release whose press was not seen by this widget is
    // ignored.
    m_held = true;
    const int x = event->position().toPoint().x();
    FollowMouse(x);
    emit mousePressed(x);
}

void TTrackBar2::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_held || !(event->buttons() & Qt::LeftButton))
        return;
    const int x = event->position().toPoint().x();
    FollowMouse(x);
    emit mouseMoved(x);
}

void TTrackBar2::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_held)
        return;
    m_held = false;
    emit mouseReleased(event->position().toPoint().x());
}
