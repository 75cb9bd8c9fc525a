#pragma once

#include "platform/Colors.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QApplication;
class QPainter;
class QRect;
class QToolButton;

// The program's look: the style sheet and the pictures under resources/skin, drawn from
// their SVG sources at the size asked for.
namespace skin {

// Style sheet, application icon and palette for every window; once at start.
void Apply(QApplication &app);

// The picture ":/skin/<name>.svg" at the size in device-independent pixels (sharp on
// high-density screens); a transparent picture when the file is missing.
QPixmap Pixmap(const QString &name, const QSize &size);
QIcon Icon(const QString &name);

// An image button: the picture, the hint, and the skin's role for its look.
void SetupImageButton(QToolButton *button, const QString &picture, const QString &hint, int pictureSize);

// The background of a row of the program's drop-down lists (the format picker's, the
// settings boxes'): the current row filled in light blue inside a darker frame, 2 pixels
// in, any other row filled with the list's colour. Returns where the row's text goes:
// 3 pixels in from both sides of what the background left.
QRect PaintListRow(QPainter &painter, const QRect &row, bool current, const QColor &back);

// A colour stored as $00BBGGRR.
inline QColor FromBgr(TColor value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace skin
