#pragma once

#include "platform/IniFile.h"

#include <QString>

struct TTextSetting;

// The one object that knows where the two INI files are, what the product is called
// and which version runs, and the directory rules the windows share.
class TGlobalObject
{
public:
    const QString &HelpUrl() const { return m_helpUrl; }
    const QString &SettingsFile() const { return m_settingsFile; }
    const QString &FormatFile() const { return m_formatFile; }
    const QString &ProductTitle() const { return m_productTitle; }
    const QString &VersionText() const { return m_versionText; }
    const QString &WebsiteUrl() const { return m_websiteUrl; }

    // Each setter keeps the old value when the new one is refused: empty text for the
    // first four, text of 3 characters or fewer for the two file paths.
    void SetHelpUrl(const QString &value);
    void SetProductTitle(const QString &value);
    void SetVersionText(const QString &value);
    void SetWebsiteUrl(const QString &value);
    void SetSettingsFile(const QString &value);
    void SetFormatFile(const QString &value);

    IniFile Settings() const { return IniFile(m_settingsFile); }
    IniFile Formats() const { return IniFile(m_formatFile); }

    QString FileVersionText() const;
    bool IsDirWritable(const QString &dir) const;
    QString CurrentUserName() const;
    // 35 is the shared data folder of both INI files; any other identifier gives "".
    QString SpecialFolder(int identifier) const;
    QString RightChars(const QString &text, int n) const;

    // At first show: replaces an output or snapshot directory that is not writable by
    // the profile fallback directory (neither created nor tested). Returns the output
    // directory to show.
    QString CheckStartupDirs();
    // Before each destination name: creates the output directory when missing; when
    // that fails, warns, creates the default directory and stores it for the next
    // call. Returns the directory read at the start of the call.
    QString EnsureOutputDir();
    // The same for the snapshot directory, before each snapshot.
    QString EnsureSnapshotDir();

private:
    QString EnsureDirOf(const TTextSetting &folder);

    QString m_helpUrl;
    QString m_settingsFile;
    QString m_formatFile;
    QString m_productTitle;
    QString m_versionText;
    QString m_websiteUrl;
};

extern TGlobalObject *GlobalObject;

// Creates GlobalObject with the paths of the data folder, the product title, the
// first version text and the two addresses, and names the application after it.
TGlobalObject *CreateGlobalObject();
void FreeGlobalObject();

inline constexpr int DataFolderId = 35;
