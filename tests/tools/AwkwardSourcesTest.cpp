// Sources as cameras, phones and the web write them, converted to every shipped format
// through vintra-convert with the shipped settings.

#include "ConvertToolRun.h"
#include "Media.h"
#include "core/FormatCatalog.h"
#include "core/ProfileStore.h"

#include <QJsonObject>
#include <algorithm>

namespace {

using media::AwkwardSource;
using media::Fixture;

// The codecs the formats of today write: picture (empty for none) and sound.
struct ModernCodecs
{
    int code;
    const char *video;
    const char *audio;
};
constexpr ModernCodecs kModernCodecs[] = {{300, "hevc", "aac"}, {301, "av1", "opus"}, {302, "vp9", "opus"},
                                          {303, "h264", "aac"}, {304, "", "opus"},    {305, "", "flac"}};

class AwkwardSources : public ConvertTool, public ::testing::WithParamInterface<int>
{};

// The audio formats (those without video encoders) are made from every source with
// sound, the video formats from every source.
TEST_P(AwkwardSources, ConvertRightToTheFormat)
{
    const int code = GetParam();
    const bool audioOnly = BuiltInFormatProfile().readString(FormatSection(code), "VideoEncoder", "null") == "null";
    std::vector<AwkwardSource> sources;
    QStringList args{"--format", QString::number(code), "--output-dir", outDir()};
    for (const AwkwardSource &s : media::AwkwardSources())
        if (s.sound || !audioOnly) {
            sources.push_back(s);
            args << Fixture(s.name);
        }
    const ToolRun run = convert(args);

    for (const AwkwardSource &s : sources) {
        SCOPED_TRACE(QStringLiteral("%1 (%2) to format %3").arg(s.name, s.what).arg(code).toStdString());
        const QString dest = run.destinationOf(Fixture(s.name));
        if (dest.isEmpty()) {
            ADD_FAILURE() << "not converted:\n" << run.out.toStdString();
            continue;
        }
        const media::Span video = media::PacketSpan(dest, "video");
        const media::Span audio = media::PacketSpan(dest, "audio");
        for (const ModernCodecs &m : kModernCodecs)
            if (m.code == code) {
                const QJsonObject probe = media::Probe(dest);
                if (*m.video) {
                    EXPECT_EQ(media::StreamOf(probe, "video")["codec_name"].toString(), m.video);
                }
                if (s.sound) {
                    EXPECT_EQ(media::StreamOf(probe, "audio")["codec_name"].toString(), m.audio);
                }
            }
        ASSERT_EQ(video.isNull(), audioOnly);
        ASSERT_EQ(audio.isNull(), !s.sound);
        const double start = std::min(video.start, audio.start);
        const double end = std::max(video.end, audio.end);
        EXPECT_NEAR(end - start, s.seconds, std::max(0.03 * s.seconds, 0.35)) << "length";
        if (video.isNull() || audio.isNull())
            continue;
        EXPECT_NEAR(audio.end, video.end, 0.25) << "sound and picture end apart";
        // Within one picture. An ASF file cannot say that its WMA sound begins with one
        // frame (2048 samples) of encoder priming, so its picture is written that much
        // later, in step with the first real sound; any writer of ASF does the same.
        const QString rate = media::StreamOf(media::Probe(dest), "video")["avg_frame_rate"].toString();
        const double picture = 1 / (rate.section('/', 0, 0).toDouble() / rate.section('/', 1, 1).toDouble());
        const double priming = code == 105 ? 2048 / 44100.0 : 0;
        EXPECT_NEAR(audio.start, video.start, picture + priming + 1e-3) << "sound and picture start apart";
    }
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, AwkwardSources, ::testing::ValuesIn(CatalogFormatCodes()),
                         [](const auto &info) { return "code" + std::to_string(info.param); });

// Trim and crop reach the formats of today: the second second, the red bar at the
// left and the blue bar at the top of the border clip cut away.
class ModernTrimAndCrop : public ConvertTool, public ::testing::WithParamInterface<int>
{};

TEST_P(ModernTrimAndCrop, Applied)
{
    const int code = GetParam();
    const ToolRun run = convert({"--format", QString::number(code), "--output-dir", outDir(), "--trim", "1,1", "--crop",
                                 "16,16,0,0", Fixture("border.mkv")});
    const QString dest = run.destinationOf(Fixture("border.mkv"));
    ASSERT_FALSE(dest.isEmpty()) << run.out.toStdString();
    const media::Span video = media::PacketSpan(dest, "video");
    EXPECT_NEAR(video.end - video.start, 1.0, 0.05);
    const media::Picture picture = media::Frame(dest, 5);
    ASSERT_FALSE(picture.isNull());
    for (const auto &[x, y] : {std::pair{2, picture.height / 2}, std::pair{picture.width / 2, 2}}) {
        const uint8_t *rgb = picture.at(x, y);
        EXPECT_GT(rgb[1], rgb[0] + 60) << "not green at " << x << "," << y;
        EXPECT_GT(rgb[1], rgb[2] + 60) << "not green at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(VideoFormats, ModernTrimAndCrop, ::testing::Values(300, 301, 302, 303),
                         [](const auto &info) { return "code" + std::to_string(info.param); });

} // namespace
