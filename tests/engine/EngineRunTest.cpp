/*
 * Tests whole runs of TFFmpegVCL and of the lower-level Transcode. It covers which sources AddTask
 * refuses, how failed tasks report and clean up, the timing of progress, the order in which runs
 * end, and Stop, Pause, Resume and destruction while running. It also checks the filter text built
 * by VideoFilterDescription and TranslateFilterChain. Most tests add tasks to an EngineHarness and
 * then either call runToEnd, or call Start, wait a set time and act. The ends and progress reports
 * that engine callbacks collect are read under h.mutex. leftovers() lists the temporary folder to
 * show that no partial output stays.
 */
#include "EngineHarness.h"
#include "Media.h"
#include "TestEnv.h"
#include "engine/EngineLog.h"
#include "engine/TaskControl.h"
#include "engine/Transcoder.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <functional>

namespace {

using media::Fixture;

class EngineRun : public TestEnv
{
protected:
    // Hidden files are included, so a dot-named temporary file would count as left over.
    QStringList leftovers() const { return QDir(tempPath()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(EngineRun, SourcesThatAreNotMediaAreRefusedAtAddTask)
{
    TFFmpegVCL engine;
    for (const char *name : {"text.txt", "empty.mp4", "truncated.mp4"})
        EXPECT_EQ(engine.AddTask(Fixture(name)), -1) << name;
    EXPECT_EQ(engine.AddTask("/no/such/file.mkv"), -1);
    EXPECT_EQ(engine.TaskCount(), 0);
    const int task = engine.AddTask(Fixture("clip.mkv"));
    EXPECT_EQ(task, 0);
    ASSERT_NE(engine.TaskProbe(task), nullptr);
    // The clip's duration comes back in microseconds: about 3e6, within 50 ms.
    EXPECT_NEAR(double(engine.TaskProbe(task)->Duration()), 3e6, 50e3);
    // Both an extra argument of 1 and a task index that doesn't exist return null.
    EXPECT_EQ(engine.TaskProbe(task, 1), nullptr);
    EXPECT_EQ(engine.TaskProbe(5), nullptr);
    engine.RemoveTask(task);
    EXPECT_EQ(engine.TaskCount(), 0);

    // Whatever probe is handed over, the task's probe is open on the task's own file, and
    // its duration stays known after the probe is closed.
    const QString clip = Fixture("clip.mkv");
    // Four kinds of probe handed to AddTask: open on the clip, never opened, open on a different
    // file, and null.
    const std::pair<const char *, std::function<std::unique_ptr<TAVProbe>()>> handed[] = {
        {"open on the file",
         [&] {
             auto p = std::make_unique<TAVProbe>();
             p->Open(clip);
             return p;
         }},
        {"never opened", [] { return std::make_unique<TAVProbe>(); }},
        {"open on another file",
         [] {
             auto p = std::make_unique<TAVProbe>();
             p->Open(Fixture("tone.wav"));
             return p;
         }},
        {"null", [] { return std::unique_ptr<TAVProbe>(); }},
    };
    for (const auto &[name, probe] : handed) {
        // Cleared on each pass so that the task always gets index 0.
        engine.ClearTasks();
        ASSERT_EQ(engine.AddTask(clip, TInputOptions(), probe()), 0) << name;
        EXPECT_TRUE(engine.TaskProbe(0)->IsOpen()) << name;
        EXPECT_EQ(engine.TaskProbe(0)->FileName(), clip) << name;
        // The probe is closed before the duration is read, so TaskSourceDuration must still know
        // it afterwards.
        engine.TaskProbe(0)->Close();
        EXPECT_NEAR(double(engine.TaskSourceDuration(0)), 3e6, 50e3) << name;
    }
    // Handing over a probe doesn't make AddTask accept a file that isn't media.
    EXPECT_EQ(engine.AddTask(Fixture("text.txt"), TInputOptions(), std::make_unique<TAVProbe>()), -1);
    EXPECT_EQ(engine.TaskSourceDuration(7), -1);
}

TEST_F(EngineRun, CutOffSourceConvertsWhatIsThere)
{
    // The full clip runs 3 s; the expected output is between 0.5 and 2.9 s, which is what can be
    // read from the cut-off copy.
    const TTerminateInfo end = ConvertFile(Fixture("truncated.mkv"), tempPath("part.mkv"));
    EXPECT_TRUE(end.Finished) << end.ExceptionMsg.toStdString();
    const double d = media::DurationOf(media::Probe(tempPath("part.mkv")));
    EXPECT_GT(d, 0.5);
    EXPECT_LT(d, 2.9);
}

struct FailureCase
{
    const char *name;
    std::function<void(TOutputOptions &)> set;
    const char *dest;
    const char *messagePart; // the message must say this
};

TEST_F(EngineRun, FailedTasksSayWhyAndLeaveNothingBehind)
{
    // "blocker" is a plain file, so "blocker/a.mp4" can't be created.
    writeAll(tempPath("blocker"), "file");
    const std::vector<FailureCase> cases = {
        {"missing encoder", [](TOutputOptions &o) { o.AudioCodecName = "libopencore_amrnb"; }, "a.3gp",
         "libopencore_amrnb"},
        {"missing video encoder", [](TOutputOptions &o) { o.VideoCodecName = "msmpeg4v1"; }, "a.avi", "msmpeg4v1"},
        {"unknown container", [](TOutputOptions &o) { o.OutFormat = "nosuchformat"; }, "a.mp4", "nosuchformat"},
        {"container cannot hold the codec", [](TOutputOptions &o) { o.AudioCodecName = "wmav2"; }, "a.mp4", "wmav2"},
        {"size the encoder refuses",
         [](TOutputOptions &o) {
             o.VideoCodecName = "h263";
             o.AudioCodecName = "aac";
         },
         "a.3gp", "H.263"},
        {"unwritable folder", [](TOutputOptions &) {}, "blocker/a.mp4", "blocker/a.mp4"},
        {"bad filter", [](TOutputOptions &o) { o.FilterChain = "nosuchfilter=1"; }, "a.mp4", "nosuchfilter"},
    };
    // An existing file under the destination name survives a failed task.
    writeAll(tempPath("a.mp4"), "precious");
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        TOutputOptions out;
        c.set(out);
        const TTerminateInfo end = ConvertFile(Fixture("clip.mkv"), tempPath(c.dest), out);
        EXPECT_EQ(end.TaskIndex, 0);
        EXPECT_FALSE(end.Finished);
        EXPECT_TRUE(end.Exception);
        EXPECT_TRUE(end.ExceptionMsg.contains(c.messagePart)) << end.ExceptionMsg.toStdString();
        // The message must name the source or the destination.
        EXPECT_TRUE(end.ExceptionMsg.contains(Fixture("clip.mkv")) || end.ExceptionMsg.contains(tempPath(c.dest)))
            << "the file is not named: " << end.ExceptionMsg.toStdString();
        // Only the two files made before the loop may remain; a failed case leaves no partial
        // output.
        EXPECT_EQ(leftovers(), (QStringList{"a.mp4", "blocker"}));
        EXPECT_EQ(readAll(tempPath("a.mp4")), "precious");
    }
}

TEST_F(EngineRun, FailuresSayWhatIsWrongInPlainWords)
{
    struct Case
    {
        const char *source;
        const char *dest;
        std::function<void(TOutputOptions &)> set;
        QString expected; // the message up to FFmpeg's words
    };
    const Case cases[] = {
        {"tone.wav", "a.dv", [](TOutputOptions &) {}, "DV needs a picture: " + Fixture("tone.wav") + " has no video"},
        {"text.txt", "a.mp4", [](TOutputOptions &) {},
         "Cannot open " + Fixture("text.txt") + ": it is not a media file that can be read, or it is damaged"},
        {"clip.mkv", "a.mp4", [](TOutputOptions &o) { o.FrameRateText = "fast"; },
         "Cannot convert " + Fixture("clip.mkv") + ": the frame rate \"fast\" is not a number"},
    };
    // The task itself, as it runs: files that are no media never reach it through AddTask,
    // but a file can change between adding and converting.
    auto convert = [&](const QString &source, const QString &dest, const TOutputOptions &out) {
        TInputOptions in;
        in.InFileName = source;
        TOutputOptions o = out;
        o.OutFileName = dest;
        TaskControl control;
        return Transcode(0, in, o, control, TranscodeHooks());
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dest);
        TOutputOptions out;
        c.set(out);
        const TranscodeResult r = convert(Fixture(c.source), tempPath(c.dest), out);
        EXPECT_FALSE(r.ok);
        // Only the text before " (FFmpeg: " is compared. A message without that part is compared
        // whole.
        EXPECT_EQ(r.error.section(" (FFmpeg: ", 0, 0), c.expected);
    }
    // A damaged WAV header that claims 1 146 486 784 samples a second (found by fuzzing):
    // said at once instead of after seconds of building a resampler for it.
    const QString damaged = tempPath("damaged.wav");
    ASSERT_TRUE(QFile::copy(Fixture("tone.wav"), damaged));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Checks that bytes 12..15 read "fmt ", so offset 24 falls inside the format chunk.
        ASSERT_EQ(f.read(16).mid(12), QByteArray("fmt "));
        f.seek(24); // the sample rate, little-endian
        f.write(QByteArray::fromHex("00005644"));
    }
    TOutputOptions toWav;
    // Asking for 8000 Hz means the sound must be resampled from the damaged rate.
    toWav.SampleRateHz = 8000;
    const TranscodeResult tooFast = convert(damaged, tempPath("c.wav"), toWav);
    EXPECT_FALSE(tooFast.ok);
    EXPECT_EQ(tooFast.error.section(" (FFmpeg: ", 0, 0),
              "Cannot convert " + damaged + ": its sound claims 1146486784 samples a second; the file may be damaged");
    QFile::remove(damaged);

    // gone.mkv is never created, and the message is compared whole; there is no FFmpeg part.
    const TranscodeResult gone = convert(tempPath("gone.mkv"), tempPath("b.mp4"), TOutputOptions());
    EXPECT_EQ(gone.error, "Cannot open " + tempPath("gone.mkv") + ": the file no longer exists");
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(EngineRun, ProgressArrivesOnTheUiThreadEveryHalfSecond)
{
    // The timing checks can't hold when the sanitizers slow everything down.
    SKIP_PACING_UNDER_SANITIZER();
    EngineHarness h;
    TOutputOptions out;
    out.VideoCodecName = "libx264";
    out.NoAudio = true;
    ASSERT_EQ(h.add(Fixture("long.mkv"), tempPath("long.mp4"), out), 0);
    ASSERT_TRUE(h.runToEnd());
    ASSERT_TRUE(h.endOf(0).Finished) << h.endOf(0).ExceptionMsg.toStdString();
    std::lock_guard lock(h.mutex);
    EXPECT_FALSE(h.progressOffUiThread);
    ASSERT_GE(h.progress.size(), 3u) << "the conversion was too quick to see progress";
    for (size_t i = 1; i < h.progress.size(); ++i) {
        EXPECT_GE(h.progress[i].CurrentDuration, h.progress[i - 1].CurrentDuration);
        EXPECT_GE(h.progress[i].FrameNumber, h.progress[i - 1].FrameNumber);
        EXPECT_GE(h.progress[i].CurrentSize, h.progress[i - 1].CurrentSize);
        if (i + 1 < h.progress.size()) { // the last report comes at the end, off the beat
            // Reports are expected about every 500 ms; 350..800 leaves room for scheduling.
            EXPECT_GE(h.progressAtMs[i] - h.progressAtMs[i - 1], 350);
            EXPECT_LE(h.progressAtMs[i] - h.progressAtMs[i - 1], 800);
        }
    }
    EXPECT_EQ(h.progress.front().TaskIndex, 0);
    // long.mkv runs 30 s, and at 25 frames a second the last report counts 750 frames.
    EXPECT_NEAR(double(h.progress.front().TotalDuration), 30e6, 0.1e6);
    EXPECT_GT(h.progress.back().CurrentDuration, 29'000'000);
    EXPECT_EQ(h.progress.back().FrameNumber, 750);
}

TEST_F(EngineRun, TasksEndInOrderAndTheRunEndsLast)
{
    EngineHarness h;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(h.add(Fixture("clip.mkv"), tempPath(QStringLiteral("%1.mp4").arg(i))), i);
    ASSERT_TRUE(h.runToEnd());
    std::lock_guard lock(h.mutex);
    // Three task ends, in order, followed by the run's own end with TaskIndex -1.
    ASSERT_EQ(h.ends.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(h.ends[size_t(i)].TaskIndex, i);
        EXPECT_TRUE(h.ends[size_t(i)].Finished);
    }
    EXPECT_EQ(h.ends[3].TaskIndex, -1);
    EXPECT_FALSE(h.engine.Working());
}

TEST_F(EngineRun, ClearTasksIsRefusedWhileWorking)
{
    EngineHarness h;
    ASSERT_EQ(h.add(Fixture("long.mkv"), tempPath("a.mp4")), 0);
    h.engine.Start(1);
    try {
        // ClearTasks throws EEngineError while a run is going. After Stop(true) it is accepted.
        h.engine.ClearTasks();
        FAIL() << "ClearTasks was accepted while working";
    } catch (const EEngineError &e) {
        EXPECT_STREQ(e.what(), "Cannot ClearTasks while working.");
    }
    h.engine.Stop(true);
    h.engine.ClearTasks();
    EXPECT_EQ(h.engine.TaskCount(), 0);
}

TEST_F(EngineRun, StopEndsTheRunAndQueuedTasksNeverStart)
{
    EngineHarness h;
    ASSERT_EQ(h.add(Fixture("long.mkv"), tempPath("0.mp4")), 0);
    ASSERT_EQ(h.add(Fixture("clip.mkv"), tempPath("1.mp4")), 1);
    h.engine.Start(1);
    // 700 ms into long.mkv, the first task is still running when Stop comes, so the second never
    // starts.
    EngineHarness::wait(700);
    h.engine.Stop(true);
    EXPECT_FALSE(h.engine.Working());
    std::lock_guard lock(h.mutex);
    ASSERT_EQ(h.ends.size(), 2u);
    EXPECT_EQ(h.ends[0].TaskIndex, 0);
    EXPECT_FALSE(h.ends[0].Finished);
    // A stopped task is neither finished nor failed, and task 1 gets no end report at all.
    EXPECT_FALSE(h.ends[0].Exception);
    EXPECT_EQ(h.ends[1].TaskIndex, -1);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(",").toStdString();
}

TEST_F(EngineRun, PauseHoldsTheTaskAndResumeLosesNothing)
{
    EngineHarness h;
    TOutputOptions out;
    out.VideoCodecName = "libx264"; // slow enough to be caught running
    out.AudioCodecName = "pcm_s16le";
    out.DurationLimit = 12'000'000;
    ASSERT_EQ(h.add(Fixture("long.mkv"), tempPath("p.mkv"), out), 0);
    h.engine.Start(1);
    EngineHarness::wait(300);
    h.engine.Pause();
    EXPECT_TRUE(h.engine.Paused());
    // The extra 200 ms lets any report already on its way arrive before the count is taken.
    EngineHarness::wait(200);
    size_t reports;
    {
        std::lock_guard lock(h.mutex);
        reports = h.progress.size();
    }
    // 1.2 s covers more than two progress beats, so any report during the pause would show.
    EngineHarness::wait(1200);
    {
        std::lock_guard lock(h.mutex);
        EXPECT_EQ(h.progress.size(), reports) << "progress went on while paused";
        EXPECT_TRUE(h.ends.empty());
    }
    h.engine.Resume();
    ASSERT_TRUE(h.runToEnd());
    ASSERT_TRUE(h.endOf(0).Finished);
    const QJsonObject p = media::Probe(tempPath("p.mkv"));
    // A full 12 s of picture and sound after resuming shows that nothing was dropped across the
    // pause.
    EXPECT_NEAR(media::StreamDuration(p, "video"), 12.0, 0.04);
    EXPECT_NEAR(double(media::Samples(tempPath("p.mkv")).size()) / 44100, 12.0, 0.001);
}

TEST_F(EngineRun, StopWhilePaused)
{
    EngineHarness h;
    ASSERT_EQ(h.add(Fixture("long.mkv"), tempPath("0.mp4")), 0);
    h.engine.Start(1);
    EngineHarness::wait(300);
    h.engine.Pause();
    EngineHarness::wait(100);
    h.engine.Stop(true);
    EXPECT_FALSE(h.engine.Working());
    EXPECT_FALSE(h.endOf(0).Finished);
    // The run's own end, with index -1, still comes when the run is stopped while paused.
    EXPECT_EQ(h.endOf(-1).TaskIndex, -1);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(EngineRun, DestroyingARunningEngineStopsIt)
{
    {
        EngineHarness h;
        ASSERT_EQ(h.add(Fixture("long.mkv"), tempPath("0.mp4")), 0);
        h.engine.Start(1);
        EngineHarness::wait(300);
    }
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(EngineRun, FFmpegMessagesGoThroughTheEngineLog)
{
    LogCapture log;
    TOutputOptions out;
    out.VideoCodecName = "h263";
    const TTerminateInfo end = ConvertFile(Fixture("clip.mkv"), tempPath("a.avi"), out);
    EXPECT_TRUE(end.Exception);
    const QStringList lines = log.lines();
    EXPECT_FALSE(lines.filter("H.263").isEmpty()) << lines.join("\n").toStdString();
    // FFmpeg's usual " @ 0x..." context pointer must not reach the engine log's lines.
    EXPECT_TRUE(lines.filter(" @ 0x").isEmpty());
}

TEST(VideoFilterOrder, CropThenSizeThenChainThenRateAspectFormat)
{
    TOutputOptions o;
    o.CropLeftCols = 8;
    o.CropRightCols = 8;
    o.CropTopRows = 0;
    o.FrameSizeText = "640x480";
    o.FilterChain = "pad=720:480:40:0";
    o.AspectText = "4:3";
    // The order expected is: crop (720 - 8 - 8 = 704 wide), scale, the user's chain, fps, a crop
    // to even size, setdar, then format.
    EXPECT_EQ(VideoFilterDescription(o, 720, 576, AVRational{25, 1}, AV_PIX_FMT_YUV420P),
              "crop=704:576:8:0,scale=640:480,pad=720:480:40:0,fps=25/1,"
              "crop=trunc(iw/2)*2:trunc(ih/2)*2:0:0,setdar=4/3,format=yuv420p");
    // With default options and a 0/1 rate, only the pixel format step is left.
    EXPECT_EQ(VideoFilterDescription(TOutputOptions(), 320, 240, AVRational{0, 1}, AV_PIX_FMT_BGR24), "format=bgr24");
}

TEST(VideoFilterOrder, CropStepsOfTheChainAreTranslated)
{
    // A positional crop whose first two values are the offsets (left:top:w:h) is rewritten with
    // the offsets last. Named arguments and a two-value crop are left unchanged.
    EXPECT_EQ(TranslateFilterChain("crop=8:0:704:576,scale=720:576,pad=720:576:0:0"),
              "crop=704:576:8:0,scale=720:576,pad=720:576:0:0");
    EXPECT_EQ(TranslateFilterChain("crop=w=10:h=20,pad=1:2:3:4:black"), "crop=w=10:h=20,pad=1:2:3:4:black");
    EXPECT_EQ(TranslateFilterChain("crop=10:20"), "crop=10:20");
}

} // namespace
