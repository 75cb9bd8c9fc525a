// The formats of today from the job's side: the profile sections an older profile file
// lacks, constant quality, copying, and what the settings dialog's line says.

#include "Media.h"
#include "TestEnv.h"
#include "core/DataFiles.h"
#include "core/FormatCatalog.h"
#include "core/GlobalUnit.h"
#include "core/ProfileStore.h"
#include "engine/TAVProbe.h"
#include "jobs/ConversionRun.h"
#include "jobs/FormatChoices.h"
#include "windowlogic/SettingsDialogRules.h"
#include "windowlogic/SettingsPreview.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>

namespace {

using media::Fixture;

class ModernFormats : public GlobalEnv
{
protected:
    void SetUp() override
    {
        GlobalEnv::SetUp();
        ASSERT_TRUE(InstallDataFiles(dataFolder()));
    }
    void settings(int code, const std::map<QString, QString> &keys)
    {
        for (const auto &[k, v] : keys)
            GlobalObject->Settings().writeString(FormatSection(code), k, v);
    }
    using Edit = std::function<void(TlvFilesRecord &)>;
    // A file of the list with its edits, and the probe open on it.
    struct Source
    {
        TlvFilesRecord item;
        TAVProbe probe;
        Source(const QString &fixture, const Edit &edit)
        {
            item.SourceFile = Fixture(fixture);
            if (edit)
                edit(item);
            EXPECT_TRUE(probe.Open(item.SourceFile)) << fixture.toStdString();
        }
    };
    // The options Start builds for a source with the current files.
    TOutputOptions job(int code, const QString &fixture, const Edit &edit = {})
    {
        Source s(fixture, edit);
        TInputOptions in;
        TOutputOptions out;
        BuildTaskOptions(s.item, code, s.probe, in, out);
        return out;
    }
    // The settings dialog's line for the format's boxes as loaded, then chosen.
    QString line(int code, const QString &fixture, const std::function<void(TFormatChoices &)> &choose = {},
                 const Edit &edit = {})
    {
        Source s(fixture, edit);
        TFormatChoices choices;
        LoadFormatChoices(choices, QString::number(code), TLoadRule::Showing);
        if (choose)
            choose(choices);
        return SettingsPreviewText(s.item, s.probe, choices, QString::number(code), CatalogFormatText(code));
    }
};

// A user who had the first version: both files lack every section of the new formats,
// and the user has changed the H.264 format's profile. The new formats come from the
// built-in profile with their defaults; the user's sections and files stay as they are.
TEST_F(ModernFormats, OlderFilesLackTheNewSections)
{
    const QRegularExpression modern(QStringLiteral("\\[formatInfo3\\d\\d\\][^\\[]*"));
    for (const QString &file : {GlobalObject->FormatFile(), GlobalObject->SettingsFile()}) {
        QString text = QString::fromUtf8(readAll(file));
        text.remove(modern);
        text.replace("VideoBitRate=as source,256,512", "VideoBitRate=as source,300,512");
        if (file == GlobalObject->FormatFile())
            text.remove(QRegularExpression(QStringLiteral("\\[formatInfo104\\][^\\[]*")));
        writeAll(file, text.toUtf8());
    }
    const QByteArray profileBefore = readAll(GlobalObject->FormatFile());
    const QByteArray settingsBefore = readAll(GlobalObject->SettingsFile());
    ASSERT_FALSE(GlobalObject->Formats().sectionExists("formatInfo300"));

    EXPECT_EQ(FormatProfile(300).readString("formatInfo300", "VideoEncoder", "null"), "h265,Copy (no re-encoding)");
    EXPECT_TRUE(FormatProfile(103).readString("formatInfo103", "VideoBitRate", "").startsWith("as source,300,"))
        << "a section the user's file has is read from it";
    // The first version's formats keep their rule: a missing section reads as missing.
    EXPECT_EQ(FormatProfile(104).readString("formatInfo104", "Format", "null"), "null");

    TFormatChoices choices;
    LoadFormatChoices(choices, "300", TLoadRule::Showing);
    EXPECT_EQ(choices.VideoEncoder.Text, "h265");
    EXPECT_EQ(choices.VideoBitRate.Text, "Quality: medium");
    EXPECT_EQ(choices.AudioEncoder.Text, "aac");
    EXPECT_EQ(choices.Zoom.Index, 1);

    const TOutputOptions out = job(300, "clip.mkv");
    EXPECT_EQ(out.VideoCodecName, "libx265");
    EXPECT_EQ(out.VideoQuality, TQualityLevel::Medium);
    EXPECT_EQ(out.VideoBitsPerSec, -1);
    EXPECT_EQ(out.AudioCodecName, "libfaac");
    EXPECT_EQ(out.AudioBitsPerSec, 128000);
    EXPECT_FALSE(out.NoVideo);
    EXPECT_EQ(job(304, "clip.mkv").AudioCodecName, "libopus");

    EXPECT_EQ(readAll(GlobalObject->FormatFile()), profileBefore);
    EXPECT_EQ(readAll(GlobalObject->SettingsFile()), settingsBefore);
}

TEST_F(ModernFormats, QualityLevelsAndBitRates)
{
    struct Case
    {
        const char *value;
        TQualityLevel level;
        int bitsPerSec;
    };
    for (const Case &c :
         {Case{"Quality: high", TQualityLevel::High, -1}, Case{"quality: SMALL", TQualityLevel::Small, -1},
          Case{"3000", TQualityLevel::None, 3'000'000}}) {
        settings(302, {{"paraVideoBitRate", c.value}});
        const TOutputOptions out = job(302, "clip.mkv");
        EXPECT_EQ(out.VideoQuality, c.level) << c.value;
        EXPECT_EQ(out.VideoBitsPerSec, c.bitsPerSec) << c.value;
    }
    // "as source" still finds the range of the list's numbers behind the quality entries.
    settings(302, {{"paraVideoBitRate", "as source"}});
    const TOutputOptions source = job(302, "long.mkv");
    EXPECT_GT(source.VideoBitsPerSec, 0);
    EXPECT_EQ(source.VideoQuality, TQualityLevel::None);

    settings(302, {{"paraVideoBitRate", "Quality: huge"}});
    EXPECT_THROW(job(302, "clip.mkv"), EConversionError);
    EXPECT_TRUE(TypedValueProblem(TTypedBox::VideoBitRate, "Quality: small").isEmpty());
    EXPECT_FALSE(TypedValueProblem(TTypedBox::AudioBitRate, "Quality: small").isEmpty());
}

TEST_F(ModernFormats, CopyLeavesTheStreamsAsTheyAre)
{
    settings(
        300,
        {{"paraVideoEncoder", "copy"}, {"paraAudioEncoder", "copy"}, {"paraFrameRate", "25"}, {"paraZoom", "lbox"}});
    TOutputOptions out = job(300, "clip.mp4");
    EXPECT_EQ(out.VideoCodecName, "copy");
    EXPECT_EQ(out.AudioCodecName, "copy");
    EXPECT_EQ(out.FrameSizeText, "");
    EXPECT_EQ(out.FilterChain, "");
    EXPECT_EQ(out.FrameRateText, "");
    EXPECT_EQ(out.ChannelCount, -1);
    EXPECT_EQ(out.SampleRateHz, -1);
    EXPECT_EQ(out.AudioBitsPerSec, -1);
    EXPECT_FALSE(out.AllTracks);

    // What copying cannot do stays in the options for the engine to refuse with its reason.
    out = job(300, "clip.mp4", [](TlvFilesRecord &item) { item.CropTop = 8; });
    EXPECT_EQ(out.CropTopRows, 8);
    settings(300, {{"paraVideoSize", "160x120"}});
    EXPECT_EQ(job(300, "clip.mp4").FrameSizeText, "160x120");
    EXPECT_TRUE(job(303, "clip.mp4").AllTracks);
}

TEST_F(ModernFormats, TheDialogLineTellsWhatABitRateCannot)
{
    EXPECT_EQ(line(300, "clip.mkv"), "H.265 320×240 quality medium (CRF 28), AAC 44.1 kHz stereo 128 kbit/s, size "
                                     "depends on the picture");
    EXPECT_EQ(line(305, "tone.wav"), "FLAC 44.1 kHz stereo lossless, size depends on the sound");
    auto copy = [](TFormatChoices &c) {
        c.VideoEncoder.Choose(c.VideoEncoder.Entries.indexOf("Copy (no re-encoding)"));
        c.AudioEncoder.Choose(c.AudioEncoder.Entries.indexOf("Copy (no re-encoding)"));
    };
    EXPECT_TRUE(line(300, "clip.mp4", copy).startsWith("Picture copied (no re-encoding) 320×240, sound copied"));
    EXPECT_TRUE(line(300, "clip.mp4", copy, [](TlvFilesRecord &i) {
                    i.TrimStart = 1'000'000;
                    i.TrimLength = 1'000'000;
                }).contains("from the key frame before the trim start"));
    EXPECT_EQ(line(300, "clip.mp4", copy, [](TlvFilesRecord &i) { i.Brightness = 300; }),
              "Start will refuse this file: copy: picture adjustments and watermarks need re-encoding; choose a video "
              "encoder instead of Copy.");

    TFormatChoices choices;
    LoadFormatChoices(choices, "300", TLoadRule::Showing);
    copy(choices);
    EXPECT_TRUE(choices.VideoCopied());
    EXPECT_TRUE(choices.AudioCopied());
    EXPECT_TRUE(CopyTrimNoteText(300).isEmpty());
    settings(300, {{"paraVideoEncoder", "copy"}});
    EXPECT_FALSE(CopyTrimNoteText(300).isEmpty());
}

} // namespace
