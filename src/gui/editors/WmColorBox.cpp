/*
 * Each entry of platform::ColorBoxColors becomes a combo item with its name, a swatch and its
 * colour as uint data; Value reads that data and SetValue finds it.
 */
#include "gui/editors/WmColorBox.h"

#include <QPainter>
#include <QPixmap>

namespace {

QIcon Swatch(TColor value)
{
    // A grey outline, filled with the colour platform::ResolveColor gives for the value.
    QPixmap swatch(14, 14);
    swatch.fill(Qt::transparent);
    QPainter p(&swatch);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.setBrush(platform::ResolveColor(value));
    p.drawRect(0, 0, 13, 13);
    return QIcon(swatch);
}

} // namespace

TWmColorBox::TWmColorBox(QWidget *parent)
    : QComboBox(parent)
{
    setMaxVisibleItems(20);
    for (const platform::TNamedColor &entry : platform::ColorBoxColors())
        addItem(Swatch(entry.Value), entry.Name, QVariant::fromValue<uint>(entry.Value));
}

TColor TWmColorBox::Value() const
{
    return TColor(currentData().toUInt());
}

void TWmColorBox::SetValue(TColor value)
{
    // An unlisted colour gets its own entry named by its hex value; for example, 0xFF becomes
    // $000000FF.
    int at = findData(QVariant::fromValue<uint>(value));
    if (at < 0) {
        addItem(Swatch(value), QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper(),
                QVariant::fromValue<uint>(value));
        at = count() - 1;
    }
    setCurrentIndex(at);
}
