/*
 * Paints each row of the watermark item list at a fixed height. The current row gets a filled,
 * framed box and the others a plain background, then the icon for the row's kind, then the text in
 * one of three ways. An empty text item shows a grey placeholder, a row with a problem shows its
 * text followed by the reason in red, and any other row shows its text alone, each cut to the room
 * left.
 */
#include "gui/editors/WmRowDelegate.h"

#include "gui/editors/WmRows.h"
#include "gui/widgets/Skin.h"

#include <QAbstractItemView>
#include <QPainter>

namespace {

constexpr int kRowHeight = 24;
constexpr int kIcon = 16;

} // namespace

QSize TWmRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Rows take the width they are given and always the same 24-pixel height.
    return QSize(option.rect.width(), kRowHeight);
}

void TWmRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    // "Current" follows the view's current index, not the selection; without a view no row is
    // drawn as current.
    const bool current = view && view->currentIndex() == index;
    const QRect r = option.rect;
    painter->save();
    if (current) {
        // The fill sits two pixels inside the row and the frame line one pixel inside it.
        painter->fillRect(r.adjusted(2, 2, -2, -2), skin::FromBgr(15518905));
        painter->setPen(skin::FromBgr(14327930));
        painter->drawRect(r.adjusted(1, 1, -2, -2));
    } else {
        painter->fillRect(r, skin::FromBgr(16316406));
    }
    const int kind = index.data(TWmRowModel::KindRole).toInt();
    // On the current row the icon moves one pixel right, clear of the frame.
    const int iconLeft = r.left() + (current ? 5 : 4);
    const QPixmap icon = skin::Pixmap(
        kind == int(TWmKind::Image) ? QStringLiteral("wmimage") : QStringLiteral("wmtext"), QSize(kIcon, kIcon));
    // Centred vertically: in a 24-pixel row the 16-pixel icon starts 4 pixels down.
    painter->drawPixmap(iconLeft, r.top() + (r.height() - kIcon) / 2, icon);

    // The text starts 18 pixels after the icon's left edge and keeps 3 pixels free on the right;
    // its width never drops below zero.
    const QRect textRect(iconLeft + 18, r.top(), std::max(0, r.right() - (iconLeft + 18) - 3), r.height());
    const QString text = index.data(Qt::DisplayRole).toString();
    const QString problem = index.data(TWmRowModel::ProblemRole).toString();
    const QFontMetrics metrics(option.font);
    painter->setFont(option.font);
    if (text.isEmpty() && kind == 0) {
        painter->setPen(QColor(0x80, 0x80, 0x80));
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                          metrics.elidedText(tr("(empty text)"), Qt::ElideRight, textRect.width()));
    } else if (!problem.isEmpty()) {
        // The reason keeps at least half the room; the path is cut first.
        const QString why = QStringLiteral("  (") + problem + QLatin1Char(')');
        // In a 200-pixel room, a reason measuring 150 is given 100 and the path is cut in the
        // middle to the remaining 100.
        const int whyWidth = std::min(metrics.horizontalAdvance(why), textRect.width() / 2);
        const QString shown = metrics.elidedText(text, Qt::ElideMiddle, textRect.width() - whyWidth);
        painter->setPen(Qt::black);
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
        QRect whyRect = textRect;
        // The reason starts where the drawn text ends, and is cut at its end if it still does not
        // fit.
        whyRect.setLeft(textRect.left() + metrics.horizontalAdvance(shown));
        painter->setPen(QColor(0xb0, 0x20, 0x20));
        painter->drawText(whyRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                          metrics.elidedText(why, Qt::ElideRight, whyRect.width()));
    } else {
        painter->setPen(Qt::black);
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                          metrics.elidedText(text, Qt::ElideRight, textRect.width()));
    }
    painter->restore();
}
