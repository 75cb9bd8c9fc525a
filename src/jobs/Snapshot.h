#pragma once

#include <QImage>
#include <QStringList>
#include <stdexcept>

// Saving the picture on show: up to four files (full size and small, as BMP and as
// JPEG) in the snapshot folder, by the preferences of the settings file.

struct TSnapshotOptions
{
    QString Dir; // "SnapOutPutDir"
    bool FullSize = true;
    bool SmallSize = true;
    bool Bmp = true;
    bool Jpg = true;
    int JpgQuality = 30;
};

// Read at every snapshot; only the value 1 switches a choice on.
TSnapshotOptions ReadSnapshotOptions();

// A snapshot file that could not be written; the files written before it stay.
class ESnapshotError : public std::runtime_error
{
public:
    explicit ESnapshotError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

// The main window's small picture: the picture stretched over the preview panel's size
// (385 × 278), without keeping its aspect.
QImage StretchedSmallPicture(const QImage &picture, const QSize &panel = QSize(385, 278));

// "Snapshot_full" + ".bmp" for number 1, "Snapshot_full_2.bmp" for 2, and so on.
QString SnapshotName(const QString &base, const QString &extension, int number);
// The smallest number whose names (every base with every extension) are all free in dir.
int FreeSnapshotNumber(const QString &dir, const QStringList &bases, const QStringList &extensions);

// Makes sure of the snapshot folder (warning and switching the setting to the default
// folder for next time when it cannot be created), then writes the files the options
// ask for under the first free number (an earlier snapshot is never replaced),
// in the order full BMP, small BMP, full JPEG, small JPEG. Each file is written
// under a temporary name and renamed, so that a failure never leaves half a picture.
// Returns the paths written; throws ESnapshotError at the first file that fails.
QStringList WriteSnapshot(const QImage &full, const QImage &small);
