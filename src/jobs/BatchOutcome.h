#pragma once

#include "engine/EngineTypes.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct TlvFilesRecord;
class TFileList;

// How a row's last conversion ended, with the reason a user needs to act on it. Kept
// per row (a task's end finds its row through the task table), never as "the current
// task", so that tasks running side by side each mark their own row.
enum class TRowState { None, Done, Warning, Error, Cancelled };

struct TRowOutcome
{
    TRowState State = TRowState::None;
    QString Reason; // empty for None, and for Done unless the task left a note
};

// What the row's "Progress" column shows for an outcome: "100%", "Warning", "Error",
// "Cancelled"; empty for None.
QString OutcomeColumnText(const TRowOutcome &outcome);
// The row's state in one line, readable without hovering: "Error: the file is gone".
QString OutcomeLine(const TRowOutcome &outcome);

// "converted 1.2 s of 5.0 s: the source may be damaged" when the output is clearly
// shorter than expected (by more than 5 % and more than half a second); empty otherwise
// or when either length is unknown (negative).
QString ShortOutputReason(int64_t convertedUs, int64_t expectedUs);

// The output length a row should give, from what was known when it was added: its
// trim, else its whole length less the trim's start (µs); -1 when unknown.
int64_t StatedOutputLength(const TlvFilesRecord &item);

// A task that never finished: Cancelled when the user stopped the batch, else Error.
TRowOutcome StoppedOutcome(bool cancelled);

// The outcome of a task's end. cancelled: the user stopped the batch. preWarning: a
// problem found before the batch that the user chose to go past.
TRowOutcome OutcomeOfEnd(const TTerminateInfo &info, bool cancelled, int64_t statedLength,
                         const QString &preWarning = QString());

// Why a checked row cannot be converted now, in a few words ("the file is gone"); empty
// when its source can be opened. openError: what opening it as media said.
QString SourceProblem(const QString &path);

// Problems found before a batch starts that do not stop a row from converting but
// change its output: image watermarks whose picture is gone or unreadable. One entry
// per checked row that has any.
struct TRowProblem
{
    int Row = -1;
    QString Reason;
};
std::vector<TRowProblem> PreBatchProblems(const TFileList &list);

// The question before a batch whose rows have such problems ("path: reason" lines).
QString PreBatchQuestion(const QStringList &lines);

// One text for a batch's failed and warned rows: one line per file, its path and why.
struct TFailedFile
{
    QString Path;
    TRowOutcome Outcome;
};
QString BatchSummaryText(const std::vector<TFailedFile> &files);
// The heading of that summary: "2 of 5 files could not be converted; 1 was converted
// with a warning."
QString BatchSummaryHeading(int failed, int warned, int total);
// The rows (of those given) whose outcome is an error or a warning, in that order.
std::vector<TFailedFile> FailedFiles(const TFileList &list, const std::vector<int> &rows);
