/*
 * Turns the setting descriptions of AppSettings.h into reads from section "settings" and into the
 * values written there. Each read passes the setting's key and default to IniFile, and each
 * SettingValue gives the text a write stores. The Setting:: functions supply text defaults, which
 * are computed at the moment a read needs them.
 */
#include "core/AppSettings.h"

#include "platform/Paths.h"

using SettingsKeys::SettingsSection;

int ReadSetting(const IniFile &ini, const TNumberSetting &setting)
{
    return ini.readInteger(SettingsSection, setting.Key, setting.Default);
}

bool ReadSetting(const IniFile &ini, const TFlagSetting &setting)
{
    // Only a stored 1 reads as on, so "2" or "yes" read as off. A missing entry first gets 1 or 0
    // from the default and then goes through the same test.
    return ini.readInteger(SettingsSection, setting.Key, setting.Default ? 1 : 0) == 1;
}

QString ReadSetting(const IniFile &ini, const TTextSetting &setting)
{
    return ini.readString(SettingsSection, setting.Key, setting.Default());
}

QString ReadSettingText(const IniFile &ini, const TNumberSetting &setting)
{
    return ini.readString(SettingsSection, setting.Key, QString::number(setting.Default));
}

IniValue SettingValue(const TNumberSetting &setting, int value)
{
    return {SettingsSection, setting.Key, QString::number(value)};
}

IniValue SettingValue(const TFlagSetting &setting, bool value)
{
    return {SettingsSection, setting.Key, value ? QStringLiteral("1") : QStringLiteral("0")};
}

IniValue SettingValue(const TTextSetting &setting, const QString &value)
{
    return {SettingsSection, setting.Key, value};
}

namespace Setting {

QString NoText()
{
    return QString();
}

QString OutputFolder()
{
    return platform::DefaultOutputDir();
}

QString PickerFormatName()
{
    return QStringLiteral("Apple iPod Video MPEG-4 Movie (*.mp4)");
}

QString DialogFormatName()
{
    return QStringLiteral("iPod Video MPEG-4");
}

} // namespace Setting
