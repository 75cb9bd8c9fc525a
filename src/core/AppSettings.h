#pragma once

#include "core/SettingsKeys.h"
#include "platform/IniFile.h"

#include <QString>

// The values of section "settings", each written down once with its key, its type and
// what a missing or unreadable entry reads as. Readers and writers name a setting from
// Setting:: and never a key and a default of their own.

// A whole number.
struct TNumberSetting
{
    const char *Key;
    int Default;
};

// A check box's state, stored as 1 (on) or 0 (off); any other value reads as off.
struct TFlagSetting
{
    const char *Key;
    bool Default;
};

// Text; the default may depend on the machine (a folder in the user's home).
struct TTextSetting
{
    const char *Key;
    QString (*Default)();
};

int ReadSetting(const IniFile &ini, const TNumberSetting &setting);
bool ReadSetting(const IniFile &ini, const TFlagSetting &setting);
QString ReadSetting(const IniFile &ini, const TTextSetting &setting);
// A number setting as the text stored, for a caller that keeps what is no number.
QString ReadSettingText(const IniFile &ini, const TNumberSetting &setting);

// What a write of the setting puts into the file, for writeValues.
IniValue SettingValue(const TNumberSetting &setting, int value);
IniValue SettingValue(const TFlagSetting &setting, bool value);
IniValue SettingValue(const TTextSetting &setting, const QString &value);

// Throws IniWriteError as IniFile does. The file is named by value: IniFile is only its
// path.
template <typename SettingKind, typename Value>
void WriteSetting(IniFile ini, const SettingKind &setting, const Value &value)
{
    ini.writeValues({SettingValue(setting, value)});
}

namespace Setting {

QString NoText();
QString OutputFolder(); // the platform's default output folder

inline constexpr TTextSetting OutputDir{SettingsKeys::OutPutDir, &OutputFolder};
inline constexpr TTextSetting SnapshotDir{SettingsKeys::SnapOutPutDir, &OutputFolder};

// The output format: its catalogue code, and its name as shown.
inline constexpr TNumberSetting FormatCode{SettingsKeys::FormatCode, 1};
// The name is read with two defaults, kept as they have always been: the format picker
// shows a full entry, the settings dialog a short heading. Only a settings file that
// lost the key reads them (the shipped one holds it); what is converted then follows
// the code, not the name.
QString PickerFormatName();
QString DialogFormatName();
inline constexpr TTextSetting FormatNameInPicker{SettingsKeys::FormatName, &PickerFormatName};
inline constexpr TTextSetting FormatNameInDialog{SettingsKeys::FormatName, &DialogFormatName};

// 0 idle, 1 normal, 2 lower, 3 lowest.
inline constexpr TNumberSetting Priority{SettingsKeys::Priority, 1};
// 0 automatic, else how many files a batch converts at once.
inline constexpr TNumberSetting FilesAtOnce{SettingsKeys::FilesAtOnce, 0};
// The preview's volume slider position, and the mute button's tag (-1: never set).
inline constexpr TNumberSetting Volume{SettingsKeys::Volume, 0};
inline constexpr TNumberSetting Mute{SettingsKeys::Mute, -1};

// Snapshots: which sizes and formats are saved, and the JPEG quality.
inline constexpr TFlagSetting SnapFullSize{SettingsKeys::SnapFullSize, true};
inline constexpr TFlagSetting SnapSmallSize{SettingsKeys::SnapSmallSize, true};
inline constexpr TFlagSetting SnapBmp{SettingsKeys::SnapBmp, true};
inline constexpr TFlagSetting SnapJpg{SettingsKeys::SnapJpg, true};
inline constexpr TNumberSetting JpegQuality{SettingsKeys::JpgCmp, 30};

// What the windows remember between runs.
inline constexpr TTextSetting LastAddDir{SettingsKeys::LastAddDir, &NoText};
inline constexpr TTextSetting LastAddFilter{SettingsKeys::LastAddFilter, &NoText};
inline constexpr TTextSetting ListColumnWidths{SettingsKeys::ListColumnWidths, &NoText};

} // namespace Setting
