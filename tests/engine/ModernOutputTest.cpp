// The encoders of today at constant quality, and streams copied without re-encoding.

#include "EngineHarness.h"
#include "Media.h"
#include "TestEnv.h"
#include "engine/EncoderTuning.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <functional>
#include <map>

namespace {

using media::Fixture;

// Per packet of each stream, stream after stream, in file order: "stream size hash" as the ffmpeg program's
// framemd5 muxer gives them for the packets as they are stored (no decoding).
QStringList PacketHashes(const QString &path)
{
    QByteArray out;
    if (!media::RunFFmpeg({"-i", path, "-map", "0:v?", "-map", "0:a?", "-c", "copy", "-f", "framemd5", "-"}, &out))
        return {};
    // Stream by stream: how the muxer interleaves them is its own business.
    std::map<QByteArray, QStringList> streams;
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith('#') || line.trimmed().isEmpty())
            continue;
        const QList<QByteArray> f = line.split(',');
        if (f.size() >= 6)
            streams[f[0].trimmed()] << QString::fromLatin1(f[0].trimmed() + ' ' + f[4].trimmed() + ' ' +
                                                           f[5].trimmed());
    }
    QStringList hashes;
    for (const auto &[stream, packets] : streams)
        hashes += packets;
    return hashes;
}

// A source with a key frame every second: H.264 + AAC in the container of the name.
QString KeyFrameSource(const QString &dir, const QString &name)
{
    const QString path = dir + "/" + name;
    if (!QFileInfo::exists(path)) {
        EXPECT_TRUE(media::MakeKeyFrameClip(path, 25));
    }
    return path;
}

class ModernEncoders : public TestEnv
{};

// Higher quality gives the larger file, and the level's value is the one the encoder ran
// with: x264 and x265 write their settings into the stream.
TEST_F(ModernEncoders, QualityLevelsReachTheEncoder)
{
    // The CRF each level asks for, where the encoder writes its settings into the file.
    struct Case
    {
        const char *encoder;
        const char *ext;
        const char *crfHigh, *crfSmall; // nullptr: the encoder writes no settings
    };
    const Case cases[] = {{"libx265", "mp4", "crf=24.0", "crf=32.0"},
                          {"libx264", "mkv", "crf=20.0", "crf=27.0"},
                          {"libsvtav1", "webm", nullptr, nullptr},
                          {"libvpx-vp9", "webm", nullptr, nullptr}};
    const QString source = Fixture("grain.webm");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.encoder);
        qint64 sizes[2] = {};
        int n = 0;
        for (TQualityLevel level : {TQualityLevel::High, TQualityLevel::Small}) {
            TOutputOptions out;
            out.VideoCodecName = c.encoder;
            out.VideoQuality = level;
            out.VideoBitsPerSec = 100'000; // a constant quality wins over it
            out.NoAudio = true;
            const QString dest = tempPath(QStringLiteral("%1-%2.%3").arg(c.encoder).arg(int(level)).arg(c.ext));
            const TTerminateInfo end = ConvertFile(source, dest, out);
            ASSERT_TRUE(end.Finished) << end.ExceptionMsg.toStdString();
            sizes[n++] = QFileInfo(dest).size();
            if (const char *crf = level == TQualityLevel::High ? c.crfHigh : c.crfSmall) {
                EXPECT_TRUE(readAll(dest).contains(crf)) << crf;
            }
        }
        EXPECT_GT(sizes[0], sizes[1] * 5 / 4) << "high quality should be clearly larger than small";
    }
}

TEST_F(ModernEncoders, HevcInMp4IsTaggedForPlayers)
{
    TOutputOptions out;
    out.VideoCodecName = "libx265";
    out.VideoQuality = TQualityLevel::Medium;
    const QString dest = tempPath("hevc.mp4");
    ASSERT_TRUE(ConvertFile(Fixture("clip.mkv"), dest, out).Finished);
    EXPECT_EQ(media::StreamOf(media::Probe(dest), "video")["codec_tag_string"].toString(), "hvc1");
}

class StreamCopy : public TestEnv
{
protected:
    TOutputOptions copyAll() const
    {
        TOutputOptions out;
        out.VideoCodecName = "copy";
        out.AudioCodecName = "copy";
        return out;
    }
};

// A change of container keeps every packet's bytes, in both directions.
TEST_F(StreamCopy, ContainerChangeKeepsEveryPacket)
{
    const QString mp4 = KeyFrameSource(tempPath(), "source.mp4");
    const QString mkv = KeyFrameSource(tempPath(), "source.mkv");
    for (const auto &[source, dest] : {std::pair{mkv, tempPath("out.mp4")}, std::pair{mp4, tempPath("out.mkv")}}) {
        SCOPED_TRACE(dest.toStdString());
        const TTerminateInfo end = ConvertFile(source, dest, copyAll());
        ASSERT_TRUE(end.Finished) << end.ExceptionMsg.toStdString();
        EXPECT_TRUE(end.Note.isEmpty());
        const QStringList want = PacketHashes(source);
        ASSERT_GT(want.size(), 150);
        EXPECT_EQ(PacketHashes(dest), want);
        EXPECT_NEAR(media::DurationOf(media::Probe(dest)), 4.0, 0.1);
    }
}

// Edits that need the pictures decoded are refused with their reason, and so are codecs
// the container cannot hold; nothing is left behind.
TEST_F(StreamCopy, RefusesWhatNeedsDecodingOrCannotBeHeld)
{
    const QString h264 = KeyFrameSource(tempPath(), "source.mp4");
    struct Case
    {
        const char *name;
        QString source;
        const char *dest;
        std::function<void(TOutputOptions &)> change;
        const char *reason;
    };
    const Case cases[] = {
        {"crop", h264, "crop.mp4", [](TOutputOptions &o) { o.CropTopRows = 16; }, "copy: cropping needs re-encoding"},
        {"hook", h264, "hook.mp4", [](TOutputOptions &o) { o.HookFrames = true; },
         "copy: picture adjustments and watermarks need re-encoding"},
        {"size", h264, "size.mp4", [](TOutputOptions &o) { o.FrameSizeText = "160x120"; },
         "copy: a different picture size needs re-encoding"},
        {"volume", h264, "volume.mp4", [](TOutputOptions &o) { o.VolumeLevel = 512; },
         "copy: a volume change needs re-encoding"},
        {"vorbis", Fixture("web-vorbis.webm"), "vorbis.mp4", [](TOutputOptions &o) { o.VideoCodecName = "libx264"; },
         "copy: MP4 cannot hold Vorbis sound; choose AAC or another format"},
        {"vp8", Fixture("web-vorbis.webm"), "vp8.mp4", [](TOutputOptions &o) { o.AudioCodecName = "aac"; },
         "copy: MP4 cannot hold VP8 video; choose H.264 or another format"},
        {"aac file", Fixture("web-opus.webm"), "opus.aac", [](TOutputOptions &o) { o.NoVideo = true; },
         "copy: AAC cannot hold Opus sound"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TOutputOptions out = copyAll();
        c.change(out);
        const QString dest = tempPath(c.dest);
        const TTerminateInfo end = ConvertFile(c.source, dest, out);
        EXPECT_FALSE(end.Finished);
        EXPECT_TRUE(end.ExceptionMsg.contains(c.reason)) << end.ExceptionMsg.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dest));
    }
    EXPECT_EQ(QDir(tempPath()).entryList({"*.part"}, QDir::Files | QDir::Hidden).size(), 0);
}

// A copied picture starts at the key frame before the trim start, the sound with it,
// the length stays as asked, and the task says how much earlier it starts.
TEST_F(StreamCopy, TrimStartsAtTheKeyFrameBefore)
{
    const QString source = KeyFrameSource(tempPath(), "source.mkv");
    TInputOptions in;
    in.StartOffset = 1'500'000;
    TOutputOptions out = copyAll();
    out.DurationLimit = 2'000'000;
    const QString dest = tempPath("trim.mp4");
    const TTerminateInfo end = ConvertFile(source, dest, out, in);
    ASSERT_TRUE(end.Finished) << end.ExceptionMsg.toStdString();
    // The trim start counts from the file's start, which AAC's priming puts a little
    // before the picture's: the key frame at 1 s is about half a second before it.
    const QRegularExpression note("^Copied without re-encoding: starts at the key frame (0\\.\\d\\d) s before the trim "
                                  "start$");
    const auto match = note.match(end.Note);
    ASSERT_TRUE(match.hasMatch()) << end.Note.toStdString();
    EXPECT_NEAR(match.captured(1).toDouble(), 0.5, 0.05);

    // The first picture is the source's key frame at 1 s, bytes and all.
    const QStringList sourceHashes = PacketHashes(source), copied = PacketHashes(dest);
    QStringList sourceVideo, copiedVideo;
    for (const QString &h : sourceHashes)
        if (h.startsWith("0 "))
            sourceVideo << h;
    for (const QString &h : copied)
        if (h.startsWith("0 "))
            copiedVideo << h;
    ASSERT_GT(sourceVideo.size(), 75);
    ASSERT_FALSE(copiedVideo.isEmpty());
    EXPECT_EQ(copiedVideo.first(), sourceVideo[25]);
    const media::Span video = media::PacketSpan(dest, "video"), audio = media::PacketSpan(dest, "audio");
    // It ends where the trim ends: the part grew by what its start moved back.
    EXPECT_NEAR(video.end - video.start, 2.0 + match.captured(1).toDouble(), 0.06);
    EXPECT_NEAR(audio.start, video.start, 0.05);
    EXPECT_NEAR(audio.end, video.end, 0.1);
}

// Matroska keeps every sound track and every text subtitle when asked to.
TEST_F(StreamCopy, AllTracksKeepsEverySoundAndTextSubtitle)
{
    const QString source = tempPath("tracks.mkv");
    QFile srt(tempPath("a.srt"));
    ASSERT_TRUE(srt.open(QIODevice::WriteOnly));
    srt.write("1\n00:00:00,500 --> 00:00:01,500\nHello\n\n");
    srt.close();
    ASSERT_TRUE(media::RunFFmpeg({"-i",   Fixture("clip.mkv"),
                                  "-f",   "lavfi",
                                  "-i",   "sine=f=880:d=3",
                                  "-i",   tempPath("a.srt"),
                                  "-i",   tempPath("a.srt"),
                                  "-map", "0:v",
                                  "-map", "0:a",
                                  "-map", "1:a",
                                  "-map", "2",
                                  "-map", "3",
                                  "-c:v", "copy",
                                  "-c:a", "flac",
                                  "-c:s", "srt",
                                  source}));
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copied" : "encoded");
        TOutputOptions out;
        out.VideoCodecName = copy ? "copy" : "libx264";
        out.AudioCodecName = copy ? "copy" : "aac";
        out.AllTracks = true;
        const QString dest = tempPath(copy ? "copied.mkv" : "encoded.mkv");
        const TTerminateInfo end = ConvertFile(source, dest, out);
        ASSERT_TRUE(end.Finished) << end.ExceptionMsg.toStdString();
        const QJsonObject probe = media::Probe(dest);
        EXPECT_EQ(media::CountStreams(probe, "audio"), 2);
        EXPECT_EQ(media::CountStreams(probe, "subtitle"), 2);
    }
    // Without it, the first of each as before.
    TOutputOptions first;
    first.VideoCodecName = "libx264";
    first.AudioCodecName = "aac";
    const QString dest = tempPath("first.mkv");
    ASSERT_TRUE(ConvertFile(source, dest, first).Finished);
    EXPECT_EQ(media::CountStreams(media::Probe(dest), "audio"), 1);
    EXPECT_EQ(media::CountStreams(media::Probe(dest), "subtitle"), 1);
}

} // namespace
