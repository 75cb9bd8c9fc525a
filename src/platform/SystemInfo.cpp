/*
 * Small operating-system helpers built on POSIX calls and Qt. Each function stands alone and none
 * keeps state between calls.
 */
#include "platform/SystemInfo.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <cstdlib>
#include <pwd.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace platform {

bool IsDirWritable(const QString &dir)
{
    if (dir.isEmpty())
        return false;
    // mkstemp replaces the six X characters with a unique name and creates that file exclusively,
    // so no existing file is ever opened or overwritten.
    QByteArray pattern = QFile::encodeName(WithTrailingSeparator(dir) + QStringLiteral("DAXXXXXX"));
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return false;
    close(fd);
    // False when the file could not be deleted again; it then stays in the directory.
    return unlink(pattern.constData()) == 0;
}

QString FileSystemType(const QString &path)
{
    struct statfs fs = {};
    if (statfs(QFile::encodeName(path).constData(), &fs) != 0)
        return QString();
    // The kernel's magic numbers of the two disc file systems; their names in the mount
    // table vary with the driver that mounted them.
    constexpr unsigned long kIso9660 = 0x9660;
    constexpr unsigned long kUdf = 0x15013346;
    // The magic number is checked first; every other file system takes its name from QStorageInfo
    // for the mount that holds the path.
    const auto magic = static_cast<unsigned long>(fs.f_type);
    if (magic == kIso9660)
        return QStringLiteral("iso9660");
    if (magic == kUdf)
        return QStringLiteral("udf");
    return QString::fromLatin1(QStorageInfo(path).fileSystemType());
}

bool IsOpticalDiscFileSystem(const QString &type)
{
    return type.compare(QLatin1String("iso9660"), Qt::CaseInsensitive) == 0 ||
           type.compare(QLatin1String("udf"), Qt::CaseInsensitive) == 0;
}

QString CurrentUserName()
{
    // The effective user's password entry; without one, the USER environment variable, which may
    // be empty.
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString FreeFolderName(const QString &parent, const QString &base)
{
    const QDir dir(parent);
    QString name = base;
    // Names are checked relative to parent: with "Photos" and "Photos 2" taken, base "Photos"
    // gives "Photos 3".
    for (int n = 2; dir.exists(name); ++n)
        name = base + QLatin1Char(' ') + QString::number(n);
    return name;
}

QString RightChars(const QString &text, int n)
{
    if (n <= 0)
        return QString();
    // n of 0 or less gives an empty string.
    return text.size() <= n ? text : text.right(n);
}

QString FormatVersionText(int major, int minor, int release, int build)
{
    // Release and build are appended without separators, so 1, 3, 0, 0 gives " 1.300 " and 2, 10,
    // 1, 5 gives " 2.1015 ".
    return QStringLiteral(" %1.%2%3%4 ").arg(major).arg(minor).arg(release).arg(build);
}

QString ProgramVersionText()
{
    // The four VINTRA_VERSION_* values are fixed when the program is compiled.
    return FormatVersionText(VINTRA_VERSION_MAJOR, VINTRA_VERSION_MINOR, VINTRA_VERSION_PATCH, VINTRA_VERSION_TWEAK);
}

QString ProgramVersion()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(VINTRA_VERSION_MAJOR)
        .arg(VINTRA_VERSION_MINOR)
        .arg(VINTRA_VERSION_PATCH)
        .arg(VINTRA_VERSION_TWEAK);
}

} // namespace platform
