#pragma once

#include <QString>
#include <vector>

// The file list's column widths without the list: how they are stored in the settings
// file and how they fill the list's width.

// The widths stored as "w0,w1,…": as many numbers as columns, each from
// kMinColumnWidth to kMaxColumnWidth. Anything else reads as nothing stored (empty).
std::vector<int> ParseColumnWidths(const QString &text, int columns);
QString ColumnWidthsText(const std::vector<int> &widths);

inline constexpr int kMinColumnWidth = 16;   // a sliver the user can still catch
inline constexpr int kMaxColumnWidth = 4000; // wider than any screen: a damaged value

// The widths to show in a list whose visible width is available. Column 0 (the source
// path) takes what the other columns leave, never less than minFirst. With widths
// stored, the other columns keep theirs; without, the columns take their defaults and
// the room beyond them goes to column 0 and the column named wide, in the proportion
// of their defaults.
std::vector<int> FitColumnWidths(int available, const std::vector<int> &defaults, const std::vector<int> &stored,
                                 int wide, int minFirst);
