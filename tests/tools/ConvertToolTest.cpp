/*
 * End-to-end tests of the conversion command-line tool. Each test runs the built program through
 * the launcher inside an isolated home, then checks the exit status, the OK and FAILED lines and
 * the files written, using the probing media helpers. Parameterised cases hold every format code
 * to its expected container and codecs. Other tests cover edits, job printing, listing, usage
 * errors, interruption, batches split across tasks and processes, argument parsing and the limits
 * of stream copy.
 */
#include "ConvertArgs.h"
#include "ConvertToolRun.h"
#include "Media.h"
#include "TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QThread>
#include <csignal>

namespace {

using media::Fixture;

// One expected outcome per format code. The probed format name must contain container, and both
// probed codec names must equal video and audio exactly, with "" for formats without video.
struct FormatCase
{
    int code;
    const char *container; // part of ffprobe's format name
    const char *video;     // codec, or "" for none
    const char *audio;
};

// Twenty-four entries, the same number of lines that ListAndInfo expects from --list-formats.
const FormatCase kFormats[] = {
    {0, "mov", "h264", "aac"},
    {100, "mpeg", "mpeg1video", "mp2"},
    {101, "mpeg", "mpeg2video", "ac3"},
    {102, "mp4", "mpeg4", "aac"},
    {103, "mp4", "h264", "aac"},
    {104, "avi", "mpeg4", "mp3"},
    {105, "asf", "wmv2", "wmav2"},
    {106, "avi", "mpeg4", "mp3"},
    {107, "avi", "mpeg4", "mp3"},
    {108, "dv", "dvvideo", "pcm_s16le"},
    {109, "dv", "dvvideo", "pcm_s16le"},
    {200, "mp3", "", "mp3"},
    {201, "aac", "", "aac"},
    {202, "mp4", "", "aac"},
    {203, "asf", "", "wmav2"},
    {204, "wav", "", "pcm_s16le"},
    {205, "ogg", "", "vorbis"},
    {206, "ac3", "", "ac3"},
    {300, "mp4", "hevc", "aac"},
    {301, "webm", "av1", "opus"},
    {302, "webm", "vp9", "opus"},
    {303, "matroska", "h264", "aac"},
    {304, "ogg", "", "opus"},
    {305, "flac", "", "flac"},
};

class EveryFormat : public ConvertTool, public ::testing::WithParamInterface<FormatCase>
{};

TEST_P(EveryFormat, ConvertsOutOfTheBox)
{
    const FormatCase &c = GetParam();
    const ToolRun run = convert({"--format", QString::number(c.code), "--output-dir", outDir(), Fixture("clip.mkv")});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    // On success the output is the single line "OK <source> -> <destination>". The first word
    // gives the status, and section(" -> ", 1) gives everything after the arrow.
    const QStringList words = run.out.trimmed().split(' ');
    ASSERT_EQ(words.value(0), "OK") << run.out.toStdString();
    const QString dest = run.out.trimmed().section(" -> ", 1);
    EXPECT_TRUE(dest.startsWith(outDir() + "/clip_(new)."));
    const QJsonObject p = media::Probe(dest);
    EXPECT_TRUE(p["format"].toObject()["format_name"].toString().contains(c.container))
        << p["format"].toObject()["format_name"].toString().toStdString();
    EXPECT_EQ(media::StreamOf(p, "video")["codec_name"].toString(), c.video);
    EXPECT_EQ(media::StreamOf(p, "audio")["codec_name"].toString(), c.audio);
    // clip.mkv lasts 3 seconds; any container may round its length by up to 0.2 s.
    EXPECT_NEAR(media::DurationOf(p), 3.0, 0.2);
    // Hidden files are counted too, so a leftover temporary or partial file next to the result
    // fails the test.
    EXPECT_EQ(QDir(outDir()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "nothing else is left behind";
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryFormat, ::testing::ValuesIn(kFormats),
                         [](const auto &info) { return "code" + std::to_string(info.param.code); });

// A source cut off after it was made still states its whole length: the output is
// written, its line says how much came out, and the exit status tells a script.
TEST_F(ConvertTool, AnOutputShorterThanItsSourceSaysIsAWarningWithItsOwnStatus)
{
    const QString cut = tempPath("cut.mkv");
    ASSERT_TRUE(QFile::copy(Fixture("long.mkv"), cut));
    // The copy is made owner-writable before truncation in case it kept read-only permissions from
    // the fixture.
    QFile(cut).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // Keeping only the first third leaves the header's stated length while the data ends early.
    ASSERT_TRUE(QFile(cut).resize(QFileInfo(cut).size() / 3));
    const ToolRun run = convert({"--format", "103", "--output-dir", outDir(), cut});
    // Status 3 marks this warning, apart from 1 when a file fails and 2 for usage errors, both
    // checked below.
    EXPECT_EQ(run.exitCode, 3) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("OK " + cut + " -> ")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\n  warning: converted ")) << run.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(run.destinationOf(cut)));
}

TEST_F(ConvertTool, EditsReachThePicture)
{
    QImage logo(20, 20, QImage::Format_RGB888);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(tempPath("logo.bmp"), "BMP"));
    // The logo is placed at 100,100 and is 20 pixels wide, so source pixel 110,110 lies inside it;
    // the trim keeps one second.
    const ToolRun run = convert({"--format", "102", "--output-dir", outDir(), "--trim", "1,1", "--crop", "16,16,0,0",
                                 "--brightness", "300", "--watermark-image", "100,100,255,0,2," + tempPath("logo.bmp"),
                                 "--watermark-text", "10,150,255,0,2,Hello, world", Fixture("border.mkv")});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    const QString dest = run.out.trimmed().section(" -> ", 1);
    const QJsonObject p = media::Probe(dest);
    EXPECT_NEAR(media::DurationOf(p), 1.0, 0.1);
    const media::Picture pic = media::Frame(dest, 5);
    ASSERT_FALSE(pic.isNull());
    // Letterbox to the source size: the 304×224 crop is scaled back to 320×240.
    EXPECT_EQ(pic.width, 320);
    // The crop took the red and blue bars away; the green body got brighter (300/256).
    const uint8_t *body = pic.at(250, 200);
    // The red channel stays low, which shows the red bar was cropped away rather than scaled into
    // the body.
    EXPECT_LT(body[0], 40);
    EXPECT_GT(body[1], 140);
    // The red picture drawn at source pixel (110, 110) lands at ((110 − 16) × 320/304, …).
    const uint8_t *mark = pic.at(int((110 - 16) * 320 / 304.0), int((110 - 16) * 240 / 224.0));
    EXPECT_GT(mark[0], 200);
    EXPECT_LT(mark[1], 60);
}

TEST_F(ConvertTool, PrintJobShowsTheOptionsAndConvertsNothing)
{
    // --print-job writes the options of each job to standard output, headed by "# <source>", and
    // converts nothing.
    const ToolRun run = convert({"--format", "109", "--output-dir", outDir(), "--print-job", Fixture("clip.mkv")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n');
    EXPECT_EQ(lines.value(0), "# " + Fixture("clip.mkv"));
    EXPECT_EQ(lines.value(1), "InFileName=" + Fixture("clip.mkv"));
    EXPECT_TRUE(lines.contains("OutFormat=dv"));
    EXPECT_TRUE(lines.contains("VideoCodecName=dvvideo"));
    EXPECT_TRUE(lines.contains("FrameSizeText=720x540"));
    // The 320×240 source scaled to 720 wide is 720×540; padding that to 576 rows puts (576 −
    // 540)/2 = 18 rows above it.
    EXPECT_TRUE(lines.contains("FilterChain=pad=720:576:0:18"));
    EXPECT_TRUE(lines.contains("SampleRateHz=48000"));
    EXPECT_TRUE(lines.contains("DurationLimit="));
    EXPECT_TRUE(lines.contains("HookFrames=0"));
    // The job prints exactly 29 key=value lines, so adding or dropping an option changes this
    // count.
    EXPECT_EQ(lines.filter(QRegularExpression("^[A-Za-z]+=")).size(), 29);
    EXPECT_TRUE(QDir(outDir()).entryList(QDir::Files).isEmpty());
}

TEST_F(ConvertTool, ListAndInfo)
{
    ToolRun run = convert({"--list-formats"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("103\tH.264/MPEG-4 AVC Video (*.mp4)\n"));
    // One line per format, matching the 24 entries of kFormats.
    EXPECT_EQ(run.out.count('\n'), 24);
    for (const char *name : {"H.265/HEVC", "AV1", "VP9", "Opus", "FLAC", "Matroska"})
        EXPECT_TRUE(run.out.contains(name)) << name;
    run = convert({"--info", Fixture("clip.mkv")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("Duration: 3.000 Second\n"));
    EXPECT_TRUE(run.out.contains("Resloution: 320x240\n"));
    EXPECT_TRUE(run.out.contains("Frame Rate: 25\n"));
    EXPECT_TRUE(run.out.contains("Audio Format: pcm_s16le\n"));
    EXPECT_TRUE(run.out.contains("Sample Rate: 44100\n"));
}

TEST_F(ConvertTool, FailuresAndUsageErrors)
{
    // A file that fails does not stop the rest. The status is 1 once any file fails, even though
    // tone.wav still converts.
    ToolRun run = convert({"--output-dir", outDir(), Fixture("text.txt"), Fixture("tone.wav")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains("FAILED " + Fixture("text.txt") + ": ")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("OK " + Fixture("tone.wav") + " -> ")) << run.out.toStdString();

    // Each argument list must be refused as a usage error, with status 2 and a message prefixed on
    // standard error. The empty list stands for no arguments at all. The last entry shows that a
    // trim is also checked against the source's length before anything is converted.
    const QStringList bad[] = {
        {},
        {"--format", "999", "x.mp4"},
        {"--brightness", "600", "x.mp4"},
        {"--contrast", "-101", "x.mp4"},
        {"--crop", "1,2,2,2", "x.mp4"},
        {"--watermark-text", "1,2,300,0,1,Hi", "x.mp4"},
        {"--watermark-image", "1,2,3,0,1," + tempPath("none.bmp"), "x.mp4"},
        {"--trim", "abc", "x.mp4"},
        {"--size-question", "maybe", "x.mp4"},
        {"--frobnicate", "x.mp4"},
        {"--trim", "5", Fixture("clip.mkv")}, // starts after the end of a 3 s file
    };
    for (const QStringList &args : bad) {
        run = convert(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("vintra-convert: ")) << run.err.toStdString();
    }
}

TEST_F(ConvertTool, InterruptStopsCleanly)
{
    // Started directly rather than through convert, so the test holds the pid and can signal it
    // while it runs.
    launcher::Process p;
    ASSERT_TRUE(p.start(toolPath(),
                        {"--format", "103", "--output-dir", outDir(), Fixture("long.mkv"), Fixture("clip.mkv")},
                        toolEnvironment()));
    // Wait for the conversion to be under way.
    QElapsedTimer t;
    t.start();
    // Any file in the output folder, hidden ones included, shows that the first conversion has
    // begun writing.
    while (t.elapsed() < 20000 && QDir(outDir()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        QThread::msleep(50);
    ASSERT_FALSE(QDir(outDir()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "never started";
    ::kill(p.pid(), SIGINT);
    // After SIGINT, the running file and the queued one both report "stopped", the status is 1,
    // and the partial output is removed.
    const launcher::Result r = p.wait(20000);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    const QString out = QString::fromLocal8Bit(r.out);
    EXPECT_TRUE(out.contains("FAILED " + Fixture("long.mkv") + ": stopped")) << out.toStdString();
    EXPECT_TRUE(out.contains("FAILED " + Fixture("clip.mkv") + ": stopped")) << out.toStdString();
    EXPECT_TRUE(QDir(outDir()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "a partial file was left";
}

// A list with two files of the same name in two folders, converted with two tasks at
// once, and by two processes that share the list through GNU parallel: every file is
// converted exactly once, each under a name of its own.
TEST_F(ConvertTool, LargeBatchesConvertEveryFileOnce)
{
    const char *sources[] = {"tone.wav", "s8000.wav", "tone.mp3", "a96k.mp3", "s22050.wav", "a128k.mp3"};
    QStringList files;
    QDir().mkpath(tempPath("a"));
    QDir().mkpath(tempPath("b"));
    // Worked: i = 3 gives "b", 3/2 = 1 and the suffix of a96k.mp3, so the file is b/f1.mp3.
    for (int i = 0; i < 6; ++i) {
        // a/f0.wav, b/f0.wav, a/f1.mp3, b/f1.mp3, ...: pairs share their names.
        const QString file =
            tempPath(QStringLiteral("%1/f%2.%3").arg(i % 2 ? "b" : "a").arg(i / 2).arg(QFileInfo(sources[i]).suffix()));
        ASSERT_TRUE(QFile::copy(Fixture(sources[i]), file));
        files << file;
    }
    // CRLF endings and a trailing blank line test the list parser on the file the parallel runs
    // read. Standard input gets a plain newline-joined list instead.
    writeAll(tempPath("list.txt"), (files.join("\r\n") + "\r\n\n").toUtf8());
    // Seconds of each source in the order of files, so each pair of names holds one 3 s and one 1
    // s file, or two 1 s files.
    const double lengths[] = {3, 1, 3, 1, 1, 1};
    // The destination of each file; all different, each as long as its own source, and
    // nothing else in the folder.
    auto expectEveryFileOnce = [&](const ToolRun &run, const QString &dir) {
        // Exactly one non-empty line per file; any extra message would break the count.
        EXPECT_EQ(run.out.split('\n', Qt::SkipEmptyParts).size(), 6) << run.out.toStdString();
        QStringList dests;
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(files[i].toStdString());
            EXPECT_EQ(run.out.count("OK " + files[i] + " -> "), 1) << run.out.toStdString();
            const QString dest = run.destinationOf(files[i]);
            // The prefix ends at "_(new", so both f0_(new).wav and f0_(new_1).wav are accepted.
            EXPECT_TRUE(dest.startsWith(QStringLiteral("%1/f%2_(new").arg(dir).arg(i / 2))) << dest.toStdString();
            EXPECT_NEAR(media::DurationOf(media::Probe(dest)), lengths[i], 0.1);
            dests << dest;
        }
        dests.removeDuplicates();
        // After removing duplicates, six remaining names prove no two files shared a destination.
        EXPECT_EQ(dests.size(), 6);
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 6);
        return dests;
    };

    // --files-from - reads the list from standard input, and format 204 writes WAV, which keeps
    // the batch fast.
    const ToolRun run =
        convert({"--jobs", "2", "--format", "204", "--output-dir", tempPath("jobs"), "--files-from", "-"},
                QFile::encodeName(files.join('\n')));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (int i = 1; i < 6; ++i) // the lines come in the order of the list
        EXPECT_LT(run.out.indexOf(files[i - 1] + " -> "), run.out.indexOf(files[i] + " -> "));
    const QStringList dests = expectEveryFileOnce(run, tempPath("jobs"));
    // a/f0.wav comes first in the list and takes f0_(new).wav, so b/f0.wav, at index 1, gets the
    // _1 variant.
    EXPECT_EQ(dests.value(1), tempPath("jobs/f0_(new_1).wav")) << "the batch's taken-names rule";

    // Two processes sharing the list; the second starts when the first is done, the case
    // in which both would pick the same names if nothing stopped them.
    // The README's recipe with this machine as the only one of two job slots, and the
    // same one slot at a time.
    const QStringList spreads[] = {{"--jobs", "100%", "-S", "2/:"}, {"--jobs", "1"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(("parallel " + spreads[i].join(' ')).toStdString());
        const QString dir = tempPath(QStringLiteral("shards%1").arg(i));
        // GNU parallel substitutes 1 and then 0 for {}, so the tool runs as shard 1/2 and shard
        // 0/2 over the same list file and folder.
        const launcher::Result parallel =
            launcher::Run("parallel",
                          QStringList{"--will-cite"} + spreads[i] +
                              QStringList{toolPath(), "--format", "204", "--output-dir", dir, "--files-from",
                                          tempPath("list.txt"), "--shard", "{}/2", ":::", "1", "0"},
                          toolEnvironment(), 300000);
        ASSERT_TRUE(parallel.finished);
        EXPECT_EQ(parallel.exitCode, 0) << parallel.err.toStdString();
        // The exit code was already checked on the parallel run itself, so 0 only fills the field;
        // the two shards' lines are judged as one output.
        expectEveryFileOnce(ToolRun{0, QString::fromLocal8Bit(parallel.out), QString()}, dir);
    }
}

TEST_F(ConvertTool, ListsAndShards)
{
    // CR characters, empty lines and lines of spaces are dropped, while inner spaces such as "b
    // c.mkv" are kept.
    EXPECT_EQ(ParseFileList("a.mp4\r\n\n  \nb c.mkv\nlast"), (QStringList{"a.mp4", "b c.mkv", "last"}));
    const QStringList seven{"0", "1", "2", "3", "4", "5", "6"};
    // A shard takes every n-th entry from its index: 0 of 3 gives 0, 3, 6, and 2 of 3 gives 2, 5.
    EXPECT_EQ(ShardOf(seven, 0, 3), (QStringList{"0", "3", "6"}));
    EXPECT_EQ(ShardOf(seven, 2, 3), (QStringList{"2", "5"}));
    EXPECT_EQ(ShardOf(seven, 0, 1), seven);
    TConvertArgs args;
    // An empty string means the parse succeeded, and a job count of 0 is accepted.
    EXPECT_EQ(ParseConvertArgs({"--shard", "1/4", "--jobs", "0", "--files-from", "-"}, args), "");
    EXPECT_EQ(args.shard, 1);
    EXPECT_EQ(args.shards, 4);
    EXPECT_EQ(args.jobs, 0);
    // Refused: an index not below the count, a count of zero, text that is not a number, and a
    // negative index.
    for (const char *bad : {"4/4", "1/0", "x", "-1/2"}) {
        TConvertArgs a;
        EXPECT_NE(ParseConvertArgs({"--shard", bad, "f.mp4"}, a), "") << bad;
    }
    TConvertArgs a;
    EXPECT_NE(ParseConvertArgs({"--jobs", "-2", "f.mp4"}, a), "");
}

TEST_F(ConvertTool, WatermarkTextKeepsItsCommasAndTheOrderIsKept)
{
    QImage logo(4, 4, QImage::Format_RGB888);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(tempPath("logo.bmp"), "BMP"));
    TConvertArgs args;
    // Text after the fifth field is the payload, commas included, so "a, b,c" stays whole.
    ASSERT_EQ(ParseConvertArgs({"--watermark-text", "1,2,3,4,5,a, b,c", "--watermark-image",
                                "6,7,8,9,10," + tempPath("logo.bmp"), "--watermark-text", "0,0,0,0,1,x", "f.mp4"},
                               args),
              "");
    // Text and image watermarks keep their command-line order in one list.
    ASSERT_EQ(args.watermarks.size(), 3u);
    EXPECT_EQ(args.watermarks[0].payload, "a, b,c");
    EXPECT_EQ(args.watermarks[0].x, 1);
    EXPECT_EQ(args.watermarks[0].end, 5);
    EXPECT_EQ(args.watermarks[1].kind, TWmKind::Image);
    EXPECT_EQ(args.watermarks[2].payload, "x");
    EXPECT_EQ(args.files, QStringList{"f.mp4"});
}

// H.265 with both encoders set to Copy: a trim starts at the key frame before it and the
// OK line's note says so; a crop is refused with its reason.
TEST_F(ConvertTool, CopyTrimsAtAKeyFrameAndRefusesACrop)
{
    const QString source = tempPath("gop.mp4");
    ASSERT_TRUE(media::MakeKeyFrameClip(source, 40));
    // This override in the test's data folder switches format 300 to copy both streams.
    writeAll(tempPath("config/vintra/vintraconverter.ini"),
             "[formatInfo300]\nparaVideoEncoder=copy\nparaAudioEncoder=copy\nparaVideoSize=as source\n");
    ToolRun run = convert({"--format", "300", "--output-dir", outDir(), "--trim", "2,1", source});
    const QString dest = run.destinationOf(source);
    ASSERT_FALSE(dest.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Copied without re-encoding: starts at the key frame 0.40 s before the trim start"))
        << run.out.toStdString();
    // With copy the source's H.264 passes through, even though format 300 normally writes HEVC.
    EXPECT_EQ(media::StreamOf(media::Probe(dest), "video")["codec_name"].toString(), "h264");
    const media::Span video = media::PacketSpan(dest, "video");
    // Worked: the key frame 0.40 s before the 2 s start, plus the 1 s trim, gives 1.4 s.
    EXPECT_NEAR(video.end - video.start, 1.4, 0.05) << "from the key frame 0.40 s early to the trim's end";

    // The same Copy settings with a crop must fail, and the reason must be printed.
    run = convert({"--format", "300", "--output-dir", outDir(), "--crop", "16,0,0,0", source});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("copy: cropping needs re-encoding; choose a video encoder instead of Copy"))
        << run.out.toStdString();
}

} // namespace
