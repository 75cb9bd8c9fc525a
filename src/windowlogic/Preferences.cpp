#include "windowlogic/Preferences.h"

#include <QCoreApplication>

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
    v.SnapDir = ini.readString(SettingsSection, SnapOutPutDir, platform::DefaultOutputDir());
    if (!GlobalObject->IsDirWritable(v.SnapDir)) {
        v.SnapDir = platform::ProfileFallbackDir();
        ini.writeString(SettingsSection, SnapOutPutDir, v.SnapDir);
    }
    v.SmallSize = ini.readInteger(SettingsSection, SnapSmallSize, 1) == 1;
    v.FullSize = ini.readInteger(SettingsSection, SnapFullSize, 1) == 1;
    v.Bmp = ini.readInteger(SettingsSection, SnapBmp, 1) == 1;
    v.Jpg = ini.readInteger(SettingsSection, SnapJpg, 1) == 1;
    if (!v.SmallSize && !v.FullSize)
        v.FullSize = true;
    if (!v.Bmp && !v.Jpg)
        v.Bmp = true;
    v.Quality = ini.readInteger(SettingsSection, JpgCmp, 30);
    v.Priority = ini.readInteger(SettingsSection, Priority, 1);
    v.FilesAtOnce = FilesAtOnceSetting(ini.readInteger(SettingsSection, FilesAtOnce, 0));
    return v;
}

TPreferenceValues DefaultPreferenceValues()
{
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
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    std::vector<IniValue> values = {
        {SettingsSection, QStringLiteral("snapOutPutDir"),
         v.SnapDir.isEmpty() ? platform::DefaultOutputDir() : v.SnapDir},
        {SettingsSection, SnapBmp, flag(v.Bmp)},
        {SettingsSection, SnapJpg, flag(v.Jpg)},
        {SettingsSection, SnapFullSize, flag(v.FullSize)},
        {SettingsSection, SnapSmallSize, flag(v.SmallSize)},
    };
    if (v.Quality > 0)
        values.push_back({SettingsSection, JpgCmp, QString::number(v.Quality)});
    values.push_back({SettingsSection, Priority, QString::number(v.Priority)});
    values.push_back({SettingsSection, FilesAtOnce, QString::number(v.FilesAtOnce)});
    return values;
}

std::optional<QString> BrowseForFolder(const QString &shown, const QString &key)
{
    const QString picked = platform::CurrentShell().chooseDirectory(
        QCoreApplication::translate("Preferences", "Browse"), QStringLiteral("/"));
    const TOutputDirChoice choice = ChooseOutputDir(
        picked, shown, [](const QString &dir) { return GlobalObject->IsDirWritable(dir); },
        GlobalObject->CurrentUserName(), platform::ProfileFallbackDir());
    if (!choice.Warning.isEmpty())
        platform::MessageBox(choice.Warning, QCoreApplication::translate("Preferences", "Warning"),
                             platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    if (choice.Action != TOutputDirChoice::Accepted && choice.Action != TOutputDirChoice::Fallback)
        return std::nullopt;
    GlobalObject->Settings().writeString(SettingsSection, key, choice.Dir);
    return choice.Dir;
}
