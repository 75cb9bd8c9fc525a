/*
 * Tests how disc targets (kinds 1, 2 and 3, with 3 producing a "dvd" format) fill the output
 * options. DiscNorm picks PAL or NTSC, either from the source picture rate or from an explicit
 * norm. ApplyDiscTarget keeps the fields a task set itself, supplies each standard's codecs and
 * rates, and caps the video bit rate. The DiscOutput cases run ConvertFile end to end on a fixture
 * clip and probe the result for codec, size, rate and audio settings. A final test checks that
 * H.264 device presets set the profile, level and pixel format.
 */
#include "engine/DiscTarget.h"
#include "EngineHarness.h"
#include "Media.h"
#include "TestEnv.h"

namespace {

using media::Fixture;

TEST(DiscNorm, FollowsTheSourceRateWhenAutomatic)
{
    struct Case
    {
        int norm;
        AVRational rate;
        TDiscNorm expected;
    };
    // With norm 0 the rate decides: rates near 30, 29.97, 23.976 and 59.94 give NTSC, while 25,
    // 50, 24, 15 and a zero rate give PAL. Note that 24/1 is PAL but 24000/1001 is NTSC. Norm 1
    // forces PAL and norm 2 forces NTSC whatever the rate.
    const Case cases[] = {
        {0, {25, 1}, TDiscNorm::Pal},        {0, {50, 1}, TDiscNorm::Pal},       {0, {30000, 1001}, TDiscNorm::Ntsc},
        {0, {2997, 100}, TDiscNorm::Ntsc},   {0, {30, 1}, TDiscNorm::Ntsc},      {0, {24000, 1001}, TDiscNorm::Ntsc},
        {0, {60000, 1001}, TDiscNorm::Ntsc}, {0, {24, 1}, TDiscNorm::Pal},       {0, {15, 1}, TDiscNorm::Pal},
        {0, {0, 1}, TDiscNorm::Pal},         {1, {30000, 1001}, TDiscNorm::Pal}, {2, {25, 1}, TDiscNorm::Ntsc},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DiscNorm(c.norm, c.rate), c.expected) << c.norm << " " << c.rate.num << "/" << c.rate.den;
}

TEST(DiscTarget, TheTasksOwnFieldsWin)
{
    TOutputOptions o;
    o.TargetKind = 3;
    o.FrameSizeText = "704x576";
    o.AudioCodecName = "mp2";
    // The frame size and audio codec set here survive unchanged. The empty fields take the DVD
    // defaults: mpeg2video, "dvd" format, 6,000,000 bit/s video and a 10,080,000 mux rate.
    const TOutputOptions d = ApplyDiscTarget(o, AVRational{25, 1});
    EXPECT_EQ(d.FrameSizeText, "704x576");
    EXPECT_EQ(d.AudioCodecName, "mp2");
    EXPECT_EQ(d.VideoCodecName, "mpeg2video");
    EXPECT_EQ(d.OutFormat, "dvd");
    EXPECT_EQ(d.VideoBitsPerSec, 6000000);
    EXPECT_EQ(d.MuxRate, 10080000);
    // Default options leave the output format empty.
    EXPECT_EQ(ApplyDiscTarget(TOutputOptions(), AVRational{25, 1}).OutFormat, "");
}

class DiscOutput : public TestEnv
{};

// A task's own picture rate never makes a disc fail: a VCD is always 1150 kbit/s,
// SVCD and DVD are capped at their maximum.
TEST_F(DiscOutput, TheStandardsRatesHold)
{
    struct Case
    {
        int kind;
        int asked;
        int expected, maxRate, minRate;
    };
    // Kind 1 fixes the video rate, maximum and minimum all at 1,150,000 whatever was asked. Kinds
    // 2 and 3 keep a lower request but cap a higher one at 2,516,000 or 9,000,000, and set no
    // minimum.
    const Case cases[] = {
        {1, 800000, 1150000, 1150000, 1150000}, {1, 3000000, 1150000, 1150000, 1150000},
        {2, 5000000, 2516000, 2516000, 0},      {2, 1000000, 1000000, 2516000, 0},
        {3, 15000000, 9000000, 9000000, 0},     {3, 4000000, 4000000, 9000000, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1 at %2 bit/s").arg(c.kind).arg(c.asked).toStdString());
        TOutputOptions out;
        out.TargetKind = c.kind;
        // Norm 1 fixes PAL, so the 25/1 rate passed in does not affect the norm.
        out.TargetNorm = 1;
        out.VideoBitsPerSec = c.asked;
        const TOutputOptions d = ApplyDiscTarget(out, AVRational{25, 1});
        EXPECT_EQ(d.VideoBitsPerSec, c.expected);
        EXPECT_EQ(d.MaxRate, c.maxRate);
        EXPECT_EQ(d.MinRate, c.minRate);
        // Each case also converts the fixture clip, to check that encoding finishes at these
        // rates.
        const TTerminateInfo end = ConvertFile(Fixture("clip.mkv"), tempPath("disc.mpg"), out);
        EXPECT_TRUE(end.Finished) << end.ExceptionMsg.toStdString();
    }
}

TEST_F(DiscOutput, EachStandardInEachNorm)
{
    struct Case
    {
        int kind, norm;
        const char *video, *audio;
        int width, height;
        const char *rate;
        const char *sampleRate;
        const char *audioRate;
    };
    // PAL rows give 25/1 and 576 or 288 lines; NTSC rows give 30000/1001 and 480 or 240 lines.
    // Kinds 1 and 2 use mp2 at 44100 Hz and 224000 bit/s, and kind 3 uses ac3 at 48000 Hz and
    // 448000 bit/s.
    const Case cases[] = {
        {1, 1, "mpeg1video", "mp2", 352, 288, "25/1", "44100", "224000"},
        {1, 2, "mpeg1video", "mp2", 352, 240, "30000/1001", "44100", "224000"},
        {2, 1, "mpeg2video", "mp2", 480, 576, "25/1", "44100", "224000"},
        {2, 2, "mpeg2video", "mp2", 480, 480, "30000/1001", "44100", "224000"},
        {3, 1, "mpeg2video", "ac3", 720, 576, "25/1", "48000", "448000"},
        {3, 2, "mpeg2video", "ac3", 720, 480, "30000/1001", "48000", "448000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1 norm %2").arg(c.kind).arg(c.norm).toStdString());
        TOutputOptions out;
        out.TargetKind = c.kind;
        out.TargetNorm = c.norm;
        const QString dest = tempPath(QStringLiteral("disc%1%2.mpg").arg(c.kind).arg(c.norm));
        const TTerminateInfo end = ConvertFile(Fixture("clip.mkv"), dest, out);
        ASSERT_TRUE(end.Finished) << end.ExceptionMsg.toStdString();
        // The probe reports sample and bit rates as strings, so they are compared with string
        // constants.
        const QJsonObject p = media::Probe(dest);
        EXPECT_EQ(p["format"].toObject()["format_name"].toString(), "mpeg");
        const QJsonObject v = media::StreamOf(p, "video");
        const QJsonObject a = media::StreamOf(p, "audio");
        EXPECT_EQ(v["codec_name"].toString(), c.video);
        EXPECT_EQ(v["width"].toInt(), c.width);
        EXPECT_EQ(v["height"].toInt(), c.height);
        EXPECT_EQ(v["r_frame_rate"].toString(), c.rate);
        EXPECT_EQ(a["codec_name"].toString(), c.audio);
        EXPECT_EQ(a["sample_rate"].toString(), c.sampleRate);
        EXPECT_EQ(a["bit_rate"].toString(), c.audioRate);
        EXPECT_EQ(a["channels"].toInt(), 2);
    }
}

TEST_F(DiscOutput, AutomaticNormFromAnNtscSource)
{
    const QString ntsc = tempPath("ntsc.mkv");
    // Builds a one-second 30000/1001 source, with ffv1 video and PCM audio, so that the automatic
    // norm has an NTSC rate to follow.
    ASSERT_TRUE(media::RunFFmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=30000/1001:duration=1", "-f",
                                  "lavfi", "-i", "sine=duration=1", "-c:v", "ffv1", "-c:a", "pcm_s16le", ntsc}));
    TOutputOptions out;
    out.TargetKind = 3;
    // TargetNorm is left at its default, so DiscNorm chooses from the source rate.
    ASSERT_TRUE(ConvertFile(ntsc, tempPath("auto.vob"), out).Finished);
    const QJsonObject v = media::StreamOf(media::Probe(tempPath("auto.vob")), "video");
    EXPECT_EQ(v["height"].toInt(), 480);
    EXPECT_EQ(v["r_frame_rate"].toString(), "30000/1001");
}

TEST_F(DiscOutput, DevicePresetsSetTheH264ProfileAndLevel)
{
    struct Case
    {
        const char *preset;
        const char *container;
        const char *profile;
        int level;
    };
    // The probe reports the level as ten times its number, so 30 means 3.0 and 41 means 4.1.
    const Case cases[] = {
        {"libx264-ipod", "ipod", "Constrained Baseline", 30},
        {"libx264-psp", "psp", "Main", 30},
        {"libx264-ps3", "mp4", "High", 41},
        {"libx264-mp4", "mp4", "High", 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.preset);
        TOutputOptions out;
        out.VideoCodecName = "libx264";
        out.EncoderPreset = c.preset;
        out.OutFormat = c.container;
        out.AudioCodecName = "aac";
        const QString dest = tempPath(QStringLiteral("%1.mp4").arg(c.preset));
        // A 4:4:4 source: the device profiles need 4:2:0.
        const TTerminateInfo end = ConvertFile(Fixture("border.mkv"), dest, out);
        ASSERT_TRUE(end.Finished) << end.ExceptionMsg.toStdString();
        const QJsonObject v = media::StreamOf(media::Probe(dest), "video");
        EXPECT_EQ(v["profile"].toString(), c.profile);
        EXPECT_EQ(v["level"].toInt(), c.level);
        EXPECT_EQ(v["pix_fmt"].toString(), "yuv420p");
    }
}

} // namespace
