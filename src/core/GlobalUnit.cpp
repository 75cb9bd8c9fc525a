/*
 * Implements the process-wide TGlobalObject. CreateGlobalObject replaces any earlier object and
 * fills in its file paths, title and links, and FreeGlobalObject ends it, so any use of
 * GlobalObject needs a Create first. The object passes system queries on to the platform layer. It
 * also checks the output and snapshot folders named in the settings file and writes a fallback
 * folder back when one cannot be used.
 */
#include "core/GlobalUnit.h"

#include "core/AppSettings.h"
#include "core/SettingsKeys.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <QDir>

TGlobalObject *GlobalObject = nullptr;

namespace {
const QString kWebsiteUrl = QStringLiteral("https://www.vintra.example/");
const QString kHelpUrl = QStringLiteral("https://www.vintra.example/help/");
} // namespace

void TGlobalObject::SetHelpUrl(const QString &value)
{
    // An empty value leaves the current text unchanged; the other text setters below work the same
    // way.
    if (!value.isEmpty())
        m_helpUrl = value;
}

void TGlobalObject::SetProductTitle(const QString &value)
{
    if (!value.isEmpty())
        m_productTitle = value;
}

void TGlobalObject::SetVersionText(const QString &value)
{
    if (!value.isEmpty())
        m_versionText = value;
}

void TGlobalObject::SetWebsiteUrl(const QString &value)
{
    if (!value.isEmpty())
        m_websiteUrl = value;
}

void TGlobalObject::SetSettingsFile(const QString &value)
{
    // A path of three characters or fewer is ignored, and the earlier file name is kept.
    if (value.size() > 3)
        m_settingsFile = value;
}

void TGlobalObject::SetFormatFile(const QString &value)
{
    if (value.size() > 3)
        m_formatFile = value;
}

QString TGlobalObject::FileVersionText() const
{
    return platform::ProgramVersionText();
}

bool TGlobalObject::IsDirWritable(const QString &dir) const
{
    return platform::IsDirWritable(dir);
}

QString TGlobalObject::CurrentUserName() const
{
    return platform::CurrentUserName();
}

QString TGlobalObject::SpecialFolder(int identifier) const
{
    // Only DataFolderId is known; any other identifier gives empty text.
    return identifier == DataFolderId ? platform::DataFolder() : QString();
}

QString TGlobalObject::RightChars(const QString &text, int n) const
{
    return platform::RightChars(text, n);
}

QString TGlobalObject::CheckStartupDirs()
{
    using namespace SettingsKeys;
    IniFile ini = Settings();
    // An unwritable output folder is replaced by the profile fallback both in the file and in the
    // returned text, so callers get the replaced folder.
    QString outDir = ReadSetting(ini, Setting::OutputDir);
    if (!IsDirWritable(outDir)) {
        outDir = platform::ProfileFallbackDir();
        WriteSetting(ini, Setting::OutputDir, outDir);
    }
    const QString snapDir = ReadSetting(ini, Setting::SnapshotDir);
    // The snapshot folder is checked the same way, but it is not returned.
    if (!IsDirWritable(snapDir))
        WriteSetting(ini, Setting::SnapshotDir, platform::ProfileFallbackDir());
    return outDir;
}

QString TGlobalObject::EnsureOutputDir()
{
    return EnsureDirOf(Setting::OutputDir);
}

QString TGlobalObject::EnsureSnapshotDir()
{
    return EnsureDirOf(Setting::SnapshotDir);
}

QString TGlobalObject::EnsureDirOf(const TTextSetting &folder)
{
    IniFile ini = Settings();
    const QString dir = ReadSetting(ini, folder);
    // The warning and fallback happen only when the folder is missing and mkpath cannot create it.
    if (!QDir(dir).exists() && !QDir().mkpath(dir)) {
        const QString fallback = platform::DefaultOutputDir();
        platform::MessageBox(QCoreApplication::translate("GlobalUnit", "Cannot create output directory:") + dir +
                                 QCoreApplication::translate("GlobalUnit", ".It will create default directory ") +
                                 fallback + QCoreApplication::translate("GlobalUnit", "!"),
                             QCoreApplication::translate("GlobalUnit", "Warning"), platform::MsgButtons::Ok,
                             platform::MsgIcon::Warning);
        QDir().mkpath(fallback);
        // Stores the fallback, so later reads of this setting name it.
        WriteSetting(ini, folder, fallback);
    }
    return dir;
}

TGlobalObject *CreateGlobalObject()
{
    // Deleting first makes a second call replace the earlier object rather than leak it.
    delete GlobalObject;
    GlobalObject = new TGlobalObject;
    const QString base = GlobalObject->SpecialFolder(DataFolderId);
    // The file names are appended to the data folder text with no separator added in between.
    GlobalObject->SetSettingsFile(base + QStringLiteral("vintraconverter.ini"));
    GlobalObject->SetFormatFile(base + QStringLiteral("vintraformat.ini"));
    GlobalObject->SetProductTitle(QStringLiteral("Vintra"));
    GlobalObject->SetVersionText(QStringLiteral(" ver 1.30 "));
    GlobalObject->SetWebsiteUrl(kWebsiteUrl);
    GlobalObject->SetHelpUrl(kHelpUrl);
    if (QCoreApplication::instance())
        QCoreApplication::setApplicationName(GlobalObject->ProductTitle());
    return GlobalObject;
}

void FreeGlobalObject()
{
    delete GlobalObject;
    // Reset to null so that a later CreateGlobalObject does not delete the same object twice.
    GlobalObject = nullptr;
}
