/*
 * Draws text and image watermarks into 24-bit BGR frames, and gives the watermark editor fonts,
 * sizes and a text layer built by the same layout code. DrawWaterMarks keeps the items whose
 * whole-second window holds the frame's time and hands each to DrawTextItem or DrawImageItem.
 * Those place the item, at its own place or its anchor, then take the item's cache lock and ask
 * WmRenderer for the cached coverage mask or decoded picture before blending. Point sizes become
 * pixels through platform::LogicalDpi, so the editor and a conversion set text at the same pixel
 * height.
 */
#include "editing/WaterMark.h"

#include "editing/VideoEffects.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>

// The common families are tried in this order, ignoring case, and the first one found wins,
// spelled as the literal spells it; with no families at all the default QFont's family is used.
QString FirstFontFace()
{
    const QStringList faces = WmFontFamilies(QFontDatabase::families());
    for (const char *common : {"DejaVu Sans", "Liberation Sans", "Noto Sans", "Arial", "Helvetica"})
        if (faces.contains(QLatin1String(common), Qt::CaseInsensitive))
            return QString::fromLatin1(common);
    return faces.isEmpty() ? QFont().family() : faces.first();
}

QStringList WmFontFamilies(const QStringList &families)
{
    QStringList names;
    for (const QString &family : families) {
        QString name = family;
        // A bracket at position 0 is not stripped; "C059 [UKWN]" becomes "C059".
        if (const int bracket = name.indexOf(QLatin1String(" [")); bracket > 0 && name.endsWith(QLatin1Char(']')))
            name.truncate(bracket);
        name = name.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    // removeDuplicates drops only exact repeats; names that differ in case survive it and end up
    // side by side after the case-insensitive sort.
    names.removeDuplicates();
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // std::unique keeps the first of each run of names equal apart from case; which spelling that
    // is depends on how the sort ordered equal names.
    names.erase(std::unique(names.begin(), names.end(),
                            [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
                names.end());
    return names;
}

QFont WmQFont(const TWmFont &font)
{
    QFont f;
    if (!font.Name.isEmpty())
        f.setFamily(font.Name);
    // Pixels = points × dpi / 72, rounded, at least 1: 26 pt at 96 dpi is 34.67, so 35 px.
    f.setPixelSize(std::max(1, int(std::lround(font.Size * platform::LogicalDpi() / 72.0))));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.StrikeOut);
    return f;
}

int PointsForHeightPercent(int percent, int pictureHeight)
{
    // 10 % of a 1080-pixel height is 108 px, which at 96 dpi is 108 × 72 / 96 = 81 pt.
    return std::max(1, int(std::lround(percent / 100.0 * pictureHeight * 72.0 / platform::LogicalDpi())));
}

int HeightPercentForPoints(int points, int pictureHeight)
{
    // A picture with no height gives 1 rather than a division by zero.
    if (pictureHeight <= 0)
        return 1;
    return std::max(1, int(std::lround(points * platform::LogicalDpi() / 72.0 * 100.0 / pictureHeight)));
}

QSize MeasureWmText(const QString &text, const TWmFont &font)
{
    // The width is the text's advance and the height is the font's line height, not the ink's
    // bounds, so the box fits the single line that TextCoverage draws from the top left.
    const QFontMetrics metrics(WmQFont(font));
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

// Keeps the per-item caches up to date; everything here runs under the item's cache lock.
class WmRenderer
{
public:
    static std::mutex &Mutex(TWmRenderCache &c) { return c.mutex; }

    // The text's coverage in its box, rendered once per text, font and box size.
    static const uint8_t *Coverage(TWmRenderCache &c, const TWmRec &item)
    {
        // The dpi is part of the cache key because WmQFont's pixel size depends on it.
        const double dpi = platform::LogicalDpi();
        if (c.text == item.Text && c.font == item.Font && c.dpi == dpi && c.width == item.TextWidth &&
            c.height == item.TextHeight)
            return c.coverage.data();
        // An empty result (a box that could not be allocated) is stored under the key too, so the
        // same box is not tried again on every frame.
        c.coverage = TextCoverage(item.Text, item.Font, item.TextWidth, item.TextHeight);
        c.text = item.Text;
        c.font = item.Font;
        c.dpi = dpi;
        c.width = item.TextWidth;
        c.height = item.TextHeight;
        return c.coverage.empty() ? nullptr : c.coverage.data();
    }

    // How much of each pixel of a width × height box the text covers (0..255), with the
    // text's top-left at the box's top-left: the one layout of the editor and the frames.
    static std::vector<uint8_t> TextCoverage(const QString &text, const TWmFont &font, int width, int height)
    {
        // White glyphs on a transparent premultiplied image leave each pixel's alpha equal to its
        // coverage, and only the alpha is read back.
        QImage glyphs(width, height, QImage::Format_ARGB32_Premultiplied);
        if (glyphs.isNull())
            return {}; // a box too large for memory: no text rather than a crash
        glyphs.fill(Qt::transparent);
        {
            QPainter p(&glyphs);
            p.setFont(WmQFont(font));
            p.setPen(Qt::white);
            // Glyphs that run past the box fall outside the image and are lost, so the stored box
            // size bounds what is drawn.
            p.drawText(QRect(0, 0, width, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        }
        // size_t arithmetic keeps width × height from overflowing int; the mask is row-major with
        // a stride of width, which is how DrawTextItem reads it.
        std::vector<uint8_t> coverage(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(glyphs.constScanLine(y));
            for (int x = 0; x < width; ++x)
                coverage[size_t(y) * size_t(width) + size_t(x)] = uint8_t(qAlpha(row[x]));
        }
        return coverage;
    }

    // The image as a 24-bit bitmap, read again whenever the file is not the one read last.
    static const QImage &Image(TWmRenderCache &c, const QString &path)
    {
        // The cached picture is reused only when the path, the modification time in ms and the
        // size all match and the path is still a readable file; any change reads it again.
        const QFileInfo info(path);
        const int64_t stamp = info.lastModified().toMSecsSinceEpoch();
        if (info.isFile() && info.isReadable() && c.imageFile == path && c.imageStamp == stamp &&
            c.imageSize == info.size() && !c.image.isNull())
            return c.image;
        // The old picture and its name are dropped before reading, so a failed read that throws
        // leaves no stale hit, and the next frame tries again.
        c.image = QImage();
        c.imageFile.clear();
        QString reason;
        c.image = ReadWmImage(path, &reason);
        if (c.image.isNull())
            throw EWatermarkError(
                QCoreApplication::translate("WaterMark", "Cannot draw the watermark picture \"%1\": %2")
                    .arg(path, reason)
                    .toStdString());
        c.imageFile = path;
        c.imageStamp = stamp;
        c.imageSize = info.size();
        return c.image;
    }
};

QImage WmTextLayerImage(const QString &text, const TWmFont &font, bool opaqueBack, TColor backColor)
{
    const QSize size = MeasureWmText(text, font);
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    // An empty text has no advance, so the size is empty and the null layer goes back as it is.
    if (size.isEmpty())
        return layer;
    const std::vector<uint8_t> coverage = WmRenderer::TextCoverage(text, font, size.width(), size.height());
    // No coverage means the glyph image could not be allocated.
    if (coverage.empty() || layer.isNull())
        return QImage();
    const QColor fg = platform::ResolveColor(font.Color);
    const QColor bg = platform::ResolveColor(backColor);
    // RGB order here suits qRgba; DrawTextItem uses BGR because frame bytes are stored blue first.
    const int fgc[3] = {fg.red(), fg.green(), fg.blue()};
    const int bgc[3] = {bg.red(), bg.green(), bg.blue()};
    for (int y = 0; y < size.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(layer.scanLine(y));
        const uint8_t *cov = coverage.data() + size_t(y) * size_t(size.width());
        for (int x = 0; x < size.width(); ++x) {
            const int a = cov[x];
            int c[3];
            // The same mix as the frames get: glyph over background by coverage, or (with
            // a transparent background) the font colour premultiplied by the coverage.
            for (int ch = 0; ch < 3; ++ch)
                c[ch] = opaqueBack ? (a * fgc[ch] + (255 - a) * bgc[ch] + 127) / 255 : (a * fgc[ch] + 127) / 255;
            // Alpha is 255 over an opaque background, or the coverage alone to match the
            // premultiplied channels: coverage 128 in full red gives (128 × 255 + 127) / 255 = 128
            // at alpha 128.
            row[x] = qRgba(c[0], c[1], c[2], opaqueBack ? 255 : a);
        }
    }
    return layer;
}

QImage ReadWmImage(const QString &path, QString *reason)
{
    auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return QImage();
    };
    const QFileInfo info(path);
    // The checks run from missing, to not a file, to unreadable, to undecodable, and the first
    // that fails names the reason.
    if (!info.exists() || !info.isFile())
        return fail(QCoreApplication::translate("WaterMark", "the file is gone"));
    if (!info.isReadable())
        return fail(QCoreApplication::translate("WaterMark", "the file cannot be read"));
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull())
        return fail(QCoreApplication::translate("WaterMark", "it holds no picture that can be read (%1)")
                        .arg(reader.errorString()));
    // Converted to BGR888 because BlendOverlay draws nothing in any other format.
    return picture.convertToFormat(QImage::Format_BGR888);
}

bool InWmWindow(int32_t startSec, int32_t endSec, int64_t timeUs)
{
    // 2 999 999 µs is second 2, inside 0..2 but not 3..5; −500 000 µs also gives second 0.
    const int64_t second = timeUs / 1000000; // truncates toward zero
    return int64_t(startSec) <= second && second <= int64_t(endSec);
}

QPoint AnchoredPlace(TWmAnchor anchor, int margin, const QSize &picture, const QSize &layer)
{
    if (anchor == TWmAnchor::None)
        return QPoint();
    // Anchors 1..9 become 0..8, with the column index % 3 and the row index / 3, so BottomRight
    // (9) is column 2, row 2.
    const int index = int(anchor) - 1;
    const auto place = [margin](int step, int pictureExtent, int layerExtent) {
        // Step 1 centres and ignores the margin: a 300-pixel layer on a 1920-pixel picture sits at
        // (1920 − 300) / 2 = 810.
        return step == 0   ? margin
               : step == 1 ? (pictureExtent - layerExtent) / 2
                           : pictureExtent - layerExtent - margin;
    };
    return QPoint(place(index % 3, picture.width(), layer.width()), place(index / 3, picture.height(), layer.height()));
}

namespace {

// The item's top left on a frame: its own place, or its anchor's on this frame.
QPoint ItemPlace(const TWmRec &item, const QSize &frame, const QSize &layer, const QPoint &own)
{
    return item.Anchor == TWmAnchor::None ? own : AnchoredPlace(item.Anchor, item.AnchorMargin, frame, layer);
}

} // namespace

void DrawTextItem(QImage &frame, const TWmRec &item)
{
    const int w = item.TextWidth, h = item.TextHeight;
    if (w <= 0 || h <= 0 || frame.format() != QImage::Format_BGR888)
        return;
    // The place uses the stored box size, not a fresh measurement, so the text sits in the box the
    // editor saved.
    const QPoint at = ItemPlace(item, frame.size(), QSize(w, h), QPoint(item.TextLeft, item.TextTop));
    // The lock stays held through the blend because the coverage pointer points into the cache,
    // which another drawing could refresh.
    std::lock_guard lock(WmRenderer::Mutex(item.Cache));
    const uint8_t *coverage = WmRenderer::Coverage(item.Cache, item);
    if (!coverage)
        return;

    // The text box B is the frame's pixels (transparent background) or the background
    // colour, with the glyphs laid over it by their coverage; B is then blended into the
    // frame at the item's opacity. Both steps are done here in one pass over the part of
    // the box inside the frame; off-glyph pixels of a transparent box stay as they are.
    const QColor fg = platform::ResolveColor(item.Font.Color);
    const QColor bg = platform::ResolveColor(item.BackColor);
    // Blue, green, red: the order of the frame's bytes.
    const int fgc[3] = {fg.blue(), fg.green(), fg.red()};
    const int bgc[3] = {bg.blue(), bg.green(), bg.red()};
    // Opacity 256 takes the box alone; the default of 255 leaves 1/256 of the frame under it.
    const int opacity = std::clamp(item.TextOpacity, 0, 256);
    const uint32_t take = uint32_t(opacity);
    const uint32_t keep = uint32_t(256 - opacity);
    // The box is clipped to the frame: at x −10 with width 100 on a 1920-wide frame, columns
    // 10..99 are drawn; a box wholly outside gives an empty range.
    const int x0 = std::max(0, -at.x()), y0 = std::max(0, -at.y());
    const int x1 = std::min(w, frame.width() - at.x());
    const int y1 = std::min(h, frame.height() - at.y());
    for (int by = y0; by < y1; ++by) {
        uint8_t *row = frame.scanLine(at.y() + by);
        const uint8_t *cov = coverage + size_t(by) * size_t(w);
        for (int bx = x0; bx < x1; ++bx) {
            const int a = cov[bx];
            // With a transparent background, an uncovered pixel's box value is the pixel itself,
            // and 256 × p >> 8 gives p back, so skipping it changes nothing.
            if (a == 0 && !item.OpaqueBack)
                continue;
            uint8_t *p = row + 3 * (at.x() + bx);
            for (int ch = 0; ch < 3; ++ch) {
                const int base = item.OpaqueBack ? bgc[ch] : p[ch];
                // Coverage 255 gives the font colour and 0 gives the base; the + 127 rounds to the
                // nearest value.
                const uint32_t box = uint32_t((a * fgc[ch] + (255 - a) * base + 127) / 255);
                p[ch] = uint8_t((keep * p[ch] + take * box) >> 8);
            }
        }
    }
}

void DrawImageItem(QImage &frame, const TWmRec &item)
{
    // The lock is taken before the picture is read; if Image throws, unwinding releases it.
    std::lock_guard lock(WmRenderer::Mutex(item.Cache));
    const QImage &image = WmRenderer::Image(item.Cache, item.ImageFile);
    // The decoded picture's own size sets an anchored place; ImageWidth and ImageHeight play no
    // part.
    const QPoint at = ItemPlace(item, frame.size(), image.size(), QPoint(item.ImageLeft, item.ImageTop));
    BlendOverlay(frame, image, at.x(), at.y(), item.ImageOpacity);
}

void DrawWaterMarks(QImage &frame, const TWaterMarks &list, int64_t frameTimeUs)
{
    for (const auto &item : list) {
        // Null entries are skipped; items later in the list are drawn over earlier ones.
        if (!item || !InWmWindow(item->StartSec, item->EndSec, frameTimeUs))
            continue;
        // An EWatermarkError from an image item leaves the items before it drawn and the rest of
        // this frame's items undrawn.
        if (item->Kind == TWmKind::Text && !item->Text.isEmpty())
            DrawTextItem(frame, *item);
        else if (item->Kind == TWmKind::Image && !item->ImageFile.isEmpty())
            DrawImageItem(frame, *item);
    }
}
