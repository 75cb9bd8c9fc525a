/*
 * Checks the profile and settings files shipped as Qt resources against the catalogue and the
 * encoder tables, then checks that InstallDataFiles copies them into a data folder. Profile reads
 * one format's section of the profile file. Its list and defaultEntry helpers turn a comma list,
 * and the list's "i" index key, into the entries the settings dialog offers and the entry it
 * preselects. The settings test compares each shipped settings section with the defaults worked
 * out through Profile.
 */
#include "TestEnv.h"
#include "core/DataFiles.h"
#include "core/EncoderTables.h"
#include "core/FormatCatalog.h"
#include "engine/EncoderNames.h"
#include "platform/IniFile.h"

#include <QRegularExpression>

namespace {

const QString kProfile = ":/vintra/vintraformat.ini";
const QString kSettings = ":/vintra/vintraconverter.ini";

// These keys hold choice lists, and each has a companion key with an "i" prefix that gives the
// preselected index.
const char *const kListKeys[] = {"VideoSize",  "VideoBitRate", "FrameRate", "VideoEncoder", "AudioBitRate",
                                 "SampleRate", "AudioEncoder", "Channel",   "Volume"};
const char *const kRangeKeys[] = {"VideoBitRate", "FrameRate", "AudioBitRate", "SampleRate"};
// A profile carries these tuning keys exactly when its video encoder list contains "h264".
const char *const kTuningKeys[] = {"paraBitExact", "paraMaxBitrate", "paraBufferSize", "paraLevel",
                                   "paraQscale",   "paraGop",        "paraCoder"};

bool isNumber(const QString &text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

struct Profile
{
    int code;
    QString section;
    IniFile ini{kProfile};

    explicit Profile(int c)
        : code(c)
        , section(FormatSection(c))
    {}
    // A missing key reads as "null", which ParseChoiceList turns into no list, so list() then
    // gives an empty list.
    QString value(const char *key) const { return ini.readString(section, key, "null"); }
    QStringList list(const char *key) const { return ParseChoiceList(value(key)).value_or(QStringList{}); }
    // The entry the "i" key chooses, or nothing when the list has none there.
    std::optional<QString> defaultEntry(const char *key) const
    {
        const QStringList entries = list(key);
        // A missing "i" key selects entry 0. A negative index, or one past the end, counts as no
        // default.
        const int i = ini.readInteger(section, QStringLiteral("i") + key, 0);
        if (i < 0 || i >= entries.size())
            return std::nullopt;
        return entries[i];
    }
};

TEST(ShippedProfiles, ContainerAndExtensionPerFormat)
{
    const std::map<int, std::pair<QString, QString>> expected = {
        {0, {"mov", "mov"}},     {100, {"mpeg", "mpg"}},     {101, {"vob", "mpg"}},   {102, {"mp4", "mp4"}},
        {103, {"mp4", "mp4"}},   {104, {"avi", "avi"}},      {105, {"asf", "wmv"}},   {106, {"avi", "avi"}},
        {107, {"avi", "avi"}},   {108, {"dv", "dv"}},        {109, {"dv", "dv"}},     {200, {"mp3", "mp3"}},
        {201, {"aac", "aac"}},   {202, {"m4a", "m4a"}},      {203, {"asf", "wma"}},   {204, {"wav", "wav"}},
        {205, {"ogg", "ogg"}},   {206, {"ac3", "ac3"}},      {300, {"mp4", "mp4"}},   {301, {"webm", "webm"}},
        {302, {"webm", "webm"}}, {303, {"matroska", "mkv"}}, {304, {"opus", "opus"}}, {305, {"flac", "flac"}},
    };
    // expected.at throws for a code that is missing from the table, so every catalogue format
    // needs an entry here.
    for (int code : CatalogFormatCodes()) {
        const Profile p(code);
        ASSERT_TRUE(p.ini.sectionExists(p.section)) << code;
        EXPECT_EQ(p.value("Format"), expected.at(code).first) << code;
        EXPECT_EQ(p.value("FileExt"), expected.at(code).second) << code;
    }
}

TEST(ShippedProfiles, ListsParseAndDefaultsAreInside)
{
    for (int code : CatalogFormatCodes()) {
        const Profile p(code);
        SCOPED_TRACE(p.section.toStdString());
        // Audio-only formats are the 200 range and the codes from 304 on. Only these may lack a
        // VideoEncoder key.
        const bool audioOnly = (code >= 200 && code < 300) || code >= 304;
        EXPECT_EQ(p.ini.valueExists(p.section, "VideoEncoder"), !audioOnly);
        for (const char *key : kListKeys) {
            SCOPED_TRACE(key);
            const QString v = p.value(key);
            // Any list key may be missing in an audio-only format, and AudioBitRate may be missing
            // in any format.
            if (v == "null") {
                EXPECT_TRUE(audioOnly || QString(key) == "AudioBitRate") << "only audio formats lack video lists";
                continue;
            }
            const QStringList entries = p.list(key);
            ASSERT_FALSE(entries.isEmpty());
            for (const QString &e : entries)
                EXPECT_FALSE(e.trimmed().isEmpty()) << "empty entry in " << v.toStdString();
            EXPECT_TRUE(p.defaultEntry(key).has_value()) << "default index outside the list";
        }
        EXPECT_TRUE(p.ini.valueExists(p.section, "AudioEncoder"));
    }
}

TEST(ShippedProfiles, RangeListsAscendAndStartAndEndWithNumbers)
{
    for (int code : CatalogFormatCodes()) {
        const Profile p(code);
        for (const char *key : kRangeKeys) {
            QStringList entries = p.list(key);
            if (entries.isEmpty())
                continue;
            SCOPED_TRACE(p.section.toStdString() + " " + key);
            // Constant-quality levels come first and stand outside the range.
            while (!entries.isEmpty() && IsQualityEntry(entries.first())) {
                // Only VideoBitRate may start with quality levels, and each one must be a level
                // that QualityLevelOf accepts.
                EXPECT_TRUE(QString(key) == "VideoBitRate" && QualityLevelOf(entries.first()))
                    << entries.first().toStdString();
                entries.removeFirst();
            }
            // After the quality levels, "as source" may come first, in any letter case. For
            // example, "as source,64,96,128" passes, while "128,96" fails on 96.
            if (entries.first().compare("as source", Qt::CaseInsensitive) == 0)
                entries.removeFirst();
            ASSERT_FALSE(entries.isEmpty());
            double previous = -1;
            for (const QString &e : entries) {
                ASSERT_TRUE(isNumber(e)) << e.toStdString();
                EXPECT_GT(e.toDouble(), previous) << e.toStdString();
                previous = e.toDouble();
            }
        }
    }
}

TEST(ShippedProfiles, EntriesAreOnesTheDialogKnowsAndTheLibrariesEncode)
{
    // A size is two positive integers joined by a lowercase x, with no leading zero, and both
    // numbers must be even: "1280x720" passes and "721x480" fails.
    const QRegularExpression size("^([1-9][0-9]*)x([1-9][0-9]*)$");
    for (int code : CatalogFormatCodes()) {
        const Profile p(code);
        SCOPED_TRACE(p.section.toStdString());
        for (const QString &e : p.list("VideoEncoder")) {
            // Each listed encoder must map to a stored name that the linked libraries can encode,
            // or to the copy encoder.
            const auto stored = StoredVideoEncoder(e);
            ASSERT_TRUE(stored) << e.toStdString();
            EXPECT_TRUE(EncoderExists(*stored) || IsCopyEncoder(*stored)) << stored->toStdString();
        }
        for (const QString &e : p.list("AudioEncoder")) {
            const auto stored = StoredAudioEncoder(e);
            ASSERT_TRUE(stored) << e.toStdString();
            EXPECT_TRUE(EncoderExists(*stored) || IsCopyEncoder(*stored)) << stored->toStdString();
        }
        for (const QString &e : p.list("Channel"))
            EXPECT_TRUE(StoredChannel(e)) << e.toStdString();
        for (const QString &e : p.list("Volume")) {
            EXPECT_TRUE(e.endsWith('%'));
            // Each entry is a percentage such as "100%", and the number before the sign must be
            // one that StoredVolume accepts.
            EXPECT_TRUE(StoredVolume(e.chopped(1).toInt())) << e.toStdString();
        }
        for (const QString &e : p.list("VideoSize")) {
            if (e == "as source")
                continue;
            const auto m = size.match(e);
            ASSERT_TRUE(m.hasMatch()) << e.toStdString();
            EXPECT_EQ(m.captured(1).toInt() % 2, 0) << e.toStdString();
            EXPECT_EQ(m.captured(2).toInt() % 2, 0) << e.toStdString();
        }
        for (const char *key : {"paraVideoBitRate", "paraSampleRate", "paraAudioBitRate"}) {
            const QString v = p.ini.readString(p.section, key, "");
            // These keys must be present: a missing one reads as empty, which is neither "as
            // source" nor a number.
            EXPECT_TRUE(v.compare("as source", Qt::CaseInsensitive) == 0 || (isNumber(v) && v.toDouble() > 0))
                << key << "=" << v.toStdString();
        }
        const bool h264 = p.list("VideoEncoder").contains("h264");
        for (const char *key : kTuningKeys) {
            EXPECT_EQ(p.ini.valueExists(p.section, key), h264) << key;
            // Every tuning key except paraBitExact must parse as an integer of 0 or more.
            if (h264 && QString(key) != "paraBitExact") {
                int v = -1;
                EXPECT_TRUE(ParseIniInteger(p.ini.readString(p.section, key, ""), v) && v >= 0) << key;
            }
        }
    }
}

// The shipped settings file holds, per format, what the settings dialog's OK writes for
// that format's default choices, with letterbox zoom and the volume unchanged.
TEST(ShippedSettings, EachSectionIsTheProfileDefaults)
{
    const IniFile s(kSettings);
    // The shipped settings start on format 103, stored with its catalogue name.
    EXPECT_EQ(s.readString("settings", "FormatCode", ""), "103");
    EXPECT_EQ(s.readString("settings", "FormatName", ""), CatalogFormatText(103));
    for (int code : CatalogFormatCodes()) {
        const Profile p(code);
        const QString sec = p.section;
        SCOPED_TRACE(sec.toStdString());
        ASSERT_TRUE(s.sectionExists(sec));
        EXPECT_EQ(s.readString(sec, "Description", ""), CatalogFormatText(code));
        for (const char *key : kListKeys) {
            const auto entry = p.defaultEntry(key);
            // The stored index must equal the profile's when that index finds an entry. It must be
            // -1 when the list is missing or the index falls outside it. A missing key reads as
            // -99, which fails in both cases.
            EXPECT_EQ(s.readInteger(sec, QStringLiteral("i") + key, -99),
                      entry ? p.ini.readInteger(sec, QStringLiteral("i") + key, 0) : -1)
                << key;
        }
        // The "<missing>" fallback makes the key required even when the profile has no default; in
        // that case its value must be empty.
        for (const char *key : {"VideoSize", "VideoBitRate", "FrameRate", "SampleRate", "AudioBitRate"})
            EXPECT_EQ(s.readString(sec, QStringLiteral("para") + key, "<missing>"), p.defaultEntry(key).value_or(""))
                << key;
        EXPECT_EQ(s.readString(sec, "paraZoom", ""), "lbox");
        EXPECT_EQ(s.readString(sec, "paraVolume", ""), "256");
        // The channel and the audio encoder are stored in their mapped form, not as the profile's
        // entry text.
        EXPECT_EQ(s.readString(sec, "paraChannel", "<missing>"), StoredChannel(*p.defaultEntry("Channel")).value());
        EXPECT_EQ(s.readString(sec, "paraAudioEncoder", "<missing>"),
                  StoredAudioEncoder(*p.defaultEntry("AudioEncoder")).value());
        const auto video = p.defaultEntry("VideoEncoder");
        // A format without a video encoder list must have no paraVideoEncoder key at all.
        EXPECT_EQ(s.readString(sec, "paraVideoEncoder", "<missing>"),
                  video ? StoredVideoEncoder(*video).value() : QString("<missing>"));
        const bool h264 = video && *video == "h264";
        // paraGop is present exactly when the preselected video encoder is h264.
        EXPECT_EQ(s.valueExists(sec, "paraGop"), h264);
    }
}

class DataFilesTest : public TestEnv
{};

TEST_F(DataFilesTest, InstallsMissingFilesAndNeverOverwrites)
{
    // The existing settings file is kept byte for byte, while the missing profile file is copied
    // from the resources. The second round switches which of the two files exists.
    const QString dir = dataFolder();
    writeAll(dir + "vintraconverter.ini", "[settings]\nFormatCode=0\n");
    ASSERT_TRUE(InstallDataFiles(dir));
    EXPECT_EQ(readAll(dir + "vintraformat.ini"), readAll(kProfile));
    EXPECT_EQ(readAll(dir + "vintraconverter.ini"), "[settings]\nFormatCode=0\n");

    QFile::remove(dir + "vintraconverter.ini");
    writeAll(dir + "vintraformat.ini", "user's own");
    ASSERT_TRUE(InstallDataFiles(dir));
    EXPECT_EQ(readAll(dir + "vintraformat.ini"), "user's own");
    EXPECT_EQ(readAll(dir + "vintraconverter.ini"), readAll(kSettings));
    // The copy is an ordinary file the user (and the settings dialog) can write.
    IniFile(dir + "vintraconverter.ini").writeString("settings", "mute", "1");
}

TEST_F(DataFilesTest, FailsWithoutHarmWhereNothingCanBeWritten)
{
    // A plain file stands where a folder would have to be created, so nothing can be written under
    // it. The call returns false and leaves the file untouched.
    writeAll(tempPath("blocker"), "file");
    EXPECT_FALSE(InstallDataFiles(tempPath("blocker/vintra/")));
    EXPECT_EQ(readAll(tempPath("blocker")), "file");
}

} // namespace
