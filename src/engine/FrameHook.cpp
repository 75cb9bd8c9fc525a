/*
 * Passes each decoded frame of a task to the frame hook as a BGR picture, and writes back only the
 * rows that the handler changed. run converts the frame, takes a snapshot of the picture's bytes,
 * and calls the handler. It then compares the rows from the top and from the bottom to find the
 * first and last changed ones, and hands that band to the writer. The stopped flag is set by a
 * failed conversion or by the handler's StopHook, and it makes each later call return at once.
 */
#include "engine/FrameHook.h"

#include <QCoreApplication>

#include "engine/EngineLog.h"

#include <cstring>

extern "C" {
#include <libavutil/pixdesc.h>
}

void FrameHookBridge::run(AVFrame *frame, int64_t frameNumber, int64_t ptsUs, const Handler &handler)
{
    if (m_stopped || !handler)
        return;
    if (!m_reader.read(frame, m_picture)) {
        EngineLog(QStringLiteral("Frames in %1 cannot be handed to the frame hook")
                      .arg(QString::fromUtf8(av_get_pix_fmt_name(AVPixelFormat(frame->format)))));
        m_stopped = true;
        return;
    }
    // What the picture was, to find the rows the handler changes.
    const size_t rowBytes = size_t(m_picture.width()) * 3;
    const size_t stride = size_t(m_picture.bytesPerLine());
    const size_t bytes = stride * size_t(m_picture.height());
    m_before.resize(bytes);
    // The snapshot is taken after conversion, so the comparison sees only what the handler
    // changed.
    std::memcpy(m_before.data(), m_picture.constBits(), bytes);

    TCustomHookInfo info;
    info.TaskIndex = m_task;
    info.Bitmap = &m_picture;
    info.FrameNumber = frameNumber;
    info.PTS = ptsUs;
    try {
        handler(info);
    } catch (const std::exception &e) {
        EngineLog(QStringLiteral("Error occurs OnCustomHook: ") + QString::fromUtf8(e.what()));
        if (m_firstError.isEmpty())
            m_firstError = QString::fromUtf8(e.what());
        return;
    } catch (...) {
        EngineLog(QStringLiteral("Error occurs OnCustomHook: unknown error"));
        if (m_firstError.isEmpty())
            m_firstError = QCoreApplication::translate("FrameHook", "unknown error");
        return;
    }
    if (info.StopHook)
        m_stopped = true;
    if (!info.Update)
        return;
    // A picture that the handler resized or converted no longer matches this frame, so the frame
    // passes on as decoded.
    if (m_picture.size() != QSize(frame->width, frame->height) || m_picture.format() != QImage::Format_BGR888) {
        EngineLog(QStringLiteral("Error occurs OnCustomHook: the picture's size or format was changed"));
        return;
    }
    // Example: a handler draws on rows 10 to 20 of a 480-row picture. The forward scan stops at
    // 10, the backward scan stops at 20, and only rows 10 through 20 are converted back.
    int first = -1, last = -1;
    const uint8_t *now = m_picture.constBits();
    for (int y = 0; y < m_picture.height(); ++y)
        if (std::memcmp(now + y * stride, m_before.data() + y * stride, rowBytes) != 0) {
            first = y;
            break;
        }
    if (first < 0)
        return; // nothing drawn: the frame stays exactly as decoded
    // Row first is known to differ and the backward scan stops there at the latest, so last is
    // always set.
    for (int y = m_picture.height() - 1; y >= first; --y)
        if (std::memcmp(now + y * stride, m_before.data() + y * stride, rowBytes) != 0) {
            last = y;
            break;
        }
    if (!m_writer.write(m_picture, first, last, frame))
        EngineLog(QStringLiteral("Error occurs OnCustomHook: the picture could not be written back"));
}
