/*
 * Tests the rules behind the main window with no window on screen. These cover error box text,
 * output-folder choice, step buttons, volume and mute, the about line, progress and file-info
 * texts, the batch time estimate, the checks applied when adding files, the background duration
 * reader and the list's column widths. Most are pure functions driven by tables of cases. The
 * Adding fixture installs the data files and points the output folder into the test's temporary
 * folder. The two reader tests use worker threads and wait for them to finish before reading
 * results by index.
 */
#include "Media.h"
#include "TestEnv.h"
#include "core/DataFiles.h"
#include "core/FormatCatalog.h"
#include "core/GlobalUnit.h"
#include "jobs/DurationReader.h"
#include "jobs/FileList.h"
#include "windowlogic/BatchEstimate.h"
#include "windowlogic/FileInfoText.h"
#include "windowlogic/ListColumns.h"
#include "windowlogic/ProgressText.h"
#include "windowlogic/WindowRules.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using media::Fixture;

// The full stop depends on the code of the last character. '.' and anything below it, such as '!'
// and ')', stays as it is. Anything above, such as digits and '/', gets a '.' appended. An empty
// message stays empty.
TEST(WindowRules, ErrorBoxTextAddsAFullStopUnlessTheMessageEndsLowEnough)
{
    const struct
    {
        const char *message;
        const char *shown;
    } cases[] = {
        {"Cannot ClearTasks while working", "Cannot ClearTasks while working."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},            // '!' sorts below '.'
        {"a (b)", "a (b)"},            // ')' too
        {"size 0x480", "size 0x480."}, // digits sort above '.'
        {"path/", "path/."},           // '/' is just above '.'
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
}

// Writability is supplied as a callback. An empty pick or the folder already shown changes
// nothing, and "/tm" is too short to count as a folder. The user name is trimmed ("  me " becomes
// "me") before it goes into the warning, and Fallback returns the fallback folder passed in.
TEST(WindowRules, BrowseChoices)
{
    auto writable = [](const QString &dir) { return dir != "/read/only"; };
    const QString fallback = "/home/me/videoconverter";
    const struct
    {
        const char *picked;
        TOutputDirChoice::Kind action;
        const char *dir;
        const char *warning;
    } cases[] = {
        {"", TOutputDirChoice::Unchanged, "", ""},
        {"/out/now", TOutputDirChoice::Unchanged, "", ""}, // the folder shown already
        {"/tm", TOutputDirChoice::Invalid, "", "The path /tm is not a valid directory."},
        {"/srv/videos", TOutputDirChoice::Accepted, "/srv/videos", ""},
        {"/read/only", TOutputDirChoice::Fallback, "/home/me/videoconverter",
         "You login as me .You don't have permission to write to directory:/read/only"},
    };
    for (const auto &c : cases) {
        const TOutputDirChoice choice = ChooseOutputDir(c.picked, "/out/now", writable, "  me ", fallback);
        EXPECT_EQ(choice.Action, c.action) << c.picked;
        EXPECT_EQ(choice.Dir, QString(c.dir)) << c.picked;
        EXPECT_EQ(choice.Warning, QString(c.warning)) << c.picked;
    }
}

TEST(WindowRules, StepButtonsVolumeAndMute)
{
    const struct
    {
        int selected, count;
        bool previous, next;
    } steps[] = {{0, 1, false, false}, {0, 3, false, true}, {1, 3, true, true}, {2, 3, true, false}};
    for (const auto &s : steps) {
        // Previous is enabled when something before the selection exists, and Next when something
        // after it exists. A single row enables neither.
        const TStepButtons b = StepButtonsFor(s.selected, s.count);
        EXPECT_EQ(b.Previous, s.previous) << s.selected << "/" << s.count;
        EXPECT_EQ(b.Next, s.next) << s.selected << "/" << s.count;
    }
    // Volumes from 0 to 128 are shown as stored. Anything outside that range, such as −5 or 129,
    // is shown as 64.
    for (const auto &[stored, shown] : {std::pair{0, 0}, {128, 128}, {77, 77}, {-5, 64}, {129, 64}, {200, 64}})
        EXPECT_EQ(VolumeForSetting(stored), shown) << stored;
    // Only 0 and 1 are kept as mute tags; every other stored value gives −1.
    for (const auto &[stored, tag] : {std::pair{0, 0}, {1, 1}, {3, -1}, {-1, -1}})
        EXPECT_EQ(MuteTagForSetting(stored), tag) << stored;
}

TEST(WindowRules, AboutYearLineShowsTheHostOnly)
{
    // The range always starts at 2007 and ends at the year passed in. The text after the host's
    // first slash is dropped when a path follows it.
    EXPECT_EQ(AboutYearLine("http://www.example.com/video/", 2026), "2007-2026 www.example.com");
    EXPECT_EQ(AboutYearLine("http://www.example.com/", 2026), "2007-2026 www.example.com/");
    EXPECT_EQ(AboutYearLine("http://www.example.com", 2027), "2007-2027 www.example.com");
    // A scheme longer than "http" is skipped whole.
    EXPECT_EQ(AboutYearLine("https://www.vintra.example/help/", 2026), "2007-2026 www.vintra.example");
}

// Percent is truncated, so 4999999 of 10000000 gives 49. It is capped at 100 when the current
// value passes the total, and it is 0 for a negative current value or a total of zero or less.
TEST(ProgressTexts, PercentStaysWithinTheBar)
{
    const struct
    {
        int64_t current, total;
        int percent;
    } cases[] = {{0, 10000000, 0}, {4999999, 10000000, 49}, {10000000, 10000000, 100}, {12000000, 10000000, 100},
                 {5000000, -1, 0}, {5000000, 0, 0},         {-40000, 10000000, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(ProgressPercent(c.current, c.total), c.percent) << c.current << "/" << c.total;
}

// Microseconds are truncated to whole seconds (12999999 gives 12), bytes are divided by 1000 and
// truncated (1408999 gives 1408 kb), and TaskIndex is shown one-based, so 1 of 5 reads "[2/5]".
// The percent is 12999999 / 95400000 ≈ 13.6%, truncated to 13.
TEST(ProgressTexts, LabelsOfAReport)
{
    TProgressInfo info;
    info.TaskIndex = 1;
    info.CurrentDuration = 12999999;
    info.TotalDuration = 95400000;
    info.CurrentSize = 1408999;
    const TProgressTexts t = ProgressTextsFor(info, 5, "/v/a.mkv");
    EXPECT_EQ(t.Percent, 13);
    EXPECT_EQ(t.Time, "12 Second");
    EXPECT_EQ(t.Length, "95 Second");
    EXPECT_EQ(t.Size, "1408 kb");
    EXPECT_EQ(t.Progress, "[2/5]");
    EXPECT_EQ(t.Output, "/v/a.mkv");
    info.TotalDuration = -1;
    EXPECT_EQ(ProgressTextsFor(info, 5, "x").Length, "unknown");

    // Fifty characters are shown whole. The sixty-character path keeps its first 44 characters,
    // then "..." and the extension.
    const QString fifty = "/videos/" + QString(38, QLatin1Char('a')) + ".mkv";
    ASSERT_EQ(fifty.size(), 50);
    EXPECT_EQ(ShortTaskCaption(fifty), fifty);
    const QString sixty = "/videos/" + QString(48, QLatin1Char('b')) + ".mkv";
    ASSERT_EQ(sixty.size(), 60);
    EXPECT_EQ(ShortTaskCaption(sixty), sixty.left(44) + "...mkv");
}

TEST(FileInfoTexts, NameDurationAndSoundFormat)
{
    // Names of up to 45 characters stay whole. Longer names keep 40 characters, then dots, the
    // extension and two spaces. A dot in a folder's name yields no extension, so only ".." and the
    // spaces follow.
    const QString name45 = "/media/" + QString(34, 'a') + ".mkv"; // 45 characters
    const QString name46 = "/media/" + QString(35, 'b') + ".mkv";
    const QString dottedFolder = "/media/holiday.2019/" + QString(30, 'c');
    EXPECT_EQ(ShortFileName(name45), name45) << "shorter than 46: whole";
    EXPECT_EQ(ShortFileName(name46), name46.left(40) + "...mkv  ");
    EXPECT_EQ(ShortFileName(dottedFolder), dottedFolder.left(40) + "..  ")
        << "a dot in a folder's name is no extension";

    // Microseconds are shown as seconds with three decimals, truncated, so 999 µs reads 0.000. A
    // negative length also reads 0.000.
    const struct
    {
        int64_t us;
        const char *text;
    } durations[] = {
        {5000, "0.005 Second"}, {83040000, "83.040 Second"},     {-1, "0.000 Second"},
        {999, "0.000 Second"},  {3600000000, "3600.000 Second"},
    };
    for (const auto &d : durations)
        EXPECT_EQ(DurationText(d.us), d.text) << d.us;

    // The format runs from "Audio: " to the first comma, or to the end when there is none. A
    // stream line with no "Audio: " gives empty text.
    EXPECT_EQ(AudioFormatOf("Stream #0:1: Audio: mp3, 44100 Hz, stereo"), "mp3");
    EXPECT_EQ(AudioFormatOf("Stream #0:1(eng): Audio: aac (LC) (mp4a / 0x6134706D), 48000 Hz, 5.1"),
              "aac (LC) (mp4a / 0x6134706D)");
    EXPECT_EQ(AudioFormatOf("Stream #0:0: Audio: flac"), "flac") << "no comma: to the end";
    EXPECT_EQ(AudioFormatOf("Stream #0:0: Video: h264, yuv420p"), "");
}

TEST(BatchEstimate, TimeLeftFollowsTheSpeedSoFar)
{
    // Lengths are in microseconds, with −1 for unknown. The second argument is the start time on
    // the same clock that every later call passes.
    TBatchEstimate e;
    // Three files of 60 s, 30 s and an unknown length.
    e.Begin({60000000, 30000000, -1}, 0);
    EXPECT_EQ(e.Text(0), "Files done: 0 of 3, estimating the time left");
    e.Progress(0, 20000000, 1000000);
    // With only 1 s of work, no estimate is given. At 4 s there is enough.
    EXPECT_FALSE(e.TimeLeft(1000000)) << "one second of work is too little to go on";
    // 20 s of media in 4 s of work: 5× real time; 70 s left take 14 s.
    e.Progress(0, 20000000, 4000000);
    EXPECT_EQ(*e.TimeLeft(4000000), 14000000);
    EXPECT_EQ(e.Text(4000000), "Files done: 0 of 3, less than a minute left");
    // Paused time does not count as work.
    e.Pause(4000000);
    e.Resume(64000000);
    EXPECT_EQ(*e.TimeLeft(64000000), 14000000);
    e.TaskEnded(0, 64000000);
    EXPECT_EQ(e.Done(), 1);
    // Reports never go back, and stay within the task's length.
    e.Progress(1, 10000000, 66000000);
    e.Progress(1, 5000000, 66000000);
    // Task 1 is 30 s long, so the 99 s report is capped at 30 s, and the 5 s report after 10 s is
    // ignored.
    e.Progress(1, 99000000, 66000000);
    e.TaskEnded(1, 66000000);
    // The task of unknown length still counts once it ends, so all three are done.
    e.TaskEnded(2, 67000000);
    EXPECT_EQ(e.Text(67000000), "Files done: 3 of 3");
}

// Whole minutes appear to be rounded: 65 s gives 1 min and 150 s gives 3. 3599 s reads as 1 h, and
// 3900 s as 1 h 5 min.
TEST(BatchEstimate, TimeLeftTexts)
{
    const struct
    {
        int64_t us;
        const char *text;
    } cases[] = {{0, "less than a minute left"}, {59000000, "less than a minute left"},
                 {65000000, "about 1 min left"}, {150000000, "about 3 min left"},
                 {3599000000, "about 1 h left"}, {3900000000, "about 1 h 5 min left"}};
    for (const auto &c : cases)
        EXPECT_EQ(TimeLeftText(c.us), c.text) << c.us;
}

class Adding : public GlobalEnv
{
protected:
    void SetUp() override
    {
        GlobalEnv::SetUp();
        ASSERT_TRUE(InstallDataFiles(dataFolder()));
        // The rows and add settings read in these tests point into the temporary folder, not into
        // a user's real output folder.
        GlobalObject->Settings().writeString("settings", "OutPutDir", tempPath("out"));
    }
};

TEST_F(Adding, CandidatesKeepTheOrderAndSkipWhatCannotBeARow)
{
    QDir().mkpath(tempPath("folder"));
    TFileList list;
    list.append(MakeFileRow(Fixture("clip.mp4"), 3000000, ReadAddSettings()));
    const QStringList paths = {Fixture("tone.wav"),  Fixture("clip.mp4"), tempPath("folder"),
                               tempPath("gone.mkv"), Fixture("clip.mkv"), Fixture("tone.wav")};
    // The result keeps the given order. It drops the file already in the list, the folder, the
    // path that does not exist and the second copy of tone.wav.
    EXPECT_EQ(CandidatePaths(list, paths), (QStringList{Fixture("tone.wav"), Fixture("clip.mkv")}));
}

TEST_F(Adding, AFolderDroppedBringsItsMediaFilesByName)
{
    const QString folder = tempPath("drop");
    QDir().mkpath(folder + "/inner");
    for (const char *name : {"b.MKV", "a.mp3", "notes.txt", "c.webm", "inner/d.mp4"})
        writeAll(folder + "/" + name, "x");
    // single.bin is never created, yet it is returned as given. Only folders are opened and
    // filtered.
    const QStringList found = ExpandDroppedPaths({folder, tempPath("single.bin")});
    // One level only, media extensions in any letter case (WebM among them), then the
    // plain file as given.
    EXPECT_EQ(found, (QStringList{folder + "/a.mp3", folder + "/b.MKV", folder + "/c.webm", tempPath("single.bin")}));
}

TEST_F(Adding, TheFilterIsTheDialogsText)
{
    const QString filter = AddFilesFilter();
    EXPECT_TRUE(filter.startsWith("All Supported Video Formats|*.AVI;*.AVM;*.ASF;*.WMV;*.AVS;*.FLV;*.MKV;"));
    EXPECT_TRUE(filter.contains("|MPEG Layer II Compressed Audio files (*.mp2)|*.mp2|"));
    EXPECT_TRUE(filter.endsWith("|All files (*.*)|*.*"));
    // The filter alternates a description with its patterns, so 42 entries split into 84 parts.
    EXPECT_EQ(filter.split('|').size(), 42 * 2);
    EXPECT_TRUE(filter.contains("|Maceomeida Flash files (*.swf)|*.swf|"));
}

// The two "All Supported" entries offer every file the program reads: whatever a single
// entry names, whatever the output formats write, and the common video containers.
TEST_F(Adding, TheAllSupportedEntriesCoverEveryExtension)
{
    // Parts 1 and 3 are the patterns of the two "All Supported" entries. Each later pair is a
    // single entry's description and patterns. extensions() strips "*.", lowercases the rest and
    // drops "*.*".
    const QStringList parts = AddFilesFilter().split('|');
    auto extensions = [](const QString &patterns) {
        QStringList found;
        for (const QString &pattern : patterns.split(';', Qt::SkipEmptyParts))
            if (pattern != "*.*")
                found.append(pattern.mid(2).toLower());
        return found;
    };
    const QStringList video = extensions(parts[1]);
    const QStringList all = video + extensions(parts[3]);
    for (int i = 4; i + 1 < parts.size(); i += 2)
        for (const QString &ext : extensions(parts[i + 1]))
            EXPECT_TRUE(all.contains(ext)) << parts[i].toStdString() << ": " << ext.toStdString();
    // Every catalog format's FileExt must be openable as well, so a converted file can be added
    // back.
    for (int code : CatalogFormatCodes()) {
        const QString ext = GlobalObject->Formats().readString(FormatSection(code), "FileExt", "");
        EXPECT_TRUE(all.contains(ext.toLower())) << code << ": " << ext.toStdString();
    }
    for (const char *ext : {"webm", "mkv", "m2ts", "mts", "ts", "ogv", "3gp", "flv", "mp4", "mov"})
        EXPECT_TRUE(video.contains(ext)) << ext;
    // A drop brings the same files as the dialog offers.
    for (const QString &ext : all)
        EXPECT_TRUE(MediaExtensions().contains(ext)) << ext.toStdString();
}

TEST_F(Adding, DurationsAreReadInTheBackgroundAndKeptByIndex)
{
    // text.txt and empty.mp4 cannot be opened. They still end up Ready, with Opened false, while
    // results stay at their paths' indexes whatever order the two workers finish in.
    const QStringList paths = {Fixture("clip.mkv"), Fixture("text.txt"), Fixture("tone.mp3"), Fixture("empty.mp4"),
                               Fixture("long.mkv")};
    std::atomic<int> reads = 0;
    TDurationReader reader(paths, 2, [&] { ++reads; });
    ASSERT_TRUE(WaitFor([&] { return reader.Finished(); })) << "the readers never finished";
    const bool opened[] = {true, false, true, false, true};
    const int seconds[] = {3, -1, 3, -1, 30};
    for (int i = 0; i < reader.Count(); ++i) {
        const TDurationReader::Result r = reader.At(i);
        EXPECT_TRUE(r.Ready) << i;
        EXPECT_EQ(r.Opened, opened[i]) << i;
        if (opened[i]) {
            EXPECT_EQ(r.Duration / 1000000, seconds[i]) << i;
        }
    }
    // The callback runs at least once for each of the five files.
    EXPECT_GE(reads.load(), 5);
}

TEST_F(Adding, CancelledReadingStopsStartingFiles)
{
    QStringList paths;
    for (int i = 0; i < 200; ++i)
        paths.append(Fixture("clip.mkv"));
    // Each worker waits after its first file until the test cancels: then no worker may
    // start another one.
    std::mutex mutex;
    std::condition_variable released;
    bool go = false;
    // The reader's address is not known until its constructor returns. The callback therefore
    // waits for go, which is set under the same mutex only after self has been filled in.
    TDurationReader *self = nullptr;
    TDurationReader reader(paths, 2, [&] {
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return go; });
        self->Cancel();
    });
    {
        std::lock_guard lock(mutex);
        self = &reader;
        go = true;
    }
    released.notify_all();
    ASSERT_TRUE(WaitFor([&] { return reader.Finished(); })) << "the readers never finished";
    int ready = 0;
    for (int i = 0; i < reader.Count(); ++i)
        ready += reader.At(i).Ready;
    // Each of the two workers blocks after its first file until the cancel, so at most two results
    // can be Ready.
    EXPECT_LE(ready, 2) << "one file a worker, read before the cancel";
    EXPECT_TRUE(reader.Cancelled());
}

} // namespace

namespace {

TEST(ListColumns, StoredWidthsAreReadOnlyWhenWhole)
{
    // Widths are accepted only as exactly the expected count of numbers, each in a plausible
    // range. A missing or extra entry, a letter, a negative value, 999999 or 3 each give an empty
    // result, so the defaults apply.
    EXPECT_EQ(ParseColumnWidths("140,65,90,200,60", 5), (std::vector<int>{140, 65, 90, 200, 60}));
    EXPECT_EQ(ColumnWidthsText({140, 65, 90, 200, 60}), "140,65,90,200,60");
    for (const char *damaged : {"", "140,65,90,200", "140,65,90,200,60,5", "140,65,x,200,60", "140,65,90,200,-4",
                                "140,65,90,200,999999", "140,65,90,3,60"})
        EXPECT_TRUE(ParseColumnWidths(damaged, 5).empty()) << damaged;
}

// At 735 the 260 extra pixels go to the source and destination in proportion to their defaults
// (140 and 120), giving 280 and 240. With stored widths, the source gets what the other four
// leave: 735 − 540 = 195. When nothing is left, as at 300 and 400, the source still gets 100.
TEST(ListColumns, TheSourceTakesWhatTheOthersLeave)
{
    const std::vector<int> defaults = {140, 65, 90, 120, 60};
    const struct
    {
        const char *name;
        int available;
        std::vector<int> stored;
        std::vector<int> expected;
    } cases[] = {
        {"defaults at the dialog's own width: nothing to share", 475, {}, {140, 65, 90, 120, 60}},
        {"a narrow list keeps the source readable", 300, {}, {100, 65, 90, 120, 60}},
        {"a wider list shares its room between source and destination", 735, {}, {280, 65, 90, 240, 60}},
        {"stored widths stay; the source takes the rest", 735, {10, 80, 90, 300, 70}, {195, 80, 90, 300, 70}},
        {"stored widths wider than the list", 400, {10, 80, 90, 300, 70}, {100, 80, 90, 300, 70}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FitColumnWidths(c.available, defaults, c.stored, 3, 100), c.expected) << c.name;
}

} // namespace
