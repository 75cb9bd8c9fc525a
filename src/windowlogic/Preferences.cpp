/*
 * Supplies the preferences dialog's data. LoadPreferenceValues reads section "settings" through
 * the global settings object, and DefaultPreferenceValues gives what Default shows.
 * PreferenceOkValues lists what OK writes, and BrowseForFolder picks a folder and stores it. Load
 * and Browse write to the settings as they go, while OK's values are only returned, for the caller
 * to write.
 */
#include "windowlogic/Preferences.h"

#include <QCoreApplication>

#include "core/AppSettings.h"
#include "core/GlobalUnit.h"
#include "core/SettingsKeys.h"
#include "jobs/ConversionRun.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "windowlogic/WindowRules.h"

using namespace SettingsKeys;

TPreferenceValues LoadPreferenceValues()
{
    IniFile ini = GlobalObject->Settings();
    TPreferenceValues v;
    v.SnapDir = ReadSetting(ini, Setting::SnapshotDir);
    // The replacement is written at once, before the dialog shows anything.
    if (!GlobalObject->IsDirWritable(v.SnapDir)) {
        v.SnapDir = platform::ProfileFallbackDir();
        WriteSetting(ini, Setting::SnapshotDir, v.SnapDir);
    }
    v.SmallSize = ReadSetting(ini, Setting::SnapSmallSize);
    v.FullSize = ReadSetting(ini, Setting::SnapFullSize);
    v.Bmp = ReadSetting(ini, Setting::SnapBmp);
    v.Jpg = ReadSetting(ini, Setting::SnapJpg);
    if (!v.SmallSize && !v.FullSize)
        v.FullSize = true;
    if (!v.Bmp && !v.Jpg)
        v.Bmp = true;
    v.Quality = ReadSetting(ini, Setting::JpegQuality);
    v.Priority = ReadSetting(ini, Setting::Priority);
    v.FilesAtOnce = FilesAtOnceSetting(ReadSetting(ini, Setting::FilesAtOnce));
    return v;
}

TPreferenceValues DefaultPreferenceValues()
{
    // Every field is set here because the struct's own defaults differ: both sizes and both
    // formats on, quality 30.
    TPreferenceValues v;
    v.SnapDir = platform::DefaultOutputDir();
    v.SmallSize = false;
    v.FullSize = true;
    v.Bmp = true;
    v.Jpg = false;
    v.Quality = 20;
    v.Priority = 1;
    v.FilesAtOnce = 0;
    return v;
}

std::vector<IniValue> PreferenceOkValues(const TPreferenceValues &v)
{
    std::vector<IniValue> values = {
        // The dialog has always written the folder's key in this spelling (keys match
        // without regard to case, so it reads back the same).
        {SettingsSection, QStringLiteral("snapOutPutDir"),
         v.SnapDir.isEmpty() ? platform::DefaultOutputDir() : v.SnapDir},
        SettingValue(Setting::SnapBmp, v.Bmp),
        SettingValue(Setting::SnapJpg, v.Jpg),
        SettingValue(Setting::SnapFullSize, v.FullSize),
        SettingValue(Setting::SnapSmallSize, v.SmallSize),
    };
    if (v.Quality > 0)
        values.push_back(SettingValue(Setting::JpegQuality, v.Quality));
    values.push_back(SettingValue(Setting::Priority, v.Priority));
    values.push_back(SettingValue(Setting::FilesAtOnce, v.FilesAtOnce));
    return values;
}

std::optional<QString> BrowseForFolder(const QString &shown, const TTextSetting &folder)
{
    const QString picked = platform::CurrentShell().chooseDirectory(
        QCoreApplication::translate("Preferences", "Browse"), QStringLiteral("/"));
    const TOutputDirChoice choice = ChooseOutputDir(
        picked, shown, [](const QString &dir) { return GlobalObject->IsDirWritable(dir); },
        GlobalObject->CurrentUserName(), platform::ProfileFallbackDir());
    // The warning is shown whatever the outcome, before the choice is judged.
    if (!choice.Warning.isEmpty())
        platform::MessageBox(choice.Warning, QCoreApplication::translate("Preferences", "Warning"),
                             platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    // Only an accepted folder, or the fallback taking an unwritable one's place, is stored; any
    // other outcome stores and returns nothing.
    if (choice.Action != TOutputDirChoice::Accepted && choice.Action != TOutputDirChoice::Fallback)
        return std::nullopt;
    WriteSetting(GlobalObject->Settings(), folder, choice.Dir);
    return choice.Dir;
}
