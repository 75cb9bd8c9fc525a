#pragma once

#include <QStyledItemDelegate>

// Draws the rows of the watermark list: 24 pixels high; the current row filled light
// blue inside a darker frame, the others a pale grey; a text or picture icon, then the
// row's text on one line, cut with an ellipsis, followed by the reason in red when the
// item cannot be laid out (a grey "(empty text)" for a text row without text).
class TWmRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
