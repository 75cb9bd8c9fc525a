#include "jobs/Snapshot.h"

#include "core/AppSettings.h"
#include "core/GlobalUnit.h"
#include "core/SettingsKeys.h"
#include "platform/Jpeg.h"
#include "platform/Paths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>

TSnapshotOptions ReadSnapshotOptions()
{
    const IniFile ini = GlobalObject->Settings();
    TSnapshotOptions options;
    options.Dir = ReadSetting(ini, Setting::SnapshotDir);
    options.FullSize = ReadSetting(ini, Setting::SnapFullSize);
    options.SmallSize = ReadSetting(ini, Setting::SnapSmallSize);
    options.Bmp = ReadSetting(ini, Setting::SnapBmp);
    options.Jpg = ReadSetting(ini, Setting::SnapJpg);
    options.JpgQuality = ReadSetting(ini, Setting::JpegQuality);
    return options;
}

QImage StretchedSmallPicture(const QImage &picture, const QSize &panel)
{
    QImage small(panel, QImage::Format_RGB888);
    small.fill(Qt::black);
    QPainter painter(&small);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(small.rect(), picture);
    return small;
}

namespace {

void WriteFile(const QString &path, const QByteArray &bytes)
{
    // An encoder that failed gives no bytes: that is no picture, and no empty file is left.
    if (bytes.isEmpty())
        throw ESnapshotError(
            QCoreApplication::translate("Snapshot", "Cannot create file \"%1\". The picture could not be encoded.")
                .arg(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ESnapshotError(
            QCoreApplication::translate("Snapshot", "Cannot create file \"%1\". %2").arg(path, file.errorString()));
}

QByteArray Bmp(const QImage &picture)
{
    // 24 bits a pixel whatever the picture's own format.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return bytes;
}

} // namespace

QString SnapshotName(const QString &base, const QString &extension, int number)
{
    return number <= 1 ? base + extension : base + QStringLiteral("_%1").arg(number) + extension;
}

int FreeSnapshotNumber(const QString &dir, const QStringList &bases, const QStringList &extensions)
{
    // One number for the whole set, so that the pictures of one snapshot stay together.
    for (int number = 1;; ++number) {
        bool free = true;
        for (const QString &base : bases)
            for (const QString &extension : extensions)
                free = free &&
                       !QFileInfo::exists(platform::WithTrailingSeparator(dir) + SnapshotName(base, extension, number));
        if (free)
            return number;
    }
}

QStringList WriteSnapshot(const QImage &full, const QImage &small)
{
    // The folder of this snapshot stays the one read here, even when it could not be
    // made and the setting now names the default for the next one.
    const QString snapshotDir = GlobalObject->EnsureSnapshotDir();
    const TSnapshotOptions options = ReadSnapshotOptions();
    const QString dir = platform::WithTrailingSeparator(snapshotDir);
    // An earlier snapshot is never replaced: this one takes the next free number.
    const int number = FreeSnapshotNumber(dir, {QStringLiteral("Snapshot_full"), QStringLiteral("Snapshot_small")},
                                          {QStringLiteral(".bmp"), QStringLiteral(".jpg")});
    QStringList written;
    auto write = [&](bool wanted, const QString &base, const QString &extension, auto &&encode) {
        if (!wanted)
            return;
        const QString path = dir + SnapshotName(base, extension, number);
        WriteFile(path, encode());
        written.append(path);
    };
    const QString fullName = QStringLiteral("Snapshot_full"), smallName = QStringLiteral("Snapshot_small");
    const QString bmp = QStringLiteral(".bmp"), jpg = QStringLiteral(".jpg");
    write(options.FullSize && options.Bmp, fullName, bmp, [&] { return Bmp(full); });
    write(options.SmallSize && options.Bmp, smallName, bmp, [&] { return Bmp(small); });
    write(options.FullSize && options.Jpg, fullName, jpg,
          [&] { return platform::WriteJpeg(full, options.JpgQuality); });
    write(options.SmallSize && options.Jpg, smallName, jpg,
          [&] { return platform::WriteJpeg(small, options.JpgQuality); });
    return written;
}
