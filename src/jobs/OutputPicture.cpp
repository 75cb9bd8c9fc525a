/*
 * Works out the width and height of the picture a task will write. ConvertedPictureSize builds the
 * task's options on a copy of the item, as the batch does, and hands them with the source's first
 * video stream to OutputPictureSize. OutputPictureSize applies a disc target to the options, takes
 * off the crop, replaces the size with a valid frame size, then walks the filter chain through
 * SizeAfterFilters. Both sides are then rounded down to even.
 */
#include "jobs/OutputPicture.h"

#include "core/FormatCatalog.h"
#include "engine/DiscTarget.h"
#include "engine/TAVProbe.h"
#include "jobs/ConversionRun.h"

#include <QStringList>

QSize SizeAfterFilters(QSize size, const QString &chain)
{
    // Steps without "=" are skipped, and the last crop, scale or pad step that parses wins:
    // "crop=0:0:640:360,scale=320:180" gives 320x180.
    for (const QString &step : chain.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype equals = step.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString name = step.left(equals).trimmed();
        const QStringList args = step.mid(equals + 1).split(QLatin1Char(':'));
        bool okW = false, okH = false;
        if (name == QLatin1String("crop") && args.size() == 4) {
            // Written left:top:width:height by the job builder.
            const int w = args[2].toInt(&okW), h = args[3].toInt(&okH);
            if (okW && okH)
                size = QSize(w, h);
        } else if ((name == QLatin1String("scale") || name == QLatin1String("pad")) && args.size() >= 2) {
            // A width or height that is not a plain integer, such as "iw/2", leaves the size as it
            // was.
            const int w = args[0].toInt(&okW), h = args[1].toInt(&okH);
            if (okW && okH)
                size = QSize(w, h);
        }
    }
    return size;
}

QSize OutputPictureSize(const TOutputOptions &options, const TVideoStreamInfo &source)
{
    // The denominator is held at 1 or more, so a rate read as n/0 never reaches the disc target.
    const TOutputOptions out =
        ApplyDiscTarget(options, AVRational{source.FrameRateNum, std::max(source.FrameRateDen, 1)});
    QSize size(source.Width, source.Height);
    // Negative crops count as zero: 1920x1080 with 8 cut at left and 8 at right gives 1904x1080.
    size -= QSize(std::max(out.CropLeftCols, 0) + std::max(out.CropRightCols, 0),
                  std::max(out.CropTopRows, 0) + std::max(out.CropBottomRows, 0));
    const QStringList frame = out.FrameSizeText.split(QLatin1Char('x'));
    if (frame.size() == 2) {
        bool okW = false, okH = false;
        const int w = frame[0].toInt(&okW), h = frame[1].toInt(&okH);
        // A frame size that does not parse, or has a zero side such as "0x0", keeps the cropped
        // size.
        if (okW && okH && w > 0 && h > 0)
            size = QSize(w, h);
    }
    size = SizeAfterFilters(size, out.FilterChain);
    // Integer halving drops an odd pixel: 719x481 becomes 718x480.
    return QSize(size.width() / 2 * 2, size.height() / 2 * 2);
}

QSize ConvertedPictureSize(const TlvFilesRecord &item, const TAVProbe &probe)
{
    const int video = probe.FirstVideoStreamIndex();
    // With no video stream there is no picture, so the result is an empty QSize, as it also is
    // when the options say NoVideo.
    if (!probe.IsVideoStream(video))
        return QSize();
    // Planned on a copy: planning sets the zoom mode.
    TlvFilesRecord plan = PlanningCopy(item);
    TInputOptions in;
    in.InFileName = item.SourceFile;
    TOutputOptions out;
    BuildTaskOptions(plan, ReadFormatCode(), probe, in, out);
    if (out.NoVideo)
        return QSize();
    return OutputPictureSize(out, probe.VideoStreamInfo(video));
}
