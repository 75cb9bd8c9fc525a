/*
 * Writes microsecond times as text and reads typed text back into microseconds.
 */
#include "editing/TimeText.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

QString TimeText(int64_t us)
{
    // Adding 500 rounds to the nearest millisecond, halves up: 1 999 500 µs gives 2000 ms, written
    // 0:00:02.000.
    const int64_t ms = (std::max<int64_t>(us, 0) + 500) / 1000;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000)
        .arg((ms / 60000) % 60, 2, 10, QLatin1Char('0'))
        .arg((ms / 1000) % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

std::optional<int64_t> ParseTimeText(const QString &text)
{
    // Whole parts separated by colons, then an optional fraction of up to six digits.
    static const QRegularExpression form(QStringLiteral("^(\\d+)(?::(\\d{1,2}))?(?::(\\d{1,2}))?(?:[.,](\\d{0,6}))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    QStringList parts{m.captured(1)};
    for (int i : {2, 3})
        if (m.hasCaptured(i) && !m.captured(i).isEmpty())
            parts << m.captured(i);
    int64_t seconds = 0;
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const qlonglong part = parts[i].toLongLong(&ok);
        if (!ok || part > 1000000000LL)
            return std::nullopt;
        if (i > 0 && part >= 60)
            return std::nullopt;
        // The last whole part is seconds, and each part before it counts 60 of the next: "1:15"
        // gives 75 and "1:02:03" gives 3723.
        seconds = seconds * 60 + part;
    }
    // Padding on the right turns the fraction into microseconds: ".5" becomes 500000, and no
    // fraction becomes 000000.
    const QString fraction = m.captured(4).leftJustified(6, QLatin1Char('0'));
    return seconds * 1000000 + fraction.toLongLong();
}
