#pragma once

#include "jobs/FileList.h"

#include <QByteArray>
#include <QString>

// The batch list kept on disk while the program runs, so that a crash, a kill or a
// power cut never costs the user the rows they set up: every row with its check mark,
// its texts, its last outcome and its whole item (crop, effects, trim, watermarks).
// A clean exit removes the file; finding it at start means the last run ended badly.

// "vintralist.json" in the data folder.
QString SavedListPath();

QByteArray ListToJson(const TFileList &list);
// The rows of a saved list; false (and no rows) when the bytes are not one. Rows
// whose file was already converted come back unchecked.
bool ListFromJson(const QByteArray &bytes, TFileList &list);

// Writes the file atomically (a temporary file renamed over it): a crash while saving
// leaves the previous list whole. False when the folder cannot be written, with the
// system's reason in *error.
bool SaveList(const TFileList &list, const QString &path = SavedListPath(), QString *error = nullptr);
// Said once when the list cannot be saved.
QString ListNotSavedText(const QString &path, const QString &reason);
// Reads the saved list; false when there is none or it cannot be read.
bool LoadSavedList(TFileList &list, const QString &path = SavedListPath());
void RemoveSavedList(const QString &path = SavedListPath());

// The question at start when a list was left behind.
QString RestoreQuestion(int rows);
