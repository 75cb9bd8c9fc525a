#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The one way times are written in the editors, the players' labels and the list's
// trimmed lengths: "H:MM:SS.mmm", the hours without leading zeros, rounded to the nearest
// millisecond (halves up). Negative times read as zero.
QString TimeText(int64_t us);

// A time a user typed: "h:mm:ss.mmm", "m:ss.mmm" or plain seconds ("75", "75.5"), the
// fraction optional and with a point or a comma, spaces around ignored. Minutes and
// seconds after a colon are below 60. Nothing for anything else (empty, negative, letters,
// more than three parts).
std::optional<int64_t> ParseTimeText(const QString &text);
