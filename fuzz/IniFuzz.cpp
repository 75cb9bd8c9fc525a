// libFuzzer target: the INI layer on any bytes. Reads the keys the program reads, then
// writes one (which must keep every other line) and reads it back.

#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    IniFile ini(path);
    for (const char *section : {"settings", "formatInfo103", "SETTINGS", ""})
        for (const char *key : {"FormatCode", "OutPutDir", "paraVideoSize", "VideoBitRate", "", "x"}) {
            const QString s = QString::fromLatin1(section), k = QString::fromLatin1(key);
            ini.readString(s, k, QStringLiteral("default"));
            ini.readInteger(s, k, -1);
            ini.valueExists(s, k);
        }
    ini.sectionExists(QStringLiteral("lstformat"));

    // A write keeps the other lines and the value reads back as written.
    const QString before = ini.readString(QStringLiteral("other"), QStringLiteral("kept"), QStringLiteral("?"));
    ini.writeString(QStringLiteral("settings"), QStringLiteral("FormatCode"), QStringLiteral("103"));
    if (ini.readString(QStringLiteral("settings"), QStringLiteral("FormatCode"), QString()) != QLatin1String("103"))
        std::abort();
    if (ini.readString(QStringLiteral("other"), QStringLiteral("kept"), QStringLiteral("?")) != before)
        std::abort();
    int value = 0;
    ParseIniInteger(QString::fromLatin1(reinterpret_cast<const char *>(data), int(std::min<size_t>(size, 64))), value);
    return 0;
}
