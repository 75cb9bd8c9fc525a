#include "EngineHarness.h"
#include "Media.h"
#include "TestEnv.h"

#include <numeric>

namespace {

using media::Fixture;

class SoundTimeline : public TestEnv
{};

double RmsBetween(const std::vector<int16_t> &samples, int rate, double from, double to)
{
    const auto first = std::min(samples.size(), size_t(from * rate));
    const auto last = std::min(samples.size(), size_t(to * rate));
    return media::Rms(std::vector<int16_t>(samples.begin() + qsizetype(first), samples.begin() + qsizetype(last)));
}

// DV carries each picture's sound inside that picture: the muxer takes the sound in
// the exact per-picture counts, from the first picture to the last, also where the
// source's sound starts 0.3 s late (filled with silence).
TEST_F(SoundTimeline, DvCarriesOnePicturesShareOfSoundWithEachPicture)
{
    struct Case
    {
        const char *norm, *size, *rate;
    };
    for (const Case &c : {Case{"PAL", "720x576", "25"}, Case{"NTSC", "720x480", "29.97"}}) {
        SCOPED_TRACE(c.norm);
        TOutputOptions out;
        out.VideoCodecName = "dvvideo";
        out.FrameSizeText = c.size;
        out.FrameRateText = c.rate;
        out.AudioCodecName = "pcm_s16le";
        out.SampleRateHz = 48000;
        const QString dest = tempPath(QStringLiteral("%1.dv").arg(c.norm));
        const TTerminateInfo end = ConvertFile(Fixture("sound-late.mkv"), dest, out);
        ASSERT_TRUE(end.Finished) << end.ExceptionMsg.toStdString();

        const auto video = media::Packets(dest, "video");
        const auto audio = media::Packets(dest, "audio");
        ASSERT_EQ(audio.size(), video.size()) << "a picture without its sound";
        EXPECT_NEAR(double(video.size()), 2.3 * QString(c.rate).toDouble(), 1.5);
        std::vector<int> samples;
        for (const media::Packet &p : audio)
            samples.push_back(p.size / 4); // 16-bit stereo
        if (QString(c.rate) == "25") {
            EXPECT_EQ(std::count(samples.begin(), samples.end(), 1920), qsizetype(samples.size()));
        } else {
            for (size_t i = 0; i + 5 <= samples.size(); i += 5)
                EXPECT_EQ(std::accumulate(samples.begin() + qsizetype(i), samples.begin() + qsizetype(i) + 5, 0), 8008)
                    << "pictures " << i << " to " << i + 4;
        }
        const std::vector<int16_t> sound = media::Samples(dest);
        EXPECT_LT(RmsBetween(sound, 48000, 0.0, 0.25), 50) << "the late start is not silent";
        EXPECT_GT(RmsBetween(sound, 48000, 0.4, 2.0), 1000) << "the tone is missing";
    }
}

// Sound whose time stamps jitter and overlap (WebM stores milliseconds) reaches every
// container with continuous time stamps, as long as its time stamps say.
TEST_F(SoundTimeline, JitteringSoundIsContinuousInEveryContainer)
{
    struct Case
    {
        const char *dest, *video, *audio;
        double slack; // what the codec adds when decoded: MP3 in AVI keeps its encoder's
                      // delay and the last frame's padding (1105 + up to 1152 samples)
    };
    const Case cases[] = {{"a.avi", "mpeg4", "libmp3lame", 0.08},
                          {"a.mp4", "mpeg4", "aac", 0.03},
                          {"a.ogg", "", "libvorbis", 0.03},
                          {"a.wav", "", "pcm_s16le", 0.03},
                          {"a.mpg", "mpeg1video", "mp2", 0.03}};
    for (const char *source : {"web-vorbis.webm", "web-opus.webm"})
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 to %2").arg(source, c.dest).toStdString());
            TOutputOptions out;
            out.VideoCodecName = c.video;
            out.NoVideo = !*c.video;
            out.AudioCodecName = c.audio;
            out.SampleRateHz = 44100;
            const QString dest = tempPath(c.dest);
            const TTerminateInfo end = ConvertFile(Fixture(source), dest, out);
            ASSERT_TRUE(end.Finished) << end.ExceptionMsg.toStdString();
            const auto audio = media::Packets(dest, "audio");
            ASSERT_FALSE(audio.empty());
            // Vorbis packets vary in length, and their durations are only estimated.
            const bool steady = QString(c.audio) != "libvorbis";
            for (size_t i = 1; i < audio.size(); ++i) {
                ASSERT_GT(audio[i].pts, audio[i - 1].pts) << "packet " << i;
                if (steady) {
                    ASSERT_NEAR(audio[i].pts, audio[i - 1].pts + audio[i - 1].duration, 1e-3) << "packet " << i;
                }
            }
            // As long as the source's time stamps say (they run about 1 % longer than its
            // samples here: the sound is stretched to follow them).
            const media::Span stamps = media::PacketSpan(Fixture(source), "audio");
            EXPECT_NEAR(double(media::Samples(dest).size()) / 44100, stamps.end - stamps.start, c.slack)
                << "length of the sound";
        }
}

} // namespace
