/*
 * Builds FFmpeg filter graphs that run from one buffer source, through an optional filter chain,
 * into one buffer sink, for video or audio. The two public functions turn the decoded stream's
 * properties into the source's argument string, and both share Build. Build allocates the graph,
 * creates both ends under the names "in" and "out", links them directly or parses the chain
 * between them, and then configures the whole graph. Each failure throws runtime_error with a
 * description followed by FFmpeg's own words, and FilterGraphPtr frees the partly built graph on
 * the way out.
 */
#include "engine/FilterGraph.h"

#include <QCoreApplication>

#include "engine/EngineLog.h"

#include <stdexcept>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/pixdesc.h>
}

namespace {

[[noreturn]] void Fail(const QString &what, int code)
{
    throw std::runtime_error((what + FFmpegWords(code)).toStdString());
}

BuiltGraph Build(const char *sourceName, const QString &sourceArgs, const char *sinkName, const QString &description)
{
    // Cleared first, so that FFmpegWords in Fail quotes only messages logged while this graph was
    // being built.
    ClearLastFFmpegError();
    BuiltGraph g;
    g.graph.reset(avfilter_graph_alloc());
    if (!g.graph)
        throw std::bad_alloc();
    int ret = avfilter_graph_create_filter(&g.source, avfilter_get_by_name(sourceName), "in",
                                           sourceArgs.toUtf8().constData(), nullptr, g.graph.get());
    if (ret < 0)
        Fail(QCoreApplication::translate("FilterGraph", "the filter input cannot be set up"), ret);
    ret = avfilter_graph_create_filter(&g.sink, avfilter_get_by_name(sinkName), "out", nullptr, nullptr, g.graph.get());
    if (ret < 0)
        Fail(QCoreApplication::translate("FilterGraph", "the filter output cannot be set up"), ret);

    if (description.isEmpty()) {
        ret = avfilter_link(g.source, 0, g.sink, 0);
        if (ret < 0)
            Fail(QCoreApplication::translate("FilterGraph", "the filters cannot be linked"), ret);
    } else {
        AVFilterInOut *outputs = avfilter_inout_alloc();
        AVFilterInOut *inputs = avfilter_inout_alloc();
        // The chain's open ends are matched by these labels: "outputs" lists the source's output
        // pad, which feeds the chain's first input, and "inputs" lists the sink's input pad. A
        // chain "scale=640:-1" thus becomes in -> scale -> out.
        outputs->name = av_strdup("in");
        outputs->filter_ctx = g.source;
        inputs->name = av_strdup("out");
        inputs->filter_ctx = g.sink;
        ret = avfilter_graph_parse_ptr(g.graph.get(), description.toUtf8().constData(), &inputs, &outputs, nullptr);
        // Both lists are freed whatever the parse returned, before a failure throws.
        avfilter_inout_free(&inputs);
        avfilter_inout_free(&outputs);
        if (ret < 0)
            Fail(QCoreApplication::translate("FilterGraph", "the filter chain \"%1\" is not valid").arg(description),
                 ret);
    }
    ret = avfilter_graph_config(g.graph.get(), nullptr);
    if (ret < 0)
        Fail(QCoreApplication::translate("FilterGraph", "the filter chain \"%1\" cannot be applied").arg(description),
             ret);
    return g;
}

} // namespace

BuiltGraph BuildVideoGraph(const VideoInput &in, const QString &description)
{
    AVRational sar = in.sampleAspect;
    // An unknown or zero sample aspect is passed as 1/1 (square pixels), since the buffer source
    // takes it as a ratio.
    if (sar.num <= 0 || sar.den <= 0)
        sar = AVRational{1, 1};
    // Example: a 1920x1080 frame with time base 1/90000 and unknown aspect gives
    // "video_size=1920x1080:pix_fmt=N:time_base=1/90000:pixel_aspect=1/1", where N is the pixel
    // format's numeric value.
    QString args = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=%4/%5:pixel_aspect=%6/%7")
                       .arg(in.width)
                       .arg(in.height)
                       .arg(int(in.format))
                       .arg(in.timeBase.num)
                       .arg(in.timeBase.den)
                       .arg(sar.num)
                       .arg(sar.den);
    // The frame rate is added only when it is known; the default 0/1 is left out.
    if (in.frameRate.num > 0 && in.frameRate.den > 0)
        args += QStringLiteral(":frame_rate=%1/%2").arg(in.frameRate.num).arg(in.frameRate.den);
    return Build("buffer", args, "buffersink", description);
}

BuiltGraph BuildAudioGraph(const AudioInput &in, const QString &description)
{
    char layout[128] = {};
    // The layout goes to the source by its text description, built into a zeroed buffer.
    av_channel_layout_describe(in.layout.get(), layout, sizeof layout);
    const QString args = QStringLiteral("time_base=%1/%2:sample_rate=%3:sample_fmt=%4:channel_layout=%5")
                             .arg(in.timeBase.num)
                             .arg(in.timeBase.den)
                             .arg(in.sampleRate)
                             .arg(QString::fromUtf8(av_get_sample_fmt_name(in.format)))
                             .arg(QString::fromUtf8(layout));
    return Build("abuffer", args, "abuffersink", description);
}
