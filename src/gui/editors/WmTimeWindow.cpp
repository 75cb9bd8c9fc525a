/*
 * Builds the time-window panel and sends every user edit down one path. The arrow buttons, the
 * typed boxes, the Here buttons and slider drags each compute a new window with WithStart or
 * WithEnd, bounded by m_maximum. Change then shows that window and emits windowChanged only when
 * it differs from the current one. Show, called from outside, sets a window without a signal. The
 * thumbs are placed from m_window, m_maximum and the slider's width, so PlaceThumbs runs again
 * after each Show, each SetMaximum and each resize of the slider.
 */
#include "gui/editors/WmTimeWindow.h"

#include "editing/PlaybackRules.h"
#include "editing/TimeText.h"
#include "gui/widgets/EnterStays.h"
#include "gui/widgets/Skin.h"
#include "gui/widgets/TrackBar2.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Arrows stacks these buttons in pairs beside each time box.
QToolButton *Arrow(const char *name, const QString &picture, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    skin::SetupImageButton(button, picture, hint, 10);
    button->setFixedSize(18, 12);
    return button;
}

// The text is read back on editingFinished, which the constructor wires to Typed.
QLineEdit *TimeBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedWidth(92);
    KeepEnterInside(box);
    box->setAlignment(Qt::AlignRight);
    box->setToolTip(TWmTimeWindow::tr("Type h:mm:ss or seconds (whole seconds count)"));
    return box;
}

QVBoxLayout *Arrows(QToolButton *up, QToolButton *down)
{
    auto *pair = new QVBoxLayout;
    pair->setSpacing(0);
    pair->addWidget(up);
    pair->addWidget(down);
    return pair;
}

QLabel *Caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("role", QStringLiteral("caption"));
    return label;
}

} // namespace

TWmTimeWindow::TWmTimeWindow(QWidget *parent)
    : QWidget(parent)
    , m_trcRange(new TTrackBar2(this))
    , m_edtStart(TimeBox("edtStart", this))
    , m_edtEnd(TimeBox("edtEnd", this))
    , m_btnStartUp1(Arrow("btnStartUp1", QStringLiteral("arrowup"), tr("Start +1 s"), this))
    , m_btnStartUpStartDown(Arrow("btnStartUpStartDown", QStringLiteral("arrowdown"), tr("Start -1 s"), this))
    , m_btnStartUpEndUp(Arrow("btnStartUpEndUp", QStringLiteral("arrowup"), tr("End +1 s"), this))
    , m_btnStartUpEndDown(Arrow("btnStartUpEndDown", QStringLiteral("arrowdown"), tr("End -1 s"), this))
    , m_btnSetStart(new QPushButton(tr("Here"), this))
    , m_btnSetEnd(new QPushButton(tr("Here"), this))
{
    m_btnSetStart->setObjectName(QStringLiteral("btnWmSetStart"));
    m_btnSetStart->setToolTip(tr("Start at the picture shown"));
    m_btnSetEnd->setObjectName(QStringLiteral("btnWmSetEnd"));
    m_btnSetEnd->setToolTip(tr("End at the picture shown"));
    for (QPushButton *button : {m_btnSetStart, m_btnSetEnd}) {
        // Neither button is auto-default, so neither becomes the button that Enter presses in a
        // dialog.
        button->setAutoDefault(false);
        button->setFixedWidth(button->sizeHint().width());
    }
    m_trcRange->setObjectName(QStringLiteral("trcRange"));
    const QPixmap thumb = skin::Pixmap(QStringLiteral("thumb"), QSize(13, 13));
    m_trcRange->SetThumbPicture(thumb);
    m_trcRange->SetSecondThumbPicture(thumb);
    m_trcRange->SetTwoThumbs(true);
    // Resizes of the slider reach eventFilter, which places the thumbs again for the new width.
    m_trcRange->installEventFilter(this);

    auto *times = new QHBoxLayout;
    times->setSpacing(4);
    times->addWidget(Caption(tr("Start time:"), this));
    times->addWidget(m_edtStart);
    times->addLayout(Arrows(m_btnStartUp1, m_btnStartUpStartDown));
    times->addWidget(m_btnSetStart);
    times->addStretch(1);
    auto *endTimes = new QHBoxLayout;
    endTimes->setSpacing(4);
    endTimes->addWidget(Caption(tr("End Time:"), this));
    endTimes->addWidget(m_edtEnd);
    endTimes->addLayout(Arrows(m_btnStartUpEndUp, m_btnStartUpEndDown));
    endTimes->addWidget(m_btnSetEnd);
    endTimes->addStretch(1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new QLabel(tr("Set the period of time when a watermark will be\nshow in the video"), this));
    column->addWidget(m_trcRange);
    column->addLayout(times);
    column->addLayout(endTimes);

    connect(m_trcRange, &TTrackBar2::mousePressed, this, &TWmTimeWindow::trcRangePressed);
    connect(m_trcRange, &TTrackBar2::mouseMoved, this, &TWmTimeWindow::trcRangeMoved);
    connect(m_btnStartUp1, &QToolButton::clicked, this,
            [this] { Change(WithStart(m_window, m_window.Start + 1, m_maximum)); });
    connect(m_btnStartUpStartDown, &QToolButton::clicked, this,
            [this] { Change(WithStart(m_window, m_window.Start - 1, m_maximum)); });
    connect(m_btnStartUpEndUp, &QToolButton::clicked, this,
            [this] { Change(WithEnd(m_window, m_window.End + 1, m_maximum)); });
    connect(m_btnStartUpEndDown, &QToolButton::clicked, this,
            [this] { Change(WithEnd(m_window, m_window.End - 1, m_maximum)); });
    connect(m_edtStart, &QLineEdit::editingFinished, this, [this] { Typed(false); });
    connect(m_edtEnd, &QLineEdit::editingFinished, this, [this] { Typed(true); });
    connect(m_btnSetStart, &QPushButton::clicked, this, [this] { AtPlayhead(false); });
    connect(m_btnSetEnd, &QPushButton::clicked, this, [this] { AtPlayhead(true); });
    // Fills the boxes and thumbs from an empty window before any window is set; Show emits
    // nothing.
    Show(TWmWindow{});
}

void TWmTimeWindow::Typed(bool end)
{
    QLineEdit *box = end ? m_edtEnd : m_edtStart;
    // When the parse fails, the box is rewritten from the current window. Otherwise microseconds
    // become whole seconds, truncated and capped at the maximum: 90,500,000 µs gives 90, or 60
    // when the maximum is 60.
    const std::optional<int64_t> us = ParseTimeText(box->text());
    if (!us) {
        Show(m_window); // the box goes back
        return;
    }
    SetEndAt(end, int(std::min<int64_t>(*us / 1000000, m_maximum)));
}

void TWmTimeWindow::AtPlayhead(bool end)
{
    // Without a playhead source the buttons do nothing. The position is truncated to whole seconds
    // and clamped into 0 to the maximum.
    if (m_playhead)
        SetEndAt(end, int(std::clamp<int64_t>(m_playhead() / 1000000, 0, m_maximum)));
}

void TWmTimeWindow::SetEndAt(bool end, int second)
{
    // When the bounded result equals the current window, Change returns at once and would leave a
    // typed box showing the rejected text, so Show rewrites both boxes first.
    const TWmWindow window = end ? WithEnd(m_window, second, m_maximum) : WithStart(m_window, second, m_maximum);
    if (window == m_window)
        Show(m_window);
    Change(window);
}

void TWmTimeWindow::SetMaximum(int maximum)
{
    // A negative duration counts as 0.
    m_maximum = std::max(maximum, 0);
    PlaceThumbs();
}

void TWmTimeWindow::Show(const TWmWindow &window)
{
    // No signal comes from here; only Change reports windows.
    m_window = window;
    PlaceThumbs();
    m_edtStart->setText(TimeText(int64_t(window.Start) * 1000000));
    m_edtEnd->setText(TimeText(int64_t(window.End) * 1000000));
}

void TWmTimeWindow::Change(const TWmWindow &window)
{
    // Equal windows emit nothing, so repeated clicks or drags at a limit stay silent.
    if (window == m_window)
        return;
    Show(window);
    emit windowChanged(window);
}

int TWmTimeWindow::ThumbX(bool upper) const
{
    // Thumbs travel over the slider's width less one thumb: a 213-pixel slider with 13-pixel
    // thumbs gives 200 pixels.
    const int usable = m_trcRange->width() - m_trcRange->ThumbWidth();
    return RangeThumbPixel(upper ? m_window.End : m_window.Start, m_maximum, usable);
}

void TWmTimeWindow::PlaceThumbs()
{
    m_trcRange->SetThumbPixels(ThumbX(false), ThumbX(true));
}

bool TWmTimeWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Returns the base result, so the resize still reaches the slider.
    if (watched == m_trcRange && event->type() == QEvent::Resize)
        PlaceThumbs();
    return QWidget::eventFilter(watched, event);
}

void TWmTimeWindow::trcRangePressed(int x)
{
    // The nearer thumb follows the mouse; on a tie, the start when the mouse is left of it.
    const int half = m_trcRange->ThumbWidth() / 2;
    const int toStart = std::abs(x - (ThumbX(false) + half));
    const int toEnd = std::abs(x - (ThumbX(true) + half));
    // With 13-pixel thumbs (half is 6), the start thumb at 10 and the end thumb at 50, a press at
    // 30 is 14 from the start's centre and 26 from the end's, so the start is dragged. The press
    // also moves that thumb at once.
    m_dragged = toStart < toEnd || (toStart == toEnd && x < ThumbX(false) + half) ? 0 : 1;
    trcRangeMoved(x);
}

void TWmTimeWindow::trcRangeMoved(int x)
{
    // Moves before any press leave the window alone.
    if (m_dragged < 0)
        return;
    const int usable = m_trcRange->width() - m_trcRange->ThumbWidth();
    // The mouse is taken as the thumb's centre, so half a thumb comes off before the pixel is
    // mapped to a second.
    const int second = RangeSecondAt(x - m_trcRange->ThumbWidth() / 2, m_maximum, usable);
    Change(m_dragged == 0 ? WithStart(m_window, second, m_maximum) : WithEnd(m_window, second, m_maximum));
}
