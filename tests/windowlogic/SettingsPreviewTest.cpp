/*
 * Tests the one-line summary that the settings dialog shows for a file, and the helpers beneath
 * it. For each case a fixture is probed, the format's choices are loaded as shown, and the changes
 * a test asks for are applied; then the line is built. A second test shows that the pending,
 * unsaved values produce the same job text as the values OK would write, without touching the
 * settings file. The rest cover how builder errors become user text, how a job is described, and
 * how the engine's crop, scale and filter steps settle the output picture size.
 */
#include "windowlogic/SettingsPreview.h"
#include "ConvertArgs.h"
#include "Media.h"
#include "RecordingShell.h"
#include "TestEnv.h"
#include "core/DataFiles.h"
#include "core/FormatCatalog.h"
#include "core/GlobalUnit.h"
#include "engine/TAVProbe.h"
#include "jobs/ConversionRun.h"
#include "jobs/OutputPicture.h"

#include <functional>

namespace {

using media::Fixture;

// The settings dialog's line for a file, over the shipped files.
class SettingsPreview : public GlobalEnv
{
protected:
    void SetUp() override
    {
        GlobalEnv::SetUp();
        // The format choices and catalog texts are read from the installed data files, so nothing
        // runs until they are in place.
        ASSERT_TRUE(InstallDataFiles(dataFolder()));
    }
    // Builds a fresh item for each call and applies edit before probing. The format's choices are
    // loaded as shown, and choose then alters the boxes before the text is asked for. A failed
    // probe is only an EXPECT, so a line is still built and compared.
    QString line(const QString &fixture, const QString &code, const std::function<void(TFormatChoices &)> &choose,
                 const std::function<void(TlvFilesRecord &)> &edit = {})
    {
        TlvFilesRecord item;
        item.SourceFile = Fixture(fixture);
        if (edit)
            edit(item);
        TAVProbe probe;
        EXPECT_TRUE(probe.Open(item.SourceFile)) << fixture.toStdString();
        TFormatChoices choices;
        LoadFormatChoices(choices, code, TLoadRule::Showing);
        choose(choices);
        return SettingsPreviewText(item, probe, choices, code, CatalogFormatText(code.toInt()));
    }
};

// The sizes follow the summed bit rates. Lowering the video rate from 2000 to 1000 takes 0.8 MB to
// 0.4 MB, and trimming the item takes it to 0.3 MB.
TEST_F(SettingsPreview, SaysWhatTheBoxesWouldMakeOfTheFile)
{
    auto none = [](TFormatChoices &) {};
    const struct
    {
        const char *name;
        const char *fixture;
        const char *code;
        std::function<void(TFormatChoices &)> choose;
        std::function<void(TlvFilesRecord &)> edit;
        const char *expected;
    } cases[] = {
        {"the shipped H.264 choices: as source, 2000 kbit/s, letterbox",
         "clip.mp4",
         "103",
         none,
         {},
         "H.264 320×240 2000 kbit/s, AAC 44.1 kHz stereo 128 kbit/s, about 0.8 MB"},
        {"a size, a rate, mono, full screen",
         "clip.mp4",
         "103",
         [](TFormatChoices &c) {
             c.VideoSize.SetText("640x480");
             c.VideoBitRate.Choose(4); // 1000
             c.Channel.Choose(1);      // mono
             // Zoom choice 0 still yields the full 640×480 target in the line.
             c.Zoom.Choose(0);
         },
         {},
         "H.264 640×480 1000 kbit/s, AAC 44.1 kHz mono 128 kbit/s, about 0.4 MB"},
        {"a letterbox keeps the whole target size",
         "clip.mp4",
         "103",
         [](TFormatChoices &c) { c.VideoSize.Choose(4); }, // 1280x720
         {},
         "H.264 1280×720 2000 kbit/s, AAC 44.1 kHz stereo 128 kbit/s, about 0.8 MB"},
        {"a trimmed item is shorter", "clip.mp4", "103", none, [](TlvFilesRecord &item) { item.TrimLength = 1000000; },
         "H.264 320×240 2000 kbit/s, AAC 44.1 kHz stereo 128 kbit/s, about 0.3 MB"},
        {"5.1 at 48 kHz kept as source",
         "phone51.mp4",
         "102",
         [](TFormatChoices &c) {
             c.SampleRate.Choose(0); // as source
             // Channel choice 0 keeps the source's layout, which is why the line says 5.1.
             c.Channel.Choose(0);
         },
         {},
         "MPEG-4 640×360 2000 kbit/s, AAC 48 kHz 5.1 128 kbit/s, about 0.5 MB"},
        {"a sound format takes the sound only",
         "clip.mp4",
         "200",
         none,
         {},
         "MP3 44.1 kHz stereo 192 kbit/s, under 0.1 MB"},
        {"a video format on a sound file", "tone.mp3", "103", none, {}, "AAC 44.1 kHz stereo 128 kbit/s, under 0.1 MB"},
        {"uncompressed sound has its own rate",
         "tone.wav",
         "204",
         none,
         {},
         "PCM 44.1 kHz stereo 1411 kbit/s, about 0.5 MB"},
        {"a volume that cannot be read",
         "clip.mp4",
         "103",
         [](TFormatChoices &c) { c.Volume.Choose(-1); },
         {},
         "A box is empty; each one needs a value."},
        {"a frame size of no width, as while it is typed",
         "clip.mp4",
         "103",
         [](TFormatChoices &c) { c.VideoSize.SetText("0x240"); },
         {},
         "A frame size needs a width and a height above 0, such as 640x480."},
        {"a frame size of no height",
         "clip.mp4",
         "103",
         [](TFormatChoices &c) { c.VideoSize.SetText("320x0"); },
         {},
         "A frame size needs a width and a height above 0, such as 640x480."},
        {"a frame size that cannot be read",
         "clip.mp4",
         "103",
         [](TFormatChoices &c) { c.VideoSize.SetText("640"); },
         {},
         "The frame size cannot be read; Start will offer 320x240."},
    };
    // The shell records any message box. It must stay empty: building the line reports problems in
    // the line itself, never in a dialog.
    RecordingShell shell;
    for (const auto &c : cases)
        EXPECT_EQ(line(c.fixture, c.code, c.choose, c.edit), QString::fromUtf8(c.expected)) << c.name;
    EXPECT_TRUE(shell.messages.empty()) << "the line asks nobody";
}

// The line comes from the job Start will build: with the values written by OK the run
// builds exactly the job the line was made from, and until then the file is untouched.
TEST_F(SettingsPreview, ThePendingValuesGiveTheJobOkWillGive)
{
    // The boxes are changed in memory only. FormatChoiceValues turns them into the values OK would
    // write, without writing them.
    const QString source = Fixture("phone51.mp4");
    TAVProbe probe;
    ASSERT_TRUE(probe.Open(source));
    TFormatChoices choices;
    LoadFormatChoices(choices, "107", TLoadRule::Showing);
    choices.VideoSize.SetText("352x200");
    choices.VideoBitRate.SetText("1200");
    choices.Zoom.Choose(2); // pan and scan
    choices.AudioEncoder.Choose(1);
    choices.Volume.Choose(6);
    const std::vector<IniValue> pending = FormatChoiceValues(choices, "107", CatalogFormatText(107));
    // The raw bytes of the settings file are kept, so that any write made while building the
    // previewed job shows up.
    const QByteArray before = readAll(GlobalObject->SettingsFile());

    // Each call builds the same fresh item, cropped 8 columns on each side, so the two jobs differ
    // only in where their settings come from. Zoom choice 2 must reach the item as "pan" either
    // way.
    auto job = [&](const TJobSettings &settings) {
        TlvFilesRecord item;
        item.SourceFile = source;
        item.CropLeft = 8;
        item.CropRight = 8;
        TInputOptions in;
        in.InFileName = source;
        TOutputOptions out;
        BuildTaskOptions(item, 107, probe, in, out, settings);
        EXPECT_EQ(item.ZoomMode, "pan");
        return JobText(source, in, out);
    };
    TJobSettings settings;
    settings.Pending = pending;
    // Here the job reads the pending values. After the values are written, a default TJobSettings
    // reads them from the file instead, and the job text must be identical.
    const QString previewed = job(settings);
    EXPECT_EQ(readAll(GlobalObject->SettingsFile()), before);

    GlobalObject->Settings().writeValues(pending);
    EXPECT_EQ(job(TJobSettings()), previewed);
    EXPECT_TRUE(previewed.contains("FrameSizeText=352x200")) << previewed.toStdString();
    EXPECT_TRUE(previewed.contains("VolumeLevel=448")) << previewed.toStdString();
}

// Builder messages are recognised by their form. A quoted value that is not an integer becomes a
// "whole number" complaint, unless the quotes hold a single space, which reads as an empty box. A
// float error becomes "not a number", division by zero becomes the frame-size hint, and anything
// else is passed on after a prefix.
TEST(PreviewProblemText, TheBuildersMessagesInTheUsersWords)
{
    const struct
    {
        const char *error;
        const char *expected;
    } cases[] = {
        {"Division by zero", "A frame size needs a width and a height above 0, such as 640x480."},
        {"'abc' is not a valid integer value", "\"abc\" is not a whole number."},
        {"' ' is not a valid integer value", "A box is empty; each one needs a value."},
        {"'1,5' is not a valid floating point value", "\"1,5\" is not a number."},
        {"Unknown encoder", "These values cannot be converted: Unknown encoder"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PreviewProblemText(QString::fromUtf8(c.error)), QString::fromUtf8(c.expected)) << c.error;
}

// No video bit rate is set, so the description gives the codec and size but no video rate. When
// both streams are dropped, the text is the no-sound message.
TEST(DescribeJob, ARateLeftToTheEncoderLeavesTheSizeOpen)
{
    TAVProbe probe;
    ASSERT_TRUE(probe.Open(Fixture("clip.mp4")));
    TOutputOptions out;
    out.VideoCodecName = "mpeg4";
    out.AudioCodecName = "ac3";
    out.AudioBitsPerSec = 192000;
    EXPECT_EQ(DescribeJob(TInputOptions(), out, probe),
              QString::fromUtf8("MPEG-4 320×240, AC-3 44.1 kHz stereo 192 kbit/s"));
    out.NoAudio = true;
    out.NoVideo = true;
    EXPECT_EQ(DescribeJob(TInputOptions(), out, probe), "The file has no sound for this format.");
}

// The last size-setting filter in the chain wins over FrameSizeText, so pad sizes beat a typed
// size. With no chain, crop columns come off each side (320 − 2 × 8 = 304), and a negative crop is
// ignored. TargetKind 1 forces 352×288, and odd scale sizes are rounded down to even.
TEST(OutputPictureSize, TheEnginesOrderOfCropScaleAndFilterSteps)
{
    auto options = [](const char *chain, const char *size, int crop, int target = 0) {
        TOutputOptions out;
        out.FilterChain = chain;
        out.FrameSizeText = size;
        out.CropLeftCols = out.CropRightCols = crop;
        out.TargetKind = target;
        return out;
    };
    TVideoStreamInfo source;
    source.Width = 320;
    source.Height = 240;
    source.FrameRateNum = 25;
    source.FrameRateDen = 1;
    EXPECT_EQ(OutputPictureSize(options("pad=640:480:0:60", "640x360", 0), source), QSize(640, 480));
    EXPECT_EQ(OutputPictureSize(options("crop=8:0:304:240,scale=640:360,pad=720:576:40:108", "", 8), source),
              QSize(720, 576));
    EXPECT_EQ(OutputPictureSize(options("", "352x288", 0), source), QSize(352, 288));
    EXPECT_EQ(OutputPictureSize(options("", "", 8), source), QSize(304, 240));
    EXPECT_EQ(OutputPictureSize(options("", "", -1), source), QSize(320, 240));
    EXPECT_EQ(OutputPictureSize(options("crop=0:0:300:200", "", 0), source), QSize(300, 200));
    EXPECT_EQ(OutputPictureSize(options("", "", 0, 1), source), QSize(352, 288)) << "a PAL VCD";
    EXPECT_EQ(OutputPictureSize(options("scale=321:241", "", 0), source), QSize(320, 240)) << "whole chroma samples";
}

} // namespace
