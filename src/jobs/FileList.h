#pragma once

#include "jobs/BatchOutcome.h"
#include "jobs/ConversionItem.h"

#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class TFFmpegVCL;

// The batch without a window: one row per source file, with its check mark, the texts
// of its columns and its conversion item. The main window's list shows this model.
struct TFileRow
{
    QString Caption; // the source path
    bool Checked = true;
    // "Length", "Trimmed Length", "Destination File", "Progress"; the two lengths are
    // seconds as numbers, as the saved list keeps them (the list shows LengthColumnText
    // and TrimmedLengthColumnText).
    QStringList SubItems;
    int64_t Duration = -1; // µs, as read when the row was added (0 when unknown); -1: not kept
    QString ProgressHint;  // why the last conversion of the row failed; empty otherwise
    TRowOutcome Outcome;   // how the row's last conversion ended
    std::unique_ptr<TlvFilesRecord> Record;
};

class TFileList
{
public:
    int count() const { return int(m_rows.size()); }
    TFileRow &row(int index) { return m_rows.at(size_t(index)); }
    const TFileRow &row(int index) const { return m_rows.at(size_t(index)); }
    bool contains(const QString &caption) const;
    int checkedCount() const;
    void append(TFileRow row) { m_rows.push_back(std::move(row)); }
    void remove(int index) { m_rows.erase(m_rows.begin() + index); }
    void clear() { m_rows.clear(); }

private:
    std::vector<TFileRow> m_rows;
};

// What the list shows in its "Length" and "Trimmed Length" columns: the source's
// duration and the length a conversion of the row keeps (its trim), in the one time
// format of the players and editors (TimeText). A row whose duration is unknown (a list
// saved before durations were kept) shows its sub-items as they are.
QString LengthColumnText(const TFileRow &row);
QString TrimmedLengthColumnText(const TFileRow &row);

// The format settings a new row takes: the chosen format's file extension and zoom mode.
struct TAddSettings
{
    QString Extension; // "FileExt" of the chosen format, default "mp4"
    QString Zoom;      // "parazoom" of the chosen format, default "lbox"
};
TAddSettings ReadAddSettings();

// The paths of a selection that may become rows, in the selection's order: files that
// exist and can be read, not listed yet (exact, case-sensitive) and not named twice.
QStringList CandidatePaths(const TFileList &list, const QStringList &paths);

// The paths of a selection that are not added because they are gone or cannot be read,
// each as "path: reason" (folders are not among them).
QStringList UnreadablePaths(const QStringList &paths);
// Why a file that exists was not added: it did not open as media.
QString NotMediaReason();
// The one notice after adding that names the files left out ("path: reason" lines).
QString NotAddedText(const QStringList &lines);

// A checked row with a new item for a source of the given duration (µs); its
// destination is built now with the add-time suffix "_ipod." + extension.
TFileRow MakeFileRow(const QString &path, int64_t duration, const TAddSettings &settings);

// The media file name extensions that Add offers (lower case, without the point).
const QStringList &MediaExtensions();
// The file dialog filter of Add: descriptions and patterns joined with "|".
QString AddFilesFilter();
// What a drop onto the list adds: files as they are, and the media files directly
// inside each folder (by extension, sorted by name).
QStringList ExpandDroppedPaths(const QStringList &paths);

// What "Add" does with the paths the user chose: directories, unreadable paths, paths
// already listed (exact, case-sensitive) and files the engine cannot open are skipped;
// each other file gets a checked row with a new item whose duration was read by opening
// the file as the engine opens a task's, threads files at once. The rows keep the order
// of the paths. Returns the number of rows added.
int AddFilesToList(TFileList &list, const QStringList &paths, TFFmpegVCL &engine, int threads = 1);
