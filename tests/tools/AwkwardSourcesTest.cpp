// Sources as cameras, phones and the web write them, converted to every shipped format
// through vintra-convert with the shipped settings.

#include "ConvertToolRun.h"
#include "Media.h"
#include "core/FormatCatalog.h"

#include <QJsonObject>
#include <algorithm>

namespace {

using media::AwkwardSource;
using media::Fixture;

class AwkwardSources : public ConvertTool, public ::testing::WithParamInterface<int>
{};

// The audio formats (codes 200 and up) are made from every source with sound, the
// video formats from every source.
TEST_P(AwkwardSources, ConvertRightToTheFormat)
{
    const int code = GetParam();
    const bool audioOnly = code >= 200;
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

} // namespace
