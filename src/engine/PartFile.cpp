#include "engine/PartFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int FcntlLock(int fd, bool wait)
{
    struct flock lock
    {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
}

TPartFileLock g_lock = FcntlLock;

// A write lock on the whole file, owned by the open file description.
bool LockWhole(int fd, bool wait)
{
    for (;;) {
        if (g_lock(fd, wait) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// The folder's file system takes no locks at all (an NFS mount without its lock
// service, some FUSE file systems), as opposed to a lock held by someone else.
bool LocksRefused(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS;
}

// The path still names the file open on fd.
bool SameFile(int fd, const QByteArray &path)
{
    struct stat opened
    {
    }, named{};
    return fstat(fd, &opened) == 0 && lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

} // namespace

TPartFile::~TPartFile()
{
    Release();
}

bool TPartFile::Create(const QString &destination, QString *error)
{
    Release();
    const QFileInfo dest(destination);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path =
            dest.absolutePath() + QStringLiteral("/.") + dest.fileName() +
            QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::open(native.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            if (error)
                *error = QString::fromLocal8Bit(strerror(errno));
            return false;
        }
        if (!LockWhole(fd, true)) {
            const int why = errno;
            if (LocksRefused(why)) {
                // No liveness can be shown here, so the file goes under a name that no
                // cleaner takes for a part file: the conversion goes on, and a file left
                // by a crash stays for the user to remove.
                const QByteArray unlocked = QFile::encodeName(UnlockedName(path));
                if (::rename(native.constData(), unlocked.constData()) == 0) {
                    m_path = QFile::decodeName(unlocked);
                    m_fd = fd;
                    return true;
                }
            }
            ::unlink(native.constData());
            ::close(fd);
            if (error)
                *error = QString::fromLocal8Bit(strerror(why));
            return false;
        }
        if (!SameFile(fd, native)) {
            // A cleaner took it for a dead writer's before we held the lock.
            ::close(fd);
            continue;
        }
        m_path = path;
        m_fd = fd;
        return true;
    }
    if (error)
        *error = QCoreApplication::translate("PartFile", "no free temporary name");
    return false;
}

void TPartFile::Release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

QString UnlockedName(const QString &partPath)
{
    QString name = partPath;
    name.chop(int(qstrlen(".part")));
    return name + QStringLiteral(".unlocked.part");
}

void SetPartFileLockForTests(TPartFileLock lock)
{
    g_lock = lock ? lock : FcntlLock;
}

bool IsPartFileName(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[0-9a-f]{8}\\.part$"));
    return pattern.match(fileName).hasMatch();
}

int RemoveStalePartFiles(const QString &dir)
{
    int removed = 0;
    const QStringList names = QDir(dir).entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (!IsPartFileName(name))
            continue;
        const QByteArray native = QFile::encodeName(QDir(dir).filePath(name));
        const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // Holding the lock while removing: a writer that created the file just now
        // waits for it and then finds its path gone.
        if (LockWhole(fd, false) && SameFile(fd, native) && ::unlink(native.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}
