/*
 * Tests the engine's per-frame custom hook. Each test builds an EngineHarness, installs a handler
 * with SetOnCustomHook, adds one task and drives it with runToEnd, then checks what the handler
 * recorded and what reached the output file. The handler runs on the task's thread, so the test
 * body and the handler share state by reference, guarded by a mutex where both may touch it.
 * Lossless ffv1 output lets hooked frames be compared byte for byte with a plain conversion, and
 * PaintSquare and IsRed put and find a known mark at a known place.
 */
#include "EngineHarness.h"
#include "Media.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using media::Fixture;

// One record per hook call, copied out of TCustomHookInfo so each call can still be checked after
// the run.
struct Seen
{
    int64_t frame;
    int64_t pts;
    QSize size;
};

class EngineHook : public TestEnv
{
protected:
    // Lossless output, so that pictures can be compared exactly.
    static TOutputOptions Lossless(bool hook)
    {
        TOutputOptions o;
        o.VideoCodecName = "ffv1";
        o.NoAudio = true;
        // HookFrames decides whether the task calls the hook at all;
        // UnhookedTasksNeverCallTheHandler expects zero calls when it is false.
        o.HookFrames = hook;
        return o;
    }
    static void PaintSquare(QImage &img)
    {
        // The square covers 10..49 on both axes, so (30,30) is inside it and every row from 60
        // down is left untouched, which the write-back test relies on.
        QPainter p(&img);
        p.fillRect(QRect(10, 10, 40, 40), Qt::red);
    }
    static bool IsRed(const media::Picture &pic, int x, int y)
    {
        const uint8_t *p = pic.at(x, y);
        // The picture is read as RGB, so p[0] is red; the margins leave room for rounding through
        // the encode and decode.
        return p[0] > 230 && p[1] < 30 && p[2] < 30;
    }
};

TEST_F(EngineHook, SeesEveryFrameWithItsNumberTimeAndPicture)
{
    EngineHarness h;
    std::mutex m;
    std::vector<Seen> seen;
    QImage tenth;
    bool offTaskThread = false;
    // The handler runs on the task's thread while the test waits in runToEnd, so all shared state
    // is written under m.
    h.engine.SetOnCustomHook([&](TFFmpegVCL *, TCustomHookInfo &info) {
        std::lock_guard lock(m);
        seen.push_back({info.FrameNumber, info.PTS, info.Bitmap->size()});
        // The flag is raised only when a call comes on the application's main thread, so expecting
        // it false checks that no call did.
        offTaskThread |= QThread::currentThread() == QCoreApplication::instance()->thread();
        if (info.FrameNumber == 10)
            tenth = info.Bitmap->copy();
        EXPECT_EQ(info.Bitmap->format(), QImage::Format_BGR888);
        EXPECT_EQ(info.TaskIndex, 0);
        EXPECT_TRUE(info.Update);
        EXPECT_FALSE(info.StopHook);
    });
    ASSERT_EQ(h.add(Fixture("clip.mkv"), tempPath("a.mkv"), Lossless(true)), 0);
    ASSERT_TRUE(h.runToEnd());
    ASSERT_TRUE(h.endOf(0).Finished);
    EXPECT_FALSE(offTaskThread);
    // The fixture gives 75 frames; at 40000 per frame (25 a second in microseconds) that is a 3 s
    // clip.
    ASSERT_EQ(seen.size(), 75u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].frame, int64_t(i));
        EXPECT_EQ(seen[i].pts, int64_t(i) * 40000);
        EXPECT_EQ(seen[i].size, QSize(320, 240));
    }
    // The picture is the decoded frame (BGR in memory, the fixture tool gives RGB).
    const media::Picture source = media::Frame(Fixture("clip.mkv"), 10);
    int worst = 0;
    for (int y = 0; y < 240; y += 7)
        for (int x = 0; x < 320; x += 5) {
            // Every 5th column of every 7th row is sampled; channel c of the RGB source is matched
            // with byte 2 - c of the BGR scan line, so for c = 0 (red) bgr[2] is read.
            const uint8_t *bgr = tenth.constScanLine(y) + 3 * x;
            const uint8_t *rgb = source.at(x, y);
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(bgr[2 - c]) - int(rgb[c])));
        }
    EXPECT_LE(worst, 3);
}

// A 1 s start and a 1 s limit at 25 frames a second give 25 calls; the PTS keeps the source's
// clock (first 1000000, last 1000000 + 24 * 40000 = 1960000), while FrameNumber starts again at 0.
TEST_F(EngineHook, TimesCountFromTheSourceStartInTrimmedTasks)
{
    EngineHarness h;
    std::vector<int64_t> pts, numbers;
    h.engine.SetOnCustomHook([&](TFFmpegVCL *, TCustomHookInfo &info) {
        pts.push_back(info.PTS);
        numbers.push_back(info.FrameNumber);
    });
    TInputOptions in;
    in.StartOffset = 1'000'000;
    TOutputOptions out = Lossless(true);
    out.DurationLimit = 1'000'000;
    ASSERT_EQ(h.add(Fixture("clip.mkv"), tempPath("a.mkv"), out, in), 0);
    ASSERT_TRUE(h.runToEnd());
    ASSERT_EQ(pts.size(), 25u);
    EXPECT_EQ(pts.front(), 1'000'000);
    EXPECT_EQ(pts.back(), 1'960'000);
    EXPECT_EQ(numbers.front(), 0);
}

TEST_F(EngineHook, WriteBackStopAndFailuresShapeTheOutput)
{
    const QString source = Fixture("clip.mkv");
    // The unhooked conversion that every case is compared against, made once.
    ASSERT_TRUE(ConvertFile(source, tempPath("plain.mkv"), Lossless(false)).Finished);

    struct Case
    {
        const char *name;
        std::function<void(TCustomHookInfo &)> handler;
        std::function<bool(int64_t frame)> painted; // which output frames show the square
    };
    const std::vector<Case> cases = {
        {"write back", [](TCustomHookInfo &i) { PaintSquare(*i.Bitmap); }, [](int64_t) { return true; }},
        {"no write back",
         [](TCustomHookInfo &i) {
             PaintSquare(*i.Bitmap);
             i.Update = false;
         },
         [](int64_t) { return false; }},
        {"stop after frame 5",
         [](TCustomHookInfo &i) {
             PaintSquare(*i.Bitmap);
             // The hook still runs for frame 5 and its drawing is kept, then it is not called
             // again: 6 calls in all (frames 0..5), and frames from 6 on are unpainted.
             i.StopHook = i.FrameNumber == 5;
         },
         [](int64_t f) { return f <= 5; }},
        {"throwing on frame 3 after drawing",
         [](TCustomHookInfo &i) {
             // Frame 3 is drawn on and then throws; the expected output shows the source picture
             // for frame 3, the task still finishes, and the error appears once in the log.
             PaintSquare(*i.Bitmap);
             if (i.FrameNumber == 3)
                 throw std::runtime_error("watermark file gone");
         },
         [](int64_t f) { return f != 3; }},
        {"drawing nothing", [](TCustomHookInfo &) {}, [](int64_t) { return false; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EngineHarness h;
        int calls = 0;
        h.engine.SetOnCustomHook([&](TFFmpegVCL *, TCustomHookInfo &info) {
            ++calls;
            c.handler(info);
        });
        const QString dest = tempPath("hooked.mkv");
        ASSERT_EQ(h.add(source, dest, Lossless(true)), 0);
        ASSERT_TRUE(h.runToEnd());
        ASSERT_TRUE(h.endOf(0).Finished) << h.endOf(0).ExceptionMsg.toStdString();
        // Frame 0 is the first, 3 the throwing frame, 5 and 6 lie on either side of the stop, and
        // 40 is mid-clip.
        for (int64_t f : {0, 3, 5, 6, 40}) {
            const media::Picture pic = media::Frame(dest, int(f));
            const media::Picture plain = media::Frame(tempPath("plain.mkv"), int(f));
            ASSERT_FALSE(pic.isNull());
            EXPECT_EQ(IsRed(pic, 30, 30), c.painted(f)) << "frame " << f;
            // Rows the handler did not touch are exactly the unhooked picture.
            EXPECT_EQ(pic.rgb.mid(3 * 320 * 60), plain.rgb.mid(3 * 320 * 60)) << "frame " << f;
            // Any frame the case leaves unpainted must match the plain conversion in full, not
            // just below row 60.
            if (!c.painted(f)) {
                EXPECT_EQ(pic.rgb, plain.rgb) << "frame " << f;
            }
        }
        // The log line and the call count are chosen from the case's name prefix.
        const bool throwing = QString(c.name).startsWith("throwing");
        EXPECT_EQ(log.lines().filter("Error occurs OnCustomHook: watermark file gone").size(), throwing ? 1 : 0);
        if (QString(c.name).startsWith("stop"))
            EXPECT_EQ(calls, 6);
        else
            EXPECT_EQ(calls, 75);
        // Removed so the next case writes a fresh file under the same name.
        QFile::remove(dest);
    }
}

TEST_F(EngineHook, DrawnPixelsKeepTheirColoursAndLevels)
{
    // A grey written into the picture comes out as that grey: the conversion back uses
    // the source's range and matrix.
    EngineHarness h;
    h.engine.SetOnCustomHook([](TFFmpegVCL *, TCustomHookInfo &info) {
        QPainter p(info.Bitmap);
        // The top half is grey and the bottom half a colour; the samples at (100,60) and (100,180)
        // each lie in the middle of one band, and are allowed a difference of 1.
        p.fillRect(QRect(0, 0, 320, 120), QColor(128, 128, 128));
        p.fillRect(QRect(0, 120, 320, 120), QColor(16, 200, 60));
    });
    TOutputOptions out = Lossless(true);
    ASSERT_EQ(h.add(Fixture("clip.mkv"), tempPath("grey.mkv"), out), 0);
    ASSERT_TRUE(h.runToEnd());
    const media::Picture pic = media::Frame(tempPath("grey.mkv"), 20);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(pic.at(100, 60)[c], 128, 1);
    EXPECT_NEAR(pic.at(100, 180)[0], 16, 1);
    EXPECT_NEAR(pic.at(100, 180)[1], 200, 1);
    EXPECT_NEAR(pic.at(100, 180)[2], 60, 1);
}

TEST_F(EngineHook, UnhookedTasksNeverCallTheHandler)
{
    EngineHarness h;
    int calls = 0;
    // The handler is installed, but the task is added with HookFrames false.
    h.engine.SetOnCustomHook([&](TFFmpegVCL *, TCustomHookInfo &) { ++calls; });
    ASSERT_EQ(h.add(Fixture("clip.mkv"), tempPath("a.mkv"), Lossless(false)), 0);
    ASSERT_TRUE(h.runToEnd());
    EXPECT_EQ(calls, 0);
}

TEST_F(EngineHook, PreviewPicturesArriveOnTheUiThreadAfterTheHook)
{
    EngineHarness h;
    // Turns on preview pictures; without it the preview handler below gets nothing.
    h.engine.SetPreviewBitmap(true);
    h.engine.SetOnCustomHook([](TFFmpegVCL *, TCustomHookInfo &info) { PaintSquare(*info.Bitmap); });
    std::vector<TPreviewInfo> previews;
    bool offUi = false;
    h.engine.SetOnPreviewBitmap([&](TFFmpegVCL *, const TPreviewInfo &info) {
        // Raised by any call that is not on the application's main thread.
        offUi |= QThread::currentThread() != QCoreApplication::instance()->thread();
        previews.push_back(info);
    });
    TOutputOptions out;
    out.VideoCodecName = "libx264";
    // Ten seconds of long.mkv through libx264 run long enough for at least two previews.
    out.DurationLimit = 10'000'000;
    out.HookFrames = true;
    ASSERT_EQ(h.add(Fixture("long.mkv"), tempPath("a.mp4"), out), 0);
    ASSERT_TRUE(h.runToEnd());
    EXPECT_FALSE(offUi);
    ASSERT_GE(previews.size(), 2u);
    const TPreviewInfo &p = previews.back();
    EXPECT_EQ(p.TaskIndex, 0);
    EXPECT_EQ(p.Bitmap.size(), QSize(640, 360));
    EXPECT_EQ(p.Bitmap.format(), QImage::Format_BGR888);
    const QColor drawn = p.Bitmap.pixelColor(30, 30); // drawn by the hook
    EXPECT_GE(drawn.red(), 253);
    EXPECT_LE(drawn.green(), 2);
    EXPECT_LE(drawn.blue(), 2);
}

TEST_F(EngineHook, TaskThreadsRunAtThePriorityAskedRelativeToTheProcess)
{
    struct Case
    {
        TThreadPriority priority;
        int policy;
        int offset; // added to the process's niceness; -1 for none (idle)
    };
    auto runAll = [&](int base) {
        for (const Case &c :
             {Case{TThreadPriority::Idle, SCHED_IDLE, -1}, Case{TThreadPriority::Normal, SCHED_OTHER, 0},
              Case{TThreadPriority::Lower, SCHED_OTHER, 5}, Case{TThreadPriority::Lowest, SCHED_OTHER, 10}}) {
            EngineHarness h;
            h.engine.SetThreadPriority(c.priority);
            // Sentinel values that can't be a real policy or niceness, so a hook that never ran
            // fails the checks.
            int policy = -1, nice = -100;
            h.engine.SetOnCustomHook([&](TFFmpegVCL *, TCustomHookInfo &info) {
                policy = sched_getscheduler(0);
                // The niceness is read for the calling thread's own id, not the process's.
                nice = getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
                // One frame is enough to read the thread's settings; the hook is not called after
                // this.
                info.StopHook = true;
            });
            TOutputOptions out = Lossless(true);
            // 200000 at 40000 per frame keeps the task to about 5 frames.
            out.DurationLimit = 200'000;
            ASSERT_EQ(h.add(Fixture("clip.mkv"), tempPath("p.mkv"), out), 0);
            ASSERT_TRUE(h.runToEnd());
            EXPECT_EQ(policy, c.policy) << int(c.priority);
            // Idle is checked by its policy only.
            if (c.offset >= 0) {
                // Linux caps niceness at 19, so for example a base of 17 with Lowest (+10) expects
                // 19.
                EXPECT_EQ(nice, std::min(base + c.offset, 19)) << int(c.priority) << " from " << base;
            }
        }
        // The engine's caller keeps its own priority.
        EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
        EXPECT_EQ(getpriority(PRIO_PROCESS, 0), base);
    };
    const int base = getpriority(PRIO_PROCESS, 0);
    runAll(base);
    // Started under `nice -n 3` (the process's niceness raised, as nobody can lower it
    // again): "Normal" keeps 3, the others add to it.
    ASSERT_EQ(setpriority(PRIO_PROCESS, 0, std::min(base + 3, 19)), 0);
    runAll(std::min(base + 3, 19));
}

} // namespace
