/*
 * Tests how the snapshot preferences are read from the "settings" section of the global settings,
 * which values OK writes and in what order, the defaults, and what browsing for a folder does with
 * each answer. Each test starts from GlobalEnv's setup, plus a default output folder that exists
 * on disk. Loading never asks the user, but an unwritable stored folder is replaced and written
 * back during the load itself. Browsing goes through a RecordingShell, which supplies the folder
 * answer and records each dialog request and message box, so the tests need no real window.
 */
#include "windowlogic/Preferences.h"
#include "RecordingShell.h"
#include "TestEnv.h"
#include "core/GlobalUnit.h"
#include "platform/Paths.h"

#include <QDir>

namespace {

class Preferences : public GlobalEnv
{
protected:
    void SetUp() override
    {
        GlobalEnv::SetUp();
        // The missing-key test expects this folder back and expects it not to be stored. The
        // unwritable-folder test shows that a folder is only kept as it is when it can be written
        // to, so the folder has to exist before each test.
        QDir().mkpath(platform::DefaultOutputDir());
    }
    static QString stored(const char *key, const char *missing = "<missing>")
    {
        // Reads a key straight from the stored settings. The "<missing>" default lets a test tell
        // a key that was never written from one that holds an empty or real value.
        return GlobalObject->Settings().readString("settings", key, missing);
    }
};

// With nothing stored, all four picture checkboxes load as checked, quality as 30 and priority as
// 1. These differ from DefaultPreferenceValues, which the OK test checks separately.
TEST_F(Preferences, MissingKeysReadAsEverythingCheckedQuality30AndNormal)
{
    const TPreferenceValues v = LoadPreferenceValues();
    EXPECT_EQ(v.SnapDir, platform::DefaultOutputDir());
    EXPECT_TRUE(v.SmallSize && v.FullSize && v.Bmp && v.Jpg);
    EXPECT_EQ(v.Quality, 30);
    EXPECT_EQ(v.Priority, 1);
    EXPECT_EQ(stored("SnapOutPutDir"), "<missing>") << "a writable folder is not written back";
}

TEST_F(Preferences, StoredValuesAndTheOneSizeAndOneFormatRule)
{
    // When neither size or neither format reads as checked, the pair falls back to what Default
    // checks: full size and BMP. Only the text "1" counts as checked. "2" reads as unchecked,
    // while text that is no number at all, such as "yes", reads as missing and so as checked.
    const struct
    {
        const char *small, *full, *bmp, *jpg;
        bool smallShown, fullShown, bmpShown, jpgShown;
    } cases[] = {
        {"1", "0", "0", "1", true, false, false, true},
        {"0", "0", "0", "0", false, true, true, false},  // neither: the ones Default checks
        {"2", "1", "1", "yes", false, true, true, true}, // only 1 is checked; no number reads as missing
    };
    for (const auto &c : cases) {
        IniFile ini = GlobalObject->Settings();
        ini.writeString("settings", "snapSmallSize", c.small);
        // The key is written in upper case on purpose. Case one expects full size unchecked, which
        // only holds if this key is found despite its letter case.
        ini.writeString("settings", "SNAPFULLSIZE", c.full);
        ini.writeString("settings", "snapBmp", c.bmp);
        ini.writeString("settings", "snapJpg", c.jpg);
        // Quality is stored under the jpgCmp key, so 85 here must come back as Quality 85 in every
        // case.
        ini.writeString("settings", "jpgCmp", "85");
        ini.writeString("settings", "Priority", "3");
        const TPreferenceValues v = LoadPreferenceValues();
        EXPECT_EQ(v.SmallSize, c.smallShown) << c.small << c.full;
        EXPECT_EQ(v.FullSize, c.fullShown) << c.small << c.full;
        EXPECT_EQ(v.Bmp, c.bmpShown) << c.bmp << c.jpg;
        EXPECT_EQ(v.Jpg, c.jpgShown) << c.bmp << c.jpg;
        EXPECT_EQ(v.Quality, 85);
        EXPECT_EQ(v.Priority, 3);
    }
}

// "/proc/nowhere" cannot be written to. Loading swaps in the profile fallback folder and stores it
// right away, rather than waiting for OK.
TEST_F(Preferences, AnUnwritableSnapshotFolderIsReplacedAndStoredAtOnce)
{
    GlobalObject->Settings().writeString("settings", "SnapOutPutDir", "/proc/nowhere");
    const TPreferenceValues v = LoadPreferenceValues();
    EXPECT_EQ(v.SnapDir, platform::ProfileFallbackDir());
    EXPECT_EQ(stored("SnapOutPutDir"), platform::ProfileFallbackDir());
}

// Only SnapDir, SmallSize, Jpg, Quality and Priority are set here. The "1" for snapBmp and
// snapFullSize and the 0 for filesAtOnce therefore come from a default-constructed
// TPreferenceValues. An empty SnapDir is written out as the default output folder.
TEST_F(Preferences, OkWritesEveryValueInOrder)
{
    TPreferenceValues v;
    v.SnapDir = "";
    v.SmallSize = false;
    v.Jpg = false;
    v.Quality = 0;
    v.Priority = -1;
    QStringList written;
    for (const IniValue &value : PreferenceOkValues(v))
        written.append(value.Section + "/" + value.Key + "=" + value.Value);
    EXPECT_EQ(written, (QStringList{"settings/snapOutPutDir=" + platform::DefaultOutputDir(), "settings/snapBmp=1",
                                    "settings/snapJpg=0", "settings/snapFullSize=1", "settings/snapSmallSize=0",
                                    "settings/priority=-1", "settings/filesAtOnce=0"}));
    v.Quality = 64;
    EXPECT_EQ(PreferenceOkValues(v)[5].Value, "64");

    // Default checks full size and BMP only, and sets quality to 20, not the 30 that a missing key
    // loads as.
    const TPreferenceValues d = DefaultPreferenceValues();
    EXPECT_EQ(d.SnapDir, platform::DefaultOutputDir());
    EXPECT_TRUE(d.FullSize && d.Bmp);
    EXPECT_FALSE(d.SmallSize || d.Jpg);
    EXPECT_EQ(d.Quality, 20);
    EXPECT_EQ(d.Priority, 1);
    EXPECT_EQ(d.FilesAtOnce, 0);
}

// The five cases are: no answer (cancel), the folder already shown, "/" (too short to be a
// folder), a writable folder, and "/proc/sys" (unwritable, so the profile fallback folder is used
// and a warning names the current user). Only the last two store anything and return a folder.
TEST_F(Preferences, BrowseStoresAtOnceOrWarns)
{
    const QString writable = tempPath("shots");
    QDir().mkpath(writable);
    const struct
    {
        const char *name;
        QString answer;
        std::optional<QString> shown;
        QString stored;
        QString warning;
    } cases[] = {
        {"cancelled", QString(), std::nullopt, "<missing>", QString()},
        {"the folder shown already", "/shown/now", std::nullopt, "<missing>", QString()},
        {"a root is too short", "/", std::nullopt, "<missing>", "The path / is not a valid directory."},
        {"a writable folder", writable, writable, writable, QString()},
        {"a folder that cannot be written to", "/proc/sys", platform::ProfileFallbackDir(),
         platform::ProfileFallbackDir(),
         "You login as " + GlobalObject->CurrentUserName() +
             " .You don't have permission to write to directory:/proc/sys"},
    };
    for (const auto &c : cases) {
        RecordingShell shell;
        // A null answer queues nothing, which is how the cancelled case gets no folder from the
        // shell.
        if (!c.answer.isNull())
            shell.directoryAnswers.push_back(c.answer);
        EXPECT_EQ(BrowseForFolder("/shown/now", Setting::SnapshotDir), c.shown) << c.name;
        EXPECT_EQ(stored("SnapOutPutDir"), c.stored) << c.name;
        // The dialog opens at "/" every time, whatever folder is shown.
        EXPECT_EQ(shell.directoryRequests, std::vector<QString>{"/"}) << c.name;
        ASSERT_EQ(shell.messages.size(), c.warning.isEmpty() ? 0u : 1u) << c.name;
        if (!c.warning.isEmpty()) {
            EXPECT_EQ(shell.messages[0].text, c.warning);
            EXPECT_EQ(shell.messages[0].caption, "Warning");
        }
        // Writing the marker text back makes stored() read "<missing>" again, so the next case's
        // expectation holds after this one stored a folder.
        if (c.shown)
            GlobalObject->Settings().writeString("settings", "SnapOutPutDir", "<missing>");
    }
}

} // namespace
