/*
 * Turns the results of a conversion batch into row states and text for the user. Before a batch,
 * PreBatchProblems checks the watermark pictures of the checked rows and PreBatchQuestion phrases
 * the confirmation. When a task ends, OutcomeOfEnd combines the engine's end information, the
 * length stated when the file was added and any warning from before the batch into a TRowOutcome.
 * Afterwards, FailedFiles, BatchSummaryHeading and BatchSummaryText build the summary.
 * OutcomeColumnText and OutcomeLine are the short and the long rendering of one outcome.
 */
#include "jobs/BatchOutcome.h"

#include "editing/WaterMark.h"
#include "jobs/ConversionRun.h"
#include "jobs/FileList.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

QString OutcomeColumnText(const TRowOutcome &outcome)
{
    // None gives an empty string.
    switch (outcome.State) {
    case TRowState::Done:
        // The one note a finished task carries today is a copy's earlier start.
        return outcome.Reason.isEmpty() ? QStringLiteral("100%")
                                        : QCoreApplication::translate("BatchOutcome", "100% (key frame)");
    case TRowState::Warning:
        return QCoreApplication::translate("BatchOutcome", "Warning");
    case TRowState::Error:
        return QCoreApplication::translate("BatchOutcome", "Error");
    case TRowState::Cancelled:
        return QCoreApplication::translate("BatchOutcome", "Cancelled");
    case TRowState::None:
        break;
    }
    return QString();
}

QString OutcomeLine(const TRowOutcome &outcome)
{
    // Done reads "Converted" here rather than "100%", and any reason follows after a colon, e.g.
    // "Warning: converted 4.0 s of 5.0 s: the source may be damaged".
    const QString state = outcome.State == TRowState::Done ? QCoreApplication::translate("BatchOutcome", "Converted")
                                                           : OutcomeColumnText(outcome);
    return outcome.Reason.isEmpty() ? state : state + QStringLiteral(": ") + outcome.Reason;
}

QString ShortOutputReason(int64_t convertedUs, int64_t expectedUs)
{
    // A negative converted length or a non-positive expected one means too little is known, so
    // there is no warning.
    if (convertedUs < 0 || expectedUs <= 0)
        return QString();
    const int64_t missing = expectedUs - convertedUs;
    // A shortfall counts only when it is over half a second and also over a twentieth of the
    // expected length. Expected 60 s and converted 58 s: 2 s missing, but 2*20 = 40 ≤ 60, so no
    // warning. Expected 5 s and converted 4 s: 1 s missing and 20 > 5, so it reads "converted 4.0
    // s of 5.0 s".
    if (missing <= 500'000 || missing * 20 <= expectedUs)
        return QString();
    return QCoreApplication::translate("BatchOutcome", "converted %1 s of %2 s: the source may be damaged")
        .arg(double(convertedUs) / 1e6, 0, 'f', 1)
        .arg(double(expectedUs) / 1e6, 0, 'f', 1);
}

int64_t StatedOutputLength(const TlvFilesRecord &item)
{
    // A return of -1 marks an unknown length, so the maximum taken in OutcomeOfEnd falls to the
    // current total.
    if (item.DurationSec <= 0)
        return -1;
    const int64_t whole = int64_t(item.DurationSec) * 1'000'000;
    // This is the length in microseconds after trimming. A 120 s file with a 30 s TrimStart gives
    // 90 s, a 20 s TrimLength on top gives 20 s, and a TrimStart past the end gives 0. The result
    // is capped at kDurationCap.
    const int64_t left = std::max<int64_t>(whole - std::max<int64_t>(item.TrimStart, 0), 0);
    const int64_t wanted = item.TrimLength > 0 ? std::min(item.TrimLength, left) : left;
    return std::min(wanted, kDurationCap);
}

TRowOutcome StoppedOutcome(bool cancelled)
{
    if (cancelled)
        return {TRowState::Cancelled, QString()};
    // A task that was neither finished nor cancelled, and threw no exception, is an error with a
    // fixed reason.
    return {TRowState::Error, QCoreApplication::translate("BatchOutcome", "stopped before it was done")};
}

TRowOutcome OutcomeOfEnd(const TTerminateInfo &info, bool cancelled, int64_t statedLength, const QString &preWarning)
{
    // An unfinished task never becomes Done or Warning, and an exception's message wins over the
    // cancel flag.
    if (!info.Finished) {
        if (info.Exception)
            return {TRowState::Error, info.ExceptionMsg};
        return StoppedOutcome(cancelled);
    }
    QStringList warnings;
    if (!preWarning.isEmpty())
        warnings << preWarning;
    // The hook's failure is news only when nothing was known before the batch.
    if (preWarning.isEmpty() && !info.HookError.isEmpty())
        warnings << QCoreApplication::translate("BatchOutcome", "watermarks or effects were left out: ") +
                        info.HookError;
    // The longer of what the file said when it was added and what it says now: a file
    // cut off since then states less today.
    const QString shortOutput = ShortOutputReason(info.OutputDuration, std::max(statedLength, info.TotalDuration));
    if (!shortOutput.isEmpty())
        warnings << shortOutput;
    // A finished task may have done something other than asked (a copy that starts at
    // an earlier key frame): the row keeps that as its reason.
    if (warnings.isEmpty())
        return {TRowState::Done, info.Note};
    // Identical warnings collapse before they are joined with "; ".
    warnings.removeDuplicates();
    return {TRowState::Warning, warnings.join(QStringLiteral("; "))};
}

QString SourceProblem(const QString &path)
{
    // The checks run in order: existence, then folder, then readability. The first failure is the
    // reason, and the result is empty when none fails.
    const QFileInfo info(path);
    if (!info.exists())
        return QCoreApplication::translate("BatchOutcome", "the file is gone");
    if (info.isDir())
        return QCoreApplication::translate("BatchOutcome", "it is a folder");
    if (!info.isReadable())
        return QCoreApplication::translate("BatchOutcome", "the file cannot be read (no permission)");
    return QString();
}

std::vector<TRowProblem> PreBatchProblems(const TFileList &list)
{
    std::vector<TRowProblem> problems;
    // Many rows share one logo: each picture is read once (its reason, empty when fine).
    QHash<QString, QString> imageProblems;
    // Only checked rows that have a record are examined, and problems are reported by row index.
    for (int row = 0; row < list.count(); ++row) {
        const TFileRow &r = list.row(row);
        if (!r.Checked || !r.Record)
            continue;
        QStringList reasons;
        for (const auto &wm : r.Record->WaterMarks) {
            if (!wm || wm->ImageFile.isEmpty())
                continue;
            auto known = imageProblems.constFind(wm->ImageFile);
            if (known == imageProblems.constEnd()) {
                QString why;
                // A picture that loads is cached with an empty reason; one that does not is cached
                // with whatever reason ReadWmImage left in why.
                if (!ReadWmImage(wm->ImageFile, &why).isNull())
                    why.clear();
                known = imageProblems.insert(wm->ImageFile, why);
            }
            if (!known->isEmpty())
                reasons << QCoreApplication::translate("BatchOutcome", "the watermark picture %1: %2")
                               .arg(wm->ImageFile, *known);
        }
        // The same failing picture used twice on one row is reported once.
        reasons.removeDuplicates();
        if (!reasons.isEmpty())
            problems.push_back({row, reasons.join(QStringLiteral("; "))});
    }
    return problems;
}

QString PreBatchQuestion(const QStringList &lines)
{
    const QString list = lines.join(QLatin1Char('\n'));
    // A single line gets its own singular sentence; otherwise the plural form takes the number of
    // lines as %n.
    if (lines.size() == 1)
        return QCoreApplication::translate("BatchOutcome",
                                           "This file will not come out as set:\n\n%1\n\nConvert anyway?")
            .arg(list);
    return QCoreApplication::translate("BatchOutcome",
                                       "These %n files will not come out as set:\n\n%1\n\nConvert anyway?", nullptr,
                                       int(lines.size()))
        .arg(list);
}

QString BatchSummaryText(const std::vector<TFailedFile> &files)
{
    QStringList lines;
    for (const TFailedFile &f : files)
        lines << f.Path + QStringLiteral("\n    ") + OutcomeLine(f.Outcome);
    return lines.join(QLatin1Char('\n'));
}

QString BatchSummaryHeading(int failed, int warned, int total)
{
    QStringList parts;
    // With a total of 1 the singular sentence is used; otherwise %n is the total. With failed 2,
    // warned 1 and total 5 the heading reads "2 of 5 files could not be converted; 1 was converted
    // with a warning." With neither count above zero it is just ".".
    if (failed > 0)
        parts << (total == 1 ? QCoreApplication::translate("BatchOutcome", "%1 of %2 file could not be converted")
                                   .arg(failed)
                                   .arg(total)
                             : QCoreApplication::translate("BatchOutcome", "%1 of %n files could not be converted",
                                                           nullptr, total)
                                   .arg(failed));
    if (warned > 0)
        parts << (warned == 1
                      ? QCoreApplication::translate("BatchOutcome", "%1 was converted with a warning").arg(warned)
                      : QCoreApplication::translate("BatchOutcome", "%n were converted with a warning", nullptr,
                                                    warned));
    return parts.join(QStringLiteral("; ")) + QLatin1Char('.');
}

std::vector<TFailedFile> FailedFiles(const TFileList &list, const std::vector<int> &rows)
{
    std::vector<TFailedFile> files;
    // The rows keep the order given, and only Error and Warning rows are listed, each under its
    // row's caption.
    for (const int row : rows) {
        const TFileRow &r = list.row(row);
        if (r.Outcome.State == TRowState::Error || r.Outcome.State == TRowState::Warning)
            files.push_back({r.Caption, r.Outcome});
    }
    return files;
}
