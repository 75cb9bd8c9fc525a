/*
 * Turns one engine progress report into the progress window's texts: percent, seconds done and in
 * total, output size, the task's place in the batch and a shortened caption.
 */
#include "windowlogic/ProgressText.h"

#include <QCoreApplication>

#include <algorithm>

int ProgressPercent(int64_t current, int64_t total)
{
    if (total <= 0)
        return 0;
    // 30 s of a 120 s total gives 25; a current beyond the total still reads 100.
    return int(std::clamp<int64_t>(current * 100 / total, 0, 100));
}

QString ShortTaskCaption(const QString &caption)
{
    if (caption.size() <= 50)
        return caption;
    const qsizetype dot = caption.lastIndexOf(QLatin1Char('.'));
    // Unlike the file information's shortening, any last dot counts here, even one in a folder's
    // name.
    return caption.left(44) + QStringLiteral("..") + (dot >= 0 ? caption.mid(dot) : QString());
}

TProgressTexts ProgressTextsFor(const TProgressInfo &info, int taskCount, const QString &caption)
{
    TProgressTexts texts;
    texts.Percent = ProgressPercent(info.CurrentDuration, info.TotalDuration);
    texts.Time =
        QString::number(info.CurrentDuration / 1000000) + QCoreApplication::translate("ProgressText", " Second");
    texts.Length = info.TotalDuration > 0 ? QString::number(info.TotalDuration / 1000000) +
                                                QCoreApplication::translate("ProgressText", " Second")
                                          : QCoreApplication::translate("ProgressText", "unknown");
    texts.Size = QString::number(info.CurrentSize / 1000) + QCoreApplication::translate("ProgressText", " kb");
    // TaskIndex counts from 0, so the first task of five reads [1/5].
    texts.Progress = QStringLiteral("[%1/%2]").arg(info.TaskIndex + 1).arg(taskCount);
    texts.Output = ShortTaskCaption(caption);
    return texts;
}
