/*
 * Tests how a format's choice boxes are loaded from the profile and settings files, reset to
 * profile defaults, and turned into the values written on OK. Each test starts from freshly
 * installed shipped files and edits a format section through the fixture's helpers. It then loads
 * a TFormatChoices with LoadFormatChoices and compares the boxes or the written IniValue lists.
 * Section names come from FormatSection, so code "103" writes into formatInfo103.
 */
#include "jobs/FormatChoices.h"
#include "TestEnv.h"
#include "core/DataFiles.h"
#include "core/FormatCatalog.h"
#include "core/GlobalUnit.h"
#include "jobs/JobBuilder.h"
#include "windowlogic/SettingsDialogRules.h"

#include <functional>
#include <map>

namespace {

using Keys = std::map<QString, QString>;

// The shipped profile and settings files, with the format sections a test changes.
class FormatChoicesTest : public GlobalEnv
{
protected:
    // Installed shipped files are a precondition of every test; ASSERT stops the test if they
    // cannot be placed in the data folder.
    void SetUp() override
    {
        GlobalEnv::SetUp();
        ASSERT_TRUE(InstallDataFiles(dataFolder()));
    }
    // Writes straight into the settings file, which LoadFormatChoices reads stored indices and
    // para values from.
    static void settings(const QString &code, const Keys &keys)
    {
        for (const auto &[k, v] : keys)
            GlobalObject->Settings().writeString(FormatSection(code), k, v);
    }
    // Writes into the profile file, which supplies each box's entries and defaults; changes must
    // come before loading to show up.
    static void profile(const QString &code, const Keys &keys)
    {
        for (const auto &[k, v] : keys)
            GlobalObject->Formats().writeString(FormatSection(code), k, v);
    }
    // Loads with the Showing rule unless told otherwise; the first test contrasts it with
    // FormatChange.
    static TFormatChoices loaded(const QString &code, TLoadRule rule = TLoadRule::Showing)
    {
        TFormatChoices c;
        LoadFormatChoices(c, code, rule);
        return c;
    }
    // The shipped H.264 choices over a profile with the changes, as the user then made them.
    TFormatChoices changed(const Keys &profileChanges, const std::function<void(TFormatChoices &)> &choose)
    {
        // Removing and reinstalling the profile drops the previous case's changes, because the
        // table-driven tests call this repeatedly within one test; settings written earlier are
        // not reset here.
        QFile::remove(GlobalObject->FormatFile());
        EXPECT_TRUE(InstallDataFiles(dataFolder()));
        profile("103", profileChanges);
        TFormatChoices choices = loaded("103");
        choose(choices);
        return choices;
    }
    // Flattens values to section/key=value strings, so whole ordered lists compare in one
    // EXPECT_EQ and failures print readably.
    static QStringList lines(const std::vector<IniValue> &values)
    {
        QStringList out;
        for (const IniValue &v : values)
            out.append(v.Section + "/" + v.Key + "=" + v.Value);
        return out;
    }
};

// An index of -1 or one past the list end gives no entry. Showing then falls back to the stored
// para text, except for the frame rate box, which shows nothing even with paraFrameRate 25 stored.
// FormatChange ignores para values, so every -1 box comes out empty.
TEST_F(FormatChoicesTest, ShowingTakesTheStoredIndexElseTheStoredValueAFormatChangeOnlyTheIndex)
{
    settings("103", {{"iVideoSize", "-1"},
                     {"paraVideoSize", "1000x500"},
                     {"iVideoBitRate", "-1"},
                     {"paraVideoBitRate", ""}, // a stored empty value is a value
                     {"iFrameRate", "-1"},
                     {"paraFrameRate", "25"},
                     {"iVideoEncoder", "1"},
                     {"iSampleRate", "99"},
                     {"iAudioBitRate", "-1"},
                     {"paraAudioBitRate", "112"},
                     {"iVolume", "-1"},
                     {"iAudioEncoder", "1"},
                     {"iChannel", "junk"}}); // no number: 0

    const TFormatChoices show = loaded("103");
    const TFormatChoices change = loaded("103", TLoadRule::FormatChange);
    const struct
    {
        const char *box;
        const TChoiceBox &showing;
        const TChoiceBox &changing;
        int showIndex;
        const char *showText;
        int changeIndex;
        const char *changeText;
    } cases[] = {
        {"frame size", show.VideoSize, change.VideoSize, -1, "1000x500", -1, ""},
        {"video bit rate", show.VideoBitRate, change.VideoBitRate, -1, "", -1, ""},
        {"frame rate (list only)", show.FrameRate, change.FrameRate, -1, "", -1, ""},
        {"video encoder", show.VideoEncoder, change.VideoEncoder, 1, "mpeg-4", 1, "mpeg-4"},
        {"sample rate beyond the list", show.SampleRate, change.SampleRate, -1, "", -1, ""},
        {"audio bit rate", show.AudioBitRate, change.AudioBitRate, -1, "112", -1, ""},
        {"channel", show.Channel, change.Channel, 0, "as source", 0, "as source"},
        {"volume", show.Volume, change.Volume, -1, "", -1, ""},
        {"audio encoder", show.AudioEncoder, change.AudioEncoder, 1, "mp3", 1, "mp3"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.showing.Index, c.showIndex) << c.box;
        EXPECT_EQ(c.showing.Text, QString(c.showText)) << c.box;
        EXPECT_EQ(c.changing.Index, c.changeIndex) << c.box;
        EXPECT_EQ(c.changing.Text, QString(c.changeText)) << c.box;
    }
    // Entries come from the shipped profile: the frame size list starts with "as source" and the
    // volume list has 12 entries.
    EXPECT_EQ(show.VideoSize.Entries.first(), "as source");
    EXPECT_EQ(show.Volume.Entries.size(), 12);
}

// A stored paraZoom is matched case-sensitively against full, lbox and pan (indices 0 to 2), and
// "center" clears the choice to -1. Any other text, such as "Lbox" or "wide", leaves the index
// chosen before loading. With no key at all, the box lands on 0.
TEST_F(FormatChoicesTest, TheStoredZoomPicksItsEntryCenterNoneAndAnythingElseNothing)
{
    // Section formatInfo1 is in neither shipped file: the first case finds no zoom at all.
    const struct
    {
        const char *stored; // nullptr: no key
        int before;
        int after;
    } cases[] = {
        {nullptr, 2, 0},   {"full", 2, 0}, {"lbox", 0, 1}, {"pan", 0, 2},
        {"center", 1, -1}, {"Lbox", 2, 2}, {"wide", 1, 1},
    };
    // Keys written by earlier rows stay in the settings file, so the missing-key row must run
    // first.
    for (const auto &c : cases) {
        if (c.stored)
            settings("1", {{"paraZoom", c.stored}});
        TFormatChoices choices;
        // A starting index different from the expected result shows whether loading changed the
        // box or left it alone.
        choices.Zoom.Choose(c.before);
        LoadFormatChoices(choices, "1", TLoadRule::Showing);
        EXPECT_EQ(choices.Zoom.Index, c.after) << (c.stored ? c.stored : "(missing)");
    }
}

TEST_F(FormatChoicesTest, GroupsAreUsableByTheirEncoderLists)
{
    // "null" stands for no list, so 206 keeps its audio encoders but loses the bit rate box.
    profile("206", {{"AudioBitRate", "null"}});
    const struct
    {
        const char *code;
        bool video, audio, audioBitRate;
    } cases[] = {
        {"103", true, true, true},
        {"200", false, true, true},  // an audio format has no video encoder list
        {"206", false, true, false}, // sound without a bit rate list
        {"999", false, false, false} // a section the profile does not have
    };
    for (const auto &c : cases) {
        const TFormatChoices choices = loaded(c.code);
        EXPECT_EQ(choices.VideoGroupEnabled(), c.video) << c.code;
        EXPECT_EQ(choices.AudioGroupEnabled(), c.audio) << c.code;
        EXPECT_EQ(choices.AudioBitRateEnabled(), c.audioBitRate) << c.code;
    }
}

// ChooseProfileDefaults ignores stored settings and typed text. Each box gets the profile's
// default index: the frame size returns to entry 0 and zoom to full screen (0). A profile default
// beyond the list, such as iSampleRate 40, leaves the box empty at -1.
TEST_F(FormatChoicesTest, DefaultChoosesTheProfilesEntriesAndFullScreen)
{
    settings("103", {{"iVideoBitRate", "2"}, {"paraZoom", "pan"}, {"iVolume", "0"}});
    profile("103", {{"iSampleRate", "40"}}); // no such entry
    TFormatChoices c = loaded("103");
    c.VideoSize.SetText("640x480");
    ChooseProfileDefaults(c, "103");
    EXPECT_EQ(c.VideoSize.Index, 0);
    EXPECT_EQ(c.VideoSize.Text, "as source");
    EXPECT_EQ(c.VideoBitRate.Text, "2000");
    EXPECT_EQ(c.Zoom.Index, 0);
    EXPECT_EQ(c.Volume.Text, "100%");
    EXPECT_EQ(c.SampleRate.Index, -1);
    EXPECT_EQ(c.SampleRate.Text, "");
}

// Values are written as the Description, then every index key, then the para values in box order,
// with the h264 tuning keys right after paraVideoEncoder. A box set by text keeps index -1 and
// writes its text, as the frame size and audio bit rate show.
TEST_F(FormatChoicesTest, OkWritesEveryStepInOrder)
{
    TFormatChoices c = loaded("103");
    c.VideoSize.SetText("640x480");
    c.VideoBitRate.Choose(4); // 1000
    c.FrameRate.Choose(3);    // 25
    c.Zoom.Choose(2);         // pan
    c.SampleRate.Choose(4);   // 48000
    c.AudioBitRate.SetText("112");
    c.Channel.Choose(1);      // mono
    c.Volume.Choose(5);       // 150%
    c.AudioEncoder.Choose(1); // mp3
    const QStringList expected = {
        "formatInfo103/Description=H.264/MPEG-4 AVC Video (*.mp4)",
        "formatInfo103/iVideoSize=-1",
        "formatInfo103/iVideoBitRate=4",
        "formatInfo103/iVideoEncoder=0",
        "formatInfo103/iFrameRate=3",
        "formatInfo103/iSampleRate=4",
        "formatInfo103/iAudioBitRate=-1",
        "formatInfo103/iChannel=1",
        "formatInfo103/iVolume=5",
        "formatInfo103/iAudioEncoder=1",
        "formatInfo103/paraVideoSize=640x480",
        "formatInfo103/paraVideoBitRate=1000",
        "formatInfo103/paraFrameRate=25",
        "formatInfo103/paraZoom=pan",
        "formatInfo103/paraVideoEncoder=libx264",
        // h264: the profile's tuning values (paraBitExact is "false" there)
        "formatInfo103/paraMaxBitrate=10000",
        "formatInfo103/paraBufferSize=10000",
        "formatInfo103/paraLevel=40",
        "formatInfo103/paraQscale=23",
        "formatInfo103/paraGop=250",
        "formatInfo103/paraCoder=1",
        "formatInfo103/paraSampleRate=48000",
        "formatInfo103/paraAudioBitRate=112",
        "formatInfo103/paraChannel=1",
        "formatInfo103/paraVolume=384",
        "formatInfo103/paraAudioEncoder=libmp3lame",
    };
    // The third argument is written as the Description value.
    EXPECT_EQ(lines(FormatChoiceValues(c, "103", CatalogFormatText(103))), expected);

    TFormatList rows;
    TFormatNames names;
    BuildFormatList(rows, names);
    // SettingsOkValues writes the same format values first, then one lstformat key per row of the
    // built list, then the chosen format's name and code under settings; mid splits the result at
    // that boundary.
    const QStringList all = lines(SettingsOkValues(c, "103", CatalogFormatText(103), rows));
    EXPECT_EQ(all.mid(0, expected.size()), expected);
    EXPECT_EQ(all.mid(expected.size()),
              (QStringList{"lstformat/0=1", "lstformat/1=0", "lstformat/2=1", "lstformat/3=1",
                           "settings/FormatName=H.264/MPEG-4 AVC Video (*.mp4)", "settings/FormatCode=103"}));
}

// Each case changes the shipped H.264 choices and names what must (and must not) be written.
TEST_F(FormatChoicesTest, OkRulesOfTheTables)
{
    const struct
    {
        const char *name;
        Keys profile; // changes to the profile's section before loading
        std::function<void(TFormatChoices &)> choose;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {"gsm takes 8 kHz mono whatever was chosen",
         {{"AudioEncoder", "aac,gsm"}},
         [](TFormatChoices &c) {
             // With the list replaced by aac,gsm, index 1 is gsm; the sample rate and channel
             // chosen next must then be overridden by the gsm rule.
             c.AudioEncoder.Choose(1);
             c.SampleRate.Choose(3); // 44100
             c.Channel.Choose(2);    // stereo
         },
         {"paraAudioEncoder=libgsm", "paraSampleRate=8000", "paraChannel=1"},
         {"paraSampleRate=44100", "paraChannel=2"}},
        {"a volume entry of 110 is none of the table's",
         {{"Volume", "100%,110%"}},
         [](TFormatChoices &c) { c.Volume.Choose(1); },
         {"iVolume=1"},
         {"paraVolume"}},
        {"a volume of 0 stores nothing",
         {{"Volume", "0%"}},
         [](TFormatChoices &c) { c.Volume.Choose(0); },
         {},
         {"paraVolume"}},
        {"no zoom choice stores no zoom", {}, [](TFormatChoices &c) { c.Zoom.Choose(3); }, {}, {"paraZoom"}},
        {"an encoder the table does not know stores none",
         {{"VideoEncoder", "h266,mpeg-4"}},
         [](TFormatChoices &c) { c.VideoEncoder.Choose(0); },
         {"iVideoEncoder=0"},
         {"paraVideoEncoder", "paraGop"}},
        {"display names match in any letter case",
         {{"VideoEncoder", "H264"}, {"AudioEncoder", "PCM_MULAW ,aac"}}, // the blank is part of the name
         [](TFormatChoices &c) {
             // Index 0 is the only or first entry of each replaced list, so this case tests the
             // table lookup on "H264" and "PCM_MULAW ".
             c.VideoEncoder.Choose(0);
             c.AudioEncoder.Choose(0);
         },
         {"paraVideoEncoder=libx264", "paraGop=250", "paraAudioEncoder=pcm_mulaw"},
         {}},
        {"channel names match exactly",
         {{"Channel", "Mono 1 channel"}},
         [](TFormatChoices &c) { c.Channel.Choose(0); },
         {},
         {"paraChannel"}},
        {"tuning: true is copied as written, numbers must be above 0, the coder 0 or more",
         {{"paraBitExact", "TRUE"}, {"paraGop", "0"}, {"paraCoder", "0"}, {"paraLevel", ""}},
         [](TFormatChoices &) {},
         {"paraBitExact=TRUE", "paraCoder=0"},
         {"paraGop", "paraLevel"}},
        {"tuning is for h264 only",
         {},
         [](TFormatChoices &c) { c.VideoEncoder.Choose(1); },
         {"paraVideoEncoder=mpeg4"},
         {"paraMaxBitrate", "paraCoder"}},
    };
    for (const auto &c : cases) {
        // Keys only: every value comes from the one formatInfo103 section, so the section is left
        // off.
        QStringList written;
        for (const IniValue &v : FormatChoiceValues(changed(c.profile, c.choose), "103", "name"))
            written.append(v.Key + "=" + v.Value);
        // A key written twice (the gsm rule) counts with its last value.
        auto lastOf = [&](const QString &key) {
            QString last;
            for (const QString &w : written)
                if (w.section('=', 0, 0) == key)
                    last = w;
            return last;
        };
        for (const QString &p : c.present)
            EXPECT_EQ(lastOf(p.section('=', 0, 0)), p) << c.name;
        // An absent entry with '=' forbids only that key=value as the last value, so the key may
        // still be written with another value; an entry without '=' forbids the key altogether.
        for (const QString &a : c.absent) {
            if (a.contains('='))
                EXPECT_NE(lastOf(a.section('=', 0, 0)), a) << c.name;
            else
                EXPECT_TRUE(lastOf(a).isEmpty()) << c.name << ": " << a.toStdString();
        }
    }
}

// Each case makes a value fail integer parsing; FormatChoiceValues must throw EConversionError
// with the quoted text rather than return a partial list.
TEST_F(FormatChoicesTest, ValuesThatCannotBeReadStopOkBeforeAnythingIsWritten)
{
    const struct
    {
        const char *name;
        Keys profile;
        std::function<void(TFormatChoices &)> choose;
        const char *message;
    } cases[] = {
        {"no volume chosen", {}, [](TFormatChoices &c) { c.Volume.Choose(-1); }, "'' is not a valid integer value"},
        {"a volume entry that is no number",
         {{"Volume", "loud!"}},
         [](TFormatChoices &c) { c.Volume.Choose(0); },
         "'loud' is not a valid integer value"},
        {"a tuning value that is no number",
         {{"paraGop", "often"}},
         [](TFormatChoices &) {},
         "'often' is not a valid integer value"},
    };
    // The volume case quotes 'loud' without its last character, and no volume choice at all quotes
    // an empty text.
    for (const auto &c : cases) {
        try {
            FormatChoiceValues(changed(c.profile, c.choose), "103", "name");
            // Reached only when nothing was thrown.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EConversionError &e) {
            EXPECT_EQ(QString::fromStdString(e.what()), c.message) << c.name;
        }
    }
}

} // namespace
