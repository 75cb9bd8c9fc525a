/*
 * Builds a row's output path and the reduced copy of an item that job planning works on.
 * BuildOutputName first tries "_(new)", then numbered names, until it finds one that neither
 * exists on disk nor sits in the caller's taken set. It then claims that name in the set, so later
 * calls in the same batch pass over it.
 */
#include "jobs/ConversionItem.h"

#include "core/GlobalUnit.h"
#include "platform/Paths.h"

#include <QFileInfo>

QString BuildOutputName(const QString &source, const QString &suffix, QSet<QString> *taken)
{
    const QString dir = platform::WithTrailingSeparator(GlobalObject->EnsureOutputDir());
    QString name = QFileInfo(source).fileName();
    // Only the last extension is removed: "clip.part.avi" becomes "clip.part", and a name with no
    // dot is kept whole.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    const QString base = dir + name;
    auto free = [taken](const QString &candidate) {
        return !QFileInfo::exists(candidate) && !(taken && taken->contains(candidate));
    };
    QString result = base + QStringLiteral("_(new)") + suffix;
    // Example: with name_(new).mp4 on disk and name_(new_1).mp4 already in taken, both checks fail
    // and the loop stops at name_(new_2).mp4.
    for (int n = 1; !free(result); ++n)
        result = base + QStringLiteral("_(new_%1)").arg(n) + suffix;
    if (taken)
        taken->insert(result);
    return result;
}

TlvFilesRecord PlanningCopy(const TlvFilesRecord &item)
{
    TlvFilesRecord plan;
    plan.SourceFile = item.SourceFile;
    plan.DestFile = item.DestFile;
    plan.DurationSec = item.DurationSec;
    plan.TrimStart = item.TrimStart;
    plan.TrimLength = item.TrimLength;
    plan.ZoomMode = item.ZoomMode;
    plan.CropTop = item.CropTop;
    plan.CropLeft = item.CropLeft;
    plan.CropBottom = item.CropBottom;
    plan.CropRight = item.CropRight;
    return plan;
}
