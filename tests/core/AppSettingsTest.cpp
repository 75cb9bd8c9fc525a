#include "core/AppSettings.h"
#include "TestEnv.h"
#include "core/FormatCatalog.h"
#include "core/GlobalUnit.h"
#include "platform/Paths.h"

#include <QTemporaryDir>
#include <variant>

namespace {

using AnySetting = std::variant<TNumberSetting, TFlagSetting, TTextSetting>;

struct SettingCase
{
    const char *name;
    AnySetting setting;
    QString missingReadsAs; // as text: the number, "1"/"0" for a flag
    QString stored;         // a value as the file holds it
    QString storedReadsAs;
};

QString ReadAsText(const IniFile &ini, const AnySetting &setting)
{
    return std::visit(
        [&](const auto &s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, TTextSetting>)
                return ReadSetting(ini, s);
            else
                return QString::number(int(ReadSetting(ini, s)));
        },
        setting);
}

// The shipped files are in place (the catalogue names the formats); the settings read
// here are a file of the test's own.
class AppSettingsTest : public GlobalEnv
{
protected:
    QTemporaryDir dir;
    IniFile ini{dir.filePath("vintraconverter.ini")};
};

// Every setting the program keeps, with the default a file without it reads as: the
// defaults are written down once, so a wrong one shows here and nowhere else.
TEST_F(AppSettingsTest, EachSettingReadsItsDefaultWhenMissingAndItsValueWhenStored)
{
    const SettingCase cases[] = {
        {"output folder", Setting::OutputDir, platform::DefaultOutputDir(), "/data/out", "/data/out"},
        {"snapshot folder", Setting::SnapshotDir, platform::DefaultOutputDir(), "/data/snaps", "/data/snaps"},
        {"format code", Setting::FormatCode, "1", "103", "103"},
        {"priority", Setting::Priority, "1", "3", "3"},
        {"files at once", Setting::FilesAtOnce, "0", "2", "2"},
        {"volume", Setting::Volume, "0", "77", "77"},
        {"mute never set", Setting::Mute, "-1", "1", "1"},
        {"jpeg quality", Setting::JpegQuality, "30", "85", "85"},
        {"a number that is none", Setting::Priority, "1", "fast", "1"},
        {"full size on", Setting::SnapFullSize, "1", "0", "0"},
        {"small size on", Setting::SnapSmallSize, "1", "1", "1"},
        {"bmp", Setting::SnapBmp, "1", "0", "0"},
        {"jpg: only 1 is on", Setting::SnapJpg, "1", "2", "0"},
        {"a flag that is no number keeps the default", Setting::SnapJpg, "1", "yes", "1"},
        {"last add folder", Setting::LastAddDir, "", "/home/me/clips", "/home/me/clips"},
        {"last add filter", Setting::LastAddFilter, "", "*.mp4 *.mkv", "*.mp4 *.mkv"},
        {"column widths", Setting::ListColumnWidths, "", "200,80,80,60", "200,80,80,60"},
    };
    for (const SettingCase &c : cases) {
        QFile::remove(ini.path());
        EXPECT_EQ(ReadAsText(ini, c.setting), c.missingReadsAs) << c.name;
        const char *key = std::visit([](const auto &s) { return s.Key; }, c.setting);
        ini.writeString("Settings", key, c.stored); // keys match without regard to case
        EXPECT_EQ(ReadAsText(ini, c.setting), c.storedReadsAs) << c.name;
    }
}

TEST_F(AppSettingsTest, WritesGoUnderTheSettingsKeyAndReadBack)
{
    WriteSetting(ini, Setting::Volume, 90);
    WriteSetting(ini, Setting::SnapBmp, false);
    WriteSetting(ini, Setting::OutputDir, "/tmp/converted");
    EXPECT_EQ(ini.readString("settings", "volume", {}), "90");
    EXPECT_EQ(ini.readString("settings", "snapBmp", {}), "0");
    EXPECT_EQ(ini.readString("settings", "OutPutDir", {}), "/tmp/converted");
    EXPECT_EQ(ReadSetting(ini, Setting::Volume), 90);
    EXPECT_FALSE(ReadSetting(ini, Setting::SnapBmp));

    const IniValue on = SettingValue(Setting::SnapJpg, true);
    EXPECT_EQ(on.Section, "settings");
    EXPECT_EQ(on.Key, "snapJpg");
    EXPECT_EQ(on.Value, "1");
}

// The picker and the settings dialog read the format's name with defaults of their own,
// but a stored name is the same one for both; the dialog keeps a code that is no number.
TEST_F(AppSettingsTest, TheFormatIsOneSettingWhoeverReadsIt)
{
    EXPECT_NE(ReadSetting(ini, Setting::FormatNameInPicker), ReadSetting(ini, Setting::FormatNameInDialog));
    WriteCurrentFormat(CatalogFormatText(0), 0);
    for (const TTextSetting &name : {Setting::FormatNameInPicker, Setting::FormatNameInDialog})
        EXPECT_EQ(ReadSetting(GlobalObject->Settings(), name), "MOV - Quick Time Video (*.mov)");
    EXPECT_EQ(ReadSettingText(ini, Setting::FormatCode), "1");

    ini.writeString("settings", "FormatCode", "a code of an older version");
    EXPECT_EQ(ReadSettingText(ini, Setting::FormatCode), "a code of an older version") << "the dialog keeps it";
    EXPECT_EQ(ReadSetting(ini, Setting::FormatCode), 1);
}

} // namespace
