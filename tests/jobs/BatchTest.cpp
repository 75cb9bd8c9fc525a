/*
 * Runs batch building against the real engine with the shipped settings and profiles.
 * AddFilesToList probes each path and adds the convertible ones as rows. BuildBatch turns checked
 * rows into engine tasks in row order, writes their row indices into rows, applies the priority
 * setting and reports the rows it left out. ConnectFrameHook then lets a started run draw each
 * task's own record, and OpenCopiesOf reads /proc/self/fd to show that no source stays open
 * between these steps.
 */
#include "Media.h"
#include "RecordingShell.h"
#include "TestEnv.h"
#include "core/DataFiles.h"
#include "core/GlobalUnit.h"
#include "engine/TFFmpegVCL.h"
#include "jobs/ConversionRun.h"
#include "jobs/JobBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <atomic>

namespace {

using media::Fixture;

// The shipped settings and profiles (H.264 MP4 chosen), output into a folder of the test.
class Batch : public GlobalEnv
{
protected:
    void SetUp() override
    {
        GlobalEnv::SetUp();
        // Data files are installed before each test, and the output folder points into the test's
        // temp area, so every destination lands under "out".
        ASSERT_TRUE(InstallDataFiles(dataFolder()));
        GlobalObject->Settings().writeString("settings", "OutPutDir", tempPath("out"));
    }
    // How many of the process's open files are the given one.
    static int OpenCopiesOf(const QString &file)
    {
        // Entries of /proc/self/fd are links to the open files; comparing canonical paths counts
        // each descriptor that names the file.
        const QString target = QFileInfo(file).canonicalFilePath();
        int n = 0;
        for (const QFileInfo &fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files))
            n += fd.symLinkTarget() == target;
        return n;
    }
    // Each test gets a fresh engine, list and row map; BuildBatch fills the map with one list row
    // per task.
    TFFmpegVCL engine;
    TFileList list;
    TTaskRows rows;
};

TEST_F(Batch, AddingSkipsWhatCannotBeConverted)
{
    QDir().mkpath(tempPath("folder"));
    // Only the first clip and the audio-only tone are added. The duplicate, the folder, the
    // missing file and the text file are skipped.
    const QStringList paths = {Fixture("clip.mkv"),     Fixture("clip.mkv"), tempPath("folder"),
                               tempPath("missing.mp4"), Fixture("text.txt"), Fixture("tone.wav")};
    EXPECT_EQ(AddFilesToList(list, paths, engine), 2);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(AddFilesToList(list, {Fixture("clip.mkv")}, engine), 0) << "already listed";
    const TFileRow &row = list.row(0);
    EXPECT_EQ(row.Caption, Fixture("clip.mkv"));
    EXPECT_TRUE(row.Checked);
    // The columns hold the whole seconds, the trimmed seconds, the destination name and an empty
    // last column.
    EXPECT_EQ(row.SubItems, (QStringList{"3", "3", "clip_(new)_ipod.mp4", ""}));
    const TlvFilesRecord &item = *row.Record;
    EXPECT_EQ(item.SourceFile, Fixture("clip.mkv"));
    EXPECT_EQ(item.DestFile, tempPath("out/clip_(new)_ipod.mp4"));
    EXPECT_EQ(item.DurationSec, 3);
    EXPECT_EQ(item.ZoomMode, "lbox");
    EXPECT_EQ(item.TrimStart, 0);
    EXPECT_EQ(item.Brightness, 255);
    EXPECT_EQ(item.Saturation, 255);
    EXPECT_TRUE(item.WaterMarks.empty());
    EXPECT_EQ(OpenCopiesOf(Fixture("clip.mkv")), 0) << "reading the durations let go of the files";
}

// With no row checked, BuildBatch shows one warning through the shell, returns false and makes no
// tasks.
TEST_F(Batch, NothingCheckedOnlyWarns)
{
    AddFilesToList(list, {Fixture("clip.mkv")}, engine);
    list.row(0).Checked = false;
    RecordingShell shell;
    EXPECT_FALSE(BuildBatch(list, engine, rows));
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, "Please select a file by clicking the check box!");
    EXPECT_EQ(shell.messages[0].caption, "Warning");
    EXPECT_EQ(engine.TaskCount(), 0);
    EXPECT_EQ(OpenCopiesOf(Fixture("clip.mkv")), 0);
}

TEST_F(Batch, CheckedRowsBecomeTasksInRowOrder)
{
    QDir().mkpath(tempPath("other"));
    QFile::copy(Fixture("clip.mkv"), tempPath("other/clip.mkv"));
    AddFilesToList(list, {Fixture("clip.mkv"), Fixture("tone.wav"), tempPath("other/clip.mkv")}, engine);
    ASSERT_EQ(list.count(), 3);
    list.row(1).Checked = false;
    TlvFilesRecord &first = *list.row(0).Record;
    first.TrimStart = 1'000'000;
    first.TrimLength = 1'000'000;
    first.CropLeft = 8;
    first.Brightness = 300;
    first.ZoomMode = "stale";
    auto wm = std::make_unique<TWmRec>();
    list.row(2).Record->WaterMarks.push_back(std::move(wm)); // an empty text: no hook
    GlobalObject->Settings().writeString("settings", "priority", "3");
    int previewStops = 0;

    // The callback runs once while the batch is built.
    ASSERT_TRUE(BuildBatch(list, engine, rows, [&] { ++previewStops; }));
    EXPECT_EQ(previewStops, 1);
    // The unchecked row 1 gives no task, so tasks 0 and 1 map to rows 0 and 2.
    EXPECT_EQ(rows, (TTaskRows{0, 2}));
    ASSERT_EQ(engine.TaskCount(), 2);
    EXPECT_EQ(engine.ThreadPriority(), TThreadPriority::Lowest);
    // The tasks hold no file open until they run, yet still know how long they will be.
    EXPECT_EQ(OpenCopiesOf(Fixture("clip.mkv")) + OpenCopiesOf(tempPath("other/clip.mkv")), 0);
    // Task 0 is expected to run for its 1 s trim, and task 1 for its whole 3 s source, within 50
    // ms.
    const std::vector<int64_t> lengths = ExpectedTaskLengths(engine);
    ASSERT_EQ(lengths.size(), 2u);
    EXPECT_EQ(lengths[0], 1'000'000) << "the trim's length";
    EXPECT_NEAR(double(lengths[1]), 3e6, 50e3) << "the whole source";

    const TInputOptions in0 = *engine.TaskInputOptions(0);
    const TOutputOptions out0 = *engine.TaskOutputOptions(0);
    EXPECT_EQ(in0.InFileName, Fixture("clip.mkv"));
    EXPECT_EQ(in0.StartOffset, 1'000'000);
    EXPECT_EQ(out0.DurationLimit, 1'000'000);
    EXPECT_EQ(out0.CropLeftCols, 8);
    EXPECT_EQ(out0.CropRightCols, 0);
    // Task 0 uses the frame hook; task 1 does not, because its only watermark has empty text.
    EXPECT_TRUE(out0.HookFrames);
    EXPECT_EQ(out0.VideoCodecName, "libx264");
    EXPECT_EQ(first.ZoomMode, "lbox") << "the zoom mode is read again at the start";
    EXPECT_EQ(out0.FilterChain, "crop=8:0:312:240,scale=320:240,pad=320:240:0:0");

    // Two sources of one name get two destinations.
    const TOutputOptions out1 = *engine.TaskOutputOptions(1);
    EXPECT_EQ(engine.TaskInputOptions(1)->InFileName, tempPath("other/clip.mkv"));
    EXPECT_EQ(out0.OutFileName, tempPath("out/clip_(new).mp4"));
    // Both sources are named clip.mkv, so the second destination gets "_1" inside the brackets.
    EXPECT_EQ(out1.OutFileName, tempPath("out/clip_(new_1).mp4"));
    EXPECT_FALSE(out1.HookFrames);
    EXPECT_EQ(engine.TaskInputOptions(1)->StartOffset, 0);
    EXPECT_EQ(out1.DurationLimit, std::nullopt);
}

// A priority setting of "7" matches no priority, so the engine keeps the Lower it had before.
TEST_F(Batch, UnknownPriorityLeavesTheEngines)
{
    AddFilesToList(list, {Fixture("clip.mkv")}, engine);
    engine.SetThreadPriority(TThreadPriority::Lower);
    GlobalObject->Settings().writeString("settings", "priority", "7");
    ASSERT_TRUE(BuildBatch(list, engine, rows));
    EXPECT_EQ(engine.ThreadPriority(), TThreadPriority::Lower);
}

TEST_F(Batch, RowsThatCannotBeBuiltAreLeftOutWithTheirReasonAndTheOthersGoOn)
{
    for (const char *name : {"gone.mkv", "text.mkv", "fine.mkv", "folder.mkv"})
        QFile::copy(Fixture("clip.mkv"), tempPath(name));
    AddFilesToList(list, {tempPath("gone.mkv"), tempPath("text.mkv"), tempPath("fine.mkv"), tempPath("folder.mkv")},
                   engine);
    ASSERT_EQ(list.count(), 4);
    // After adding, one copy is deleted, one is overwritten with text and one is replaced by a
    // folder. BuildBatch still succeeds with the intact row and reports the others in row order,
    // with their reasons.
    QFile::remove(tempPath("gone.mkv"));
    writeAll(tempPath("text.mkv"), "plain text");
    QFile::remove(tempPath("folder.mkv"));
    QDir().mkpath(tempPath("folder.mkv"));
    std::vector<TRowProblem> failed;
    ASSERT_TRUE(BuildBatch(list, engine, rows, {}, &failed));
    EXPECT_EQ(rows, (TTaskRows{2}));
    EXPECT_EQ(engine.TaskCount(), 1);
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[0].Row, 0);
    EXPECT_EQ(failed[0].Reason, "the file is gone");
    EXPECT_EQ(failed[1].Row, 1);
    EXPECT_EQ(failed[1].Reason, "it is no longer a media file that can be read");
    EXPECT_EQ(failed[2].Row, 3);
    EXPECT_EQ(failed[2].Reason, "it is a folder");
}

TEST_F(Batch, TheHookDrawsEachTasksOwnItem)
{
    // Row 0 is unchecked, so task 0 is row 1: its brightness 0 must reach the output.
    AddFilesToList(list, {Fixture("clip.mkv"), Fixture("border.mkv")}, engine);
    list.row(0).Checked = false;
    list.row(0).Record->Brightness = 512;
    list.row(1).Record->Brightness = 0;
    ASSERT_TRUE(BuildBatch(list, engine, rows));
    ConnectFrameHook(engine, list, rows);
    std::atomic<bool> ended = false;
    std::optional<TTerminateInfo> end;
    // Each end report carries its task index; an index below zero marks the end of the whole run,
    // which the loop below waits for while handling events.
    engine.SetOnTerminate([&](TFFmpegVCL *, const TTerminateInfo &i) {
        if (i.TaskIndex == 0)
            end = i;
        if (i.TaskIndex < 0)
            ended = true;
    });
    engine.Start(1);
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    engine.Stop(true);
    ASSERT_TRUE(end && end->Finished) << (end ? end->ExceptionMsg.toStdString() : "no end");
    const media::Picture pic = media::Frame(engine.TaskOutputOptions(0)->OutFileName, 10);
    ASSERT_FALSE(pic.isNull());
    // The centre pixel of frame 10 must be near black in every channel, which shows that row 1's
    // brightness 0 was drawn and not row 0's 512.
    for (int c = 0; c < 3; ++c)
        EXPECT_LE(pic.at(160, 120)[c], 8); // the green body darkened to level 1
}

} // namespace
