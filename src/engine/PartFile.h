#pragma once

#include <QString>

// The hidden temporary file a conversion writes beside its destination
// (".NAME.XXXXXXXX.part"), and the removal of those whose writer is gone.
//
// Liveness is certain, not guessed from ages: the writer holds a write lock on its
// part file (an open-file-description lock, F_OFD_SETLK) from just after creating it
// until the file has been renamed or removed. The kernel drops the lock when the
// writer ends in any way (a crash, SIGKILL, the out-of-memory killer) and an NFS server
// drops it when the writer's machine is gone, so a part file whose lock can be taken
// has no writer. The one window, between creating the file and locking it, is closed
// on the writer's side: after locking it checks that its path still names the file it
// locked, and starts over under a new name when a cleaner removed it meanwhile.
//
// This needs a file system that takes locks, and for a folder shared between machines,
// locks that the server holds (NFS with its lock service; not a "nolock" mount, whose
// locks each machine keeps to itself). Where locks are refused outright the part file
// is written unlocked under a name ending ".unlocked.part" that no cleaner removes.
class TPartFile
{
public:
    TPartFile() = default;
    ~TPartFile();
    TPartFile(const TPartFile &) = delete;
    TPartFile &operator=(const TPartFile &) = delete;

    // Creates and locks a new part file for the destination; false with the system's
    // reason in *error when the folder cannot take it.
    bool Create(const QString &destination, QString *error);
    const QString &Path() const { return m_path; }
    // Lets go of the lock (after the file was renamed or removed).
    void Release();

private:
    QString m_path;
    int m_fd = -1;
};

// A part file's name when the folder takes no locks.
QString UnlockedName(const QString &partPath);

// Whether a file name has the form of a part file (that a cleaner may remove).
bool IsPartFileName(const QString &fileName);

// Removes the part files in dir whose writer is gone; those held by a live writer (in
// this process, another one, or on another machine sharing the folder) stay. Returns how
// many were removed.
int RemoveStalePartFiles(const QString &dir);

// Test seam: the lock call, fcntl(F_OFD_SETLK or F_OFD_SETLKW) by default; 0 on success,
// else -1 with errno set. nullptr puts the default back.
using TPartFileLock = int (*)(int fd, bool wait);
void SetPartFileLockForTests(TPartFileLock lock);
