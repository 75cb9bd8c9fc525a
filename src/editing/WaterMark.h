#pragma once

#include "platform/Colors.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

// The font of a text watermark: face, size in points, style set and colour.
struct TWmFont
{
    QString Name;  // empty: the application's default face
    int Size = 26; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    TColor Color = platform::clBlue;
    // Chosen as this share of the picture's height (Size then holds the points that make
    // it on the item's picture); 0 when chosen in points.
    int HeightPercent = 0;

    bool operator==(const TWmFont &) const = default;
};

// What drawing keeps between frames of one item: the text's coverage mask and the
// decoded image. Every composited frame comes out as if both were made anew: the mask
// only depends on the text, font and box, and the image is re-read whenever its file
// changes, disappears or cannot be read. A copy of an item starts with an empty cache.
//
// Locks: mutex guards every field. An item may be drawn on whichever thread holds it (a
// conversion's frame hook, the editor's preview); each drawing holds mutex while it reads
// or refreshes the cache and blends, and takes no other lock meanwhile, so it may be
// taken under any lock of the callers (the watermark editor's row lock, for one).
class TWmRenderCache
{
public:
    TWmRenderCache() = default;
    TWmRenderCache(const TWmRenderCache &) {}
    TWmRenderCache &operator=(const TWmRenderCache &) { return *this; }

private:
    friend class WmRenderer;
    std::mutex mutex;
    // Text mask
    QString text;
    TWmFont font;
    double dpi = 0;
    int width = -1, height = -1;
    std::vector<uint8_t> coverage; // width × height, 0..255
    // Image
    QString imageFile;
    int64_t imageStamp = -1; // modification time in ms
    int64_t imageSize = -1;
    QImage image;
};

// What an item draws; the numbers are those stored in saved lists.
enum class TWmKind : int32_t { Text = 0, Image = 1 };

// Where an item is held: nowhere (at its own place), or at one of nine places of the
// picture, row by row from the top left, a margin in pixels from the edges it is held to.
enum class TWmAnchor : int32_t {
    None = 0,
    TopLeft,
    Top,
    TopRight,
    Left,
    Centre,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

// The top left of a layer of a size held at an anchor of a picture: margin from the edge
// on a side, centred (integer halves) in the middle. Nothing for TWmAnchor::None.
QPoint AnchoredPlace(TWmAnchor anchor, int margin, const QSize &picture, const QSize &layer);

// One watermark item: a text or an image at a fixed place of the source picture, with
// an opacity and a time window in whole seconds (both ends included).
class TWmRec
{
public:
    QString Text;
    TWmFont Font;
    int32_t TextLeft = 0, TextTop = 0;
    int32_t TextWidth = 0, TextHeight = 0;
    int32_t TextOpacity = 255;
    TColor BackColor = platform::clWhite;
    bool OpaqueBack = false;
    QString ImageFile;
    int32_t ImageLeft = 0, ImageTop = 0;
    int32_t ImageWidth = 0, ImageHeight = 0; // kept, never used for drawing
    int32_t ImageOpacity = 255;
    TWmKind Kind = TWmKind::Text;
    int32_t StartSec = 0, EndSec = 0;
    // Held at an anchor, the item is placed on each frame by the frame's own size (its
    // Left and Top are then where it stood in the editor's picture).
    TWmAnchor Anchor = TWmAnchor::None;
    int32_t AnchorMargin = 0;

    mutable TWmRenderCache Cache;
};

// A conversion item's watermarks in drawing order (element 0 lowest).
using TWaterMarks = std::vector<std::unique_ptr<TWmRec>>;

// An image watermark whose file is missing or no readable picture.
class EWatermarkError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The watermark editor's default face: the first of a few common sans families the
// machine has (DejaVu Sans on Debian), else the first family of the font list.
QString FirstFontFace();
// The font list as a user reads it: family names only (a foundry in brackets, as in
// "C059 [UKWN]", dropped), each once, in alphabetical order.
QStringList WmFontFamilies(const QStringList &families);

// The font as Qt draws it: its point size turned into pixels at the display's logical
// resolution, the same in the editor and during conversion.
QFont WmQFont(const TWmFont &font);
// The point size whose text is percent of a picture's height tall (at least 1), and the
// share of the height a point size makes (rounded; at least 1).
int PointsForHeightPercent(int percent, int pictureHeight);
int HeightPercentForPoints(int points, int pictureHeight);
// The natural size of a text set in a font (what the editor stores as TextWidth/Height).
QSize MeasureWmText(const QString &text, const TWmFont &font);

// The text box as the watermark editor's layer shows it, laid out by the same code that
// draws it into frames: MeasureWmText's size, premultiplied ARGB, the glyphs in the font
// colour by their coverage, over the background colour (opaque) or over nothing.
QImage WmTextLayerImage(const QString &text, const TWmFont &font, bool opaqueBack, TColor backColor);

// An image watermark's picture as a 24-bit bitmap; a null image when the file is gone,
// cannot be read or holds no picture, with the reason in a few words.
QImage ReadWmImage(const QString &path, QString *reason = nullptr);

// Whether an item with the window startSec..endSec (whole seconds, both ends included)
// shows on a frame at timeUs: the frame's second is the time div 1 000 000.
bool InWmWindow(int32_t startSec, int32_t endSec, int64_t timeUs);

// Draws every item whose window holds the frame's second (time div 1 000 000), in list
// order; items with an empty text or file name are skipped. Throws EWatermarkError when
// an image cannot be read, which ends the drawing of that frame.
void DrawWaterMarks(QImage &frame, const TWaterMarks &list, int64_t frameTimeUs);
void DrawTextItem(QImage &frame, const TWmRec &item);
void DrawImageItem(QImage &frame, const TWmRec &item);
