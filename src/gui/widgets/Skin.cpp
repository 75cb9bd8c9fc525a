/*
 * Gives the program its look from resources: a style sheet applied to the whole application, and
 * SVG pictures rasterized on demand. Pixmap renders one SVG at a requested logical size times the
 * device pixel ratio and remembers the result in a process-wide cache. Icon and SetupImageButton
 * build on Pixmap, and PaintListRow draws the backgrounds of list rows for custom item painting.
 */
#include "gui/widgets/Skin.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QToolButton>

namespace skin {

void Apply(QApplication &app)
{
    QFile style(QStringLiteral(":/skin/vintra.qss"));
    // If the style sheet is missing, Qt's default look stays, but the window icon is still set.
    if (style.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(style.readAll()));
    app.setWindowIcon(Icon(QStringLiteral("vintra")));
}

QPixmap Pixmap(const QString &name, const QSize &size)
{
    // Without an application object the ratio falls back to 1. The ratio is part of the key, so
    // 24x24 at ratio 2 is cached apart from 24x24 at ratio 1.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const QString key = name + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x') +
                        QString::number(size.height()) + QLatin1Char('@') + QString::number(ratio);
    // The pictures are few and small: each size is drawn once.
    static QHash<QString, QPixmap> cache;
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    // At ratio 2, a 16x16 request makes a 32x32 pixmap; setting the ratio afterwards makes it
    // paint as 16x16 logical pixels.
    QPixmap pixmap(size * ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/skin/") + name + QStringLiteral(".svg"));
    // If the SVG fails to load, the transparent fill stays, and that empty picture is cached like
    // any other.
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    pixmap.setDevicePixelRatio(ratio);
    cache.insert(key, pixmap);
    return pixmap;
}

QIcon Icon(const QString &name)
{
    QIcon icon;
    // Each size is rasterized separately, so the icon holds a pixmap drawn at each of these sizes.
    for (const int side : {16, 20, 24, 32, 48, 64})
        icon.addPixmap(Pixmap(name, QSize(side, side)));
    return icon;
}

QRect PaintListRow(QPainter &painter, const QRect &row, bool current, const QColor &back)
{
    QRect r = row;
    if (current) {
        // For the current row, the fill shrinks 2 px on each side and the frame rectangle grows
        // back 1 px. For a 100x20 row at (0,0), the fill is 96x16 at (2,2) and the frame outlines
        // 98x18 from (1,1). save and restore keep the caller's pen.
        r.adjust(2, 2, -2, -2);
        painter.fillRect(r, QColor(185, 204, 236));
        r.adjust(-1, -1, 1, 1);
        painter.save();
        painter.setPen(QColor(122, 160, 218));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.restore();
    } else {
        painter.fillRect(r, back);
    }
    // The text area starts and ends 3 px in from r. For a current row that is r after the 1 px
    // growth; for any other row it is the row itself.
    return r.adjusted(3, 0, -3, 0);
}

void SetupImageButton(QToolButton *button, const QString &picture, const QString &hint, int pictureSize)
{
    button->setIcon(Icon(picture));
    button->setIconSize(QSize(pictureSize, pictureSize));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setProperty("role", QStringLiteral("image"));
    button->setFocusPolicy(Qt::TabFocus);
}

} // namespace skin
