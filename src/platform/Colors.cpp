/*
 * Turns stored colour values into QColor and supplies the named colour list of the colour boxes.
 * ResolveColor separates system colours (top byte exactly 0xFF) from RGB values stored as
 * $00BBGGRR. For a system colour, the lowest byte indexes a table of palette group and role pairs,
 * and the colour is read from the application palette on every call, so a palette change shows at
 * once. ColorBoxColors builds its list on first use and ColorBoxIndex searches it in order.
 * LogicalDpi reports the primary screen's vertical logical resolution, or 96 when there is no GUI
 * application or screen.
 */
#include "platform/Colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

namespace platform {

namespace {

// A palette slot: the colour group (active, inactive or disabled) and the role within it; an
// entry's position in kSystemColors is the system colour index it answers.
struct SystemColor
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The Windows system colour indices (COLOR_SCROLLBAR = 0 … COLOR_MENUBAR = 30) mapped
// onto the nearest palette roles.
const SystemColor kSystemColors[] = {
    {QPalette::Active, QPalette::Button},          // 0 scroll bar
    {QPalette::Active, QPalette::Window},          // 1 desktop
    {QPalette::Active, QPalette::Highlight},       // 2 active caption
    {QPalette::Inactive, QPalette::Window},        // 3 inactive caption
    {QPalette::Active, QPalette::Window},          // 4 menu
    {QPalette::Active, QPalette::Base},            // 5 window
    {QPalette::Active, QPalette::Shadow},          // 6 window frame
    {QPalette::Active, QPalette::WindowText},      // 7 menu text
    {QPalette::Active, QPalette::Text},            // 8 window text
    {QPalette::Active, QPalette::HighlightedText}, // 9 caption text
    {QPalette::Active, QPalette::Window},          // 10 active border
    {QPalette::Inactive, QPalette::Window},        // 11 inactive border
    {QPalette::Active, QPalette::Dark},            // 12 application workspace
    {QPalette::Active, QPalette::Highlight},       // 13 highlight
    {QPalette::Active, QPalette::HighlightedText}, // 14 highlight text
    {QPalette::Active, QPalette::Button},          // 15 button face
    {QPalette::Active, QPalette::Mid},             // 16 button shadow
    {QPalette::Disabled, QPalette::Text},          // 17 grey text
    {QPalette::Active, QPalette::ButtonText},      // 18 button text
    {QPalette::Inactive, QPalette::WindowText},    // 19 inactive caption text
    {QPalette::Active, QPalette::Light},           // 20 button highlight
    {QPalette::Active, QPalette::Shadow},          // 21 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},        // 22 3-D light
    {QPalette::Active, QPalette::ToolTipText},     // 23 info text
    {QPalette::Active, QPalette::ToolTipBase},     // 24 info background
    {QPalette::Active, QPalette::Window},          // 25 (unused)
    {QPalette::Active, QPalette::Link},            // 26 hot light
    {QPalette::Active, QPalette::Highlight},       // 27 gradient active caption
    {QPalette::Inactive, QPalette::Window},        // 28 gradient inactive caption
    {QPalette::Active, QPalette::Highlight},       // 29 menu highlight
    {QPalette::Active, QPalette::Window},          // 30 menu bar
};

} // namespace

QColor ResolveColor(TColor color)
{
    // Only a top byte of exactly 0xFF selects the table; any other top byte falls to the RGB
    // branch, which ignores it. Example: 0xFF00000D gives index 13, the active Highlight colour.
    if ((color & 0xFF000000) == SystemColorFlag) {
        // Only the lowest byte counts, so bytes 1 and 2 of a system value are ignored; indexes 31
        // to 255 lie past the 31 entries and give black.
        const unsigned index = color & 0xFF;
        if (index >= std::size(kSystemColors))
            return QColor(Qt::black);
        const SystemColor &s = kSystemColors[index];
        // Read afresh on each call rather than cached, so a colour always follows the palette
        // currently set on the application.
        const QPalette palette = QGuiApplication::palette();
        return palette.color(s.group, s.role);
    }
    // Red sits in the lowest byte: 0x0000FF gives (255, 0, 0) and 0x800000 gives (0, 0, 128).
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

const std::vector<TNamedColor> &ColorBoxColors()
{
    // The lambda runs once, on the first call; the list lives for the rest of the program, so
    // callers may keep the returned reference, and its fixed order keeps every index from
    // ColorBoxIndex stable.
    static const std::vector<TNamedColor> colors = [] {
        struct Entry
        {
            const char *name;
            TColor value;
        };
        // The standard colours are RGB values ($00BBGGRR); the system colours carry the
        // Windows colour index in their lowest byte.
        const Entry entries[] = {
            {"clBlack", 0x000000},
            {"clMaroon", 0x000080},
            {"clGreen", 0x008000},
            {"clOlive", 0x008080},
            {"clNavy", 0x800000},
            {"clPurple", 0x800080},
            {"clTeal", 0x808000},
            {"clGray", 0x808080},
            {"clSilver", 0xC0C0C0},
            {"clRed", 0x0000FF},
            {"clLime", 0x00FF00},
            {"clYellow", 0x00FFFF},
            {"clBlue", 0xFF0000},
            {"clFuchsia", 0xFF00FF},
            {"clAqua", 0xFFFF00},
            {"clWhite", 0xFFFFFF},
            {"clMoneyGreen", 0xC0DCC0},
            {"clSkyBlue", 0xF0CAA6},
            {"clCream", 0xF0FBFF},
            {"clMedGray", 0xA4A0A0},
            {"clActiveBorder", SystemColorFlag | 10},
            {"clActiveCaption", SystemColorFlag | 2},
            {"clAppWorkSpace", SystemColorFlag | 12},
            {"clBackground", SystemColorFlag | 1},
            {"clBtnFace", SystemColorFlag | 15},
            {"clBtnHighlight", SystemColorFlag | 20},
            {"clBtnShadow", SystemColorFlag | 16},
            {"clBtnText", SystemColorFlag | 18},
            {"clCaptionText", SystemColorFlag | 9},
            {"clGradientActiveCaption", SystemColorFlag | 27},
            {"clGradientInactiveCaption", SystemColorFlag | 28},
            {"clGrayText", SystemColorFlag | 17},
            {"clHighlight", SystemColorFlag | 13},
            {"clHighlightText", SystemColorFlag | 14},
            {"clHotLight", SystemColorFlag | 26},
            {"clInactiveBorder", SystemColorFlag | 11},
            {"clInactiveCaption", SystemColorFlag | 3},
            {"clInactiveCaptionText", SystemColorFlag | 19},
            {"clInfoBk", SystemColorFlag | 24},
            {"clInfoText", SystemColorFlag | 23},
            {"clMenu", SystemColorFlag | 4},
            {"clMenuBar", SystemColorFlag | 30},
            {"clMenuHighlight", SystemColorFlag | 29},
            {"clMenuText", SystemColorFlag | 7},
            {"clScrollBar", SystemColorFlag | 0},
            {"cl3DDkShadow", SystemColorFlag | 21},
            {"cl3DLight", SystemColorFlag | 22},
            {"clWindow", SystemColorFlag | 5},
            {"clWindowFrame", SystemColorFlag | 6},
            {"clWindowText", SystemColorFlag | 8},
        };
        // Names are plain ASCII, so Latin-1 conversion reproduces them exactly.
        std::vector<TNamedColor> list;
        for (const Entry &e : entries)
            list.push_back({QString::fromLatin1(e.name), e.value});
        return list;
    }();
    return colors;
}

// Linear search over the 50 entries, returning the first exact match of the whole 32-bit value. No
// value appears twice in the list, so each listed value has exactly one index: clBlue (0xFF0000)
// gives 12 and clScrollBar (0xFF000000) gives 44.
int ColorBoxIndex(TColor value)
{
    const std::vector<TNamedColor> &colors = ColorBoxColors();
    for (size_t i = 0; i < colors.size(); ++i)
        if (colors[i].Value == value)
            return int(i);
    return -1;
}

double LogicalDpi()
{
    // Screens can only be queried under a QGuiApplication (or subclass); under a plain
    // QCoreApplication, with no application at all, or with no primary screen, the fixed 96 is
    // returned.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return screen->logicalDotsPerInchY();
    return 96.0;
}

} // namespace platform
