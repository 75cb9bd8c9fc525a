/*
 * Converts the file list's column widths to and from the settings text and fits them to the list's
 * width. An empty result from ParseColumnWidths has a size other than the defaults', which
 * FitColumnWidths takes as nothing stored.
 */
#include "windowlogic/ListColumns.h"

#include <QStringList>
#include <algorithm>

std::vector<int> ParseColumnWidths(const QString &text, int columns)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != columns)
        return {};
    std::vector<int> widths;
    for (const QString &part : parts) {
        bool ok = false;
        const int width = part.trimmed().toInt(&ok);
        // One bad part rejects the whole text, so a damaged value never mixes with good ones.
        if (!ok || width < kMinColumnWidth || width > kMaxColumnWidth)
            return {};
        widths.push_back(width);
    }
    return widths;
}

QString ColumnWidthsText(const std::vector<int> &widths)
{
    QStringList parts;
    for (int width : widths)
        parts.append(QString::number(width));
    return parts.join(QLatin1Char(','));
}

std::vector<int> FitColumnWidths(int available, const std::vector<int> &defaults, const std::vector<int> &stored,
                                 int wide, int minFirst)
{
    std::vector<int> widths = stored.size() == defaults.size() ? stored : defaults;
    if (widths.empty())
        return widths;
    int others = 0;
    for (size_t c = 1; c < widths.size(); ++c)
        others += widths[c];
    const bool share = stored.size() != defaults.size() && wide > 0 && size_t(wide) < widths.size();
    if (share) {
        // The room beyond the defaults is shared; none is taken away below them.
        const int room = available - others - defaults[0];
        if (room > 0) {
            // Take defaults {300, 100, 60}, wide 1 and 700 available. The room is 700 − 160 − 300
            // = 240, of which 240 × 100 / 400 = 60 goes to column 1, and the remaining 480 goes to
            // column 0.
            const int toWide = int(int64_t(room) * defaults[size_t(wide)] / (defaults[0] + defaults[size_t(wide)]));
            widths[size_t(wide)] += toWide;
            others += toWide;
        }
    }
    widths[0] = std::max(minFirst, available - others);
    return widths;
}
