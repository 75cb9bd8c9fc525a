/*
 * Opens media files with TAVProbe and checks what it reports: container names, a duration in
 * microseconds (3e6 for a three-second clip), stream counts and indices, each stream's video or
 * audio facts, and one text description per stream. Each test opens a fixture, or a file that
 * media::RunFFmpeg makes first, and then reads only through the probe's accessors. A failed Open
 * must leave the probe closed, with duration -1 and no video streams.
 */
#include "Media.h"
#include "engine/TAVProbe.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Probe, ReadsContainerAndStreams)
{
    TAVProbe probe;
    ASSERT_TRUE(probe.Open(media::Fixture("clip.mkv")));
    EXPECT_EQ(probe.FileName(), media::Fixture("clip.mkv"));
    // FormatName is expected to be empty for this clip, while InputFormatShortName gives the
    // demuxer's short name.
    EXPECT_EQ(probe.FormatName(), "");
    EXPECT_EQ(probe.InputFormatShortName(), "matroska,webm");
    EXPECT_NEAR(double(probe.Duration()), 3e6, 50e3);
    EXPECT_EQ(probe.VideoStreamCount(), 1);
    EXPECT_EQ(probe.AudioStreamCount(), 1);
    const int v = probe.FirstVideoStreamIndex();
    const int a = probe.FirstAudioStreamIndex();
    EXPECT_TRUE(probe.IsVideoStream(v));
    EXPECT_FALSE(probe.IsAudioStream(v));
    EXPECT_TRUE(probe.IsAudioStream(a));
    // Index 7 names no video stream in this clip, so asking about it reads false.
    EXPECT_FALSE(probe.IsVideoStream(7));

    const TVideoStreamInfo video = probe.FirstVideoStreamInfo();
    EXPECT_EQ(video.Width, 320);
    EXPECT_EQ(video.Height, 240);
    EXPECT_EQ(video.FrameRateNum * 1.0 / video.FrameRateDen, 25.0);
    // Matroska states no stream rate: the video's share of the container's is estimated.
    EXPECT_GT(video.BitRate, 100000);

    const TAudioStreamInfo audio = probe.FirstAudioStreamInfo();
    EXPECT_EQ(audio.SampleRate, 44100);
    EXPECT_EQ(audio.Channels, 2);
    // Uncompressed PCM bit rate is rate times channels times bits: 44100 × 2 × 16 = 1,411,200
    // bit/s, which the description below rounds to 1411 kb/s.
    EXPECT_EQ(audio.BitRate, 44100 * 2 * 16);

    EXPECT_EQ(probe.StreamDescription(a),
              QStringLiteral("Stream #0:%1: Audio: pcm_s16le, 44100 Hz, stereo, s16, 1411 kb/s").arg(a));
    // Only the start and the end of the video description are fixed; the text between them is not
    // checked.
    EXPECT_TRUE(
        probe.StreamDescription(v).startsWith(QStringLiteral("Stream #0:%1: Video: ffv1, yuv420p, 320x240").arg(v)))
        << probe.StreamDescription(v).toStdString();
    EXPECT_TRUE(probe.StreamDescription(v).endsWith("25 fps"));
}

TEST(Probe, AudioFileHasNoVideoAndItsOwnBitRate)
{
    TAVProbe probe;
    ASSERT_TRUE(probe.Open(media::Fixture("tone.mp3")));
    EXPECT_EQ(probe.VideoStreamCount(), 0);
    // With no video stream, the index is -1 and the stream info has Width 0 instead of the call
    // failing.
    EXPECT_EQ(probe.FirstVideoStreamIndex(), -1);
    EXPECT_EQ(probe.FirstVideoStreamInfo().Width, 0);
    EXPECT_EQ(probe.FirstAudioStreamInfo().BitRate, 128000);
    const QString text = probe.StreamDescriptions();
    // What the media information dialog cuts out: after "Audio: " up to the next comma.
    const qsizetype at = text.indexOf("Audio:");
    ASSERT_GE(at, 0);
    // at + 7 skips "Audio: " (seven characters), and the length runs to the first comma after it,
    // so "Audio: mp3, ..." yields "mp3".
    EXPECT_EQ(text.mid(at + 7, text.indexOf(',', at) - at - 7), "mp3");
}

TEST(Probe, RefusesWhatIsNotMedia)
{
    TAVProbe probe;
    for (const char *name : {"text.txt", "empty.mp4", "truncated.mp4"}) {
        EXPECT_FALSE(probe.Open(media::Fixture(name))) << name;
        EXPECT_FALSE(probe.IsOpen());
        EXPECT_EQ(probe.Duration(), -1);
        EXPECT_EQ(probe.VideoStreamCount(), 0);
    }
    EXPECT_FALSE(probe.Open("/no/such/file.mp4"));
    // A readable file still fails when the input format it names does not exist.
    EXPECT_FALSE(probe.Open(media::Fixture("clip.mkv"), "no-such-format"));
}

TEST(Probe, CoverArtIsNoVideo)
{
    const QString path = media::Fixture("tone.mp3") + ".cover.mp3";
    // Adds a one-frame red JPEG marked attached_pic beside the copied sound; it counts as a stream
    // but not as video.
    ASSERT_TRUE(media::RunFFmpeg({"-i", media::Fixture("tone.mp3"), "-f", "lavfi", "-i",
                                  "color=red:size=64x64:duration=1", "-frames:v", "1", "-map", "0", "-map", "1", "-c:a",
                                  "copy", "-c:v", "mjpeg", "-disposition:v", "attached_pic", path}));
    TAVProbe probe;
    ASSERT_TRUE(probe.Open(path));
    EXPECT_EQ(probe.StreamCount(), 2);
    EXPECT_EQ(probe.VideoStreamCount(), 0);
    EXPECT_EQ(probe.AudioStreamCount(), 1);
}

} // namespace

// A WAV's samples are scanned for a compressed stream stored as PCM with a bounded
// read-ahead: a DTS stream written into a PCM WAV (as on CD rips) must still be found,
// and a plain PCM WAV stays PCM with its header's length.
TEST(Probe, WavSamplesAreStillScannedForCompressedSound)
{
    QTemporaryDir dir;
    const QString dts = dir.filePath("dts.raw");
    const QString dtsWav = dir.filePath("dts-in-pcm.wav");
    ASSERT_TRUE(media::RunFFmpeg({"-f", "lavfi", "-i", "sine=frequency=500:duration=4:sample_rate=44100", "-ac", "2",
                                  "-c:a", "dca", "-strict", "-2", "-f", "dts", dts}));
    // The raw DTS bytes are read as 16-bit stereo PCM and copied unchanged, so the WAV header says
    // PCM while the samples hold DTS.
    ASSERT_TRUE(media::RunFFmpeg({"-f", "s16le", "-ac", "2", "-ar", "44100", "-i", dts, "-c:a", "copy", dtsWav}));
    const struct
    {
        QString path;
        const char *codec;
        double seconds;
    } cases[] = {{media::Fixture("tone.wav"), "pcm_s16le", 3.0}, {dtsWav, "dts", 4.0}};
    for (const auto &c : cases) {
        TAVProbe probe;
        ASSERT_TRUE(probe.Open(c.path)) << c.path.toStdString();
        const QString text = probe.StreamDescription(probe.FirstAudioStreamIndex());
        EXPECT_TRUE(text.contains(QStringLiteral("Audio: %1").arg(c.codec))) << text.toStdString();
        // Durations are compared in seconds within 0.05 s: 3 s for the plain WAV and 4 s for the
        // DTS one, taken from its four-second sine.
        EXPECT_NEAR(probe.Duration() / 1e6, c.seconds, 0.05) << c.codec;
    }
}
