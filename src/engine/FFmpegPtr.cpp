/*
 * Turns FFmpeg error codes into text and opens a decoder for a stream, with the codec context
 * freed by CodecContextPtr on every failing path.
 */
#include "engine/FFmpegPtr.h"

#include <QCoreApplication>

#include <new>

QString AVErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

CodecContextPtr OpenStreamDecoder(AVStream *st, QString *why)
{
    const AVCodec *codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec) {
        *why = QCoreApplication::translate("FFmpegPtr", "there is no decoder for its %1 streams")
                   .arg(QString::fromUtf8(avcodec_get_name(st->codecpar->codec_id)));
        return nullptr;
    }
    CodecContextPtr dec(avcodec_alloc_context3(codec));
    // Allocation failure is thrown as bad_alloc rather than reported in *why, which is kept for
    // reasons about the file itself.
    if (!dec)
        throw std::bad_alloc();
    int ret = avcodec_parameters_to_context(dec.get(), st->codecpar);
    if (ret >= 0) {
        // The decoder gets the stream's time base, so that frame timestamps stay in the stream's
        // units.
        dec->pkt_timebase = st->time_base;
        // A thread count of 0 lets FFmpeg choose how many threads to use.
        dec->thread_count = 0;
        dec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        ret = avcodec_open2(dec.get(), codec, nullptr);
    }
    if (ret < 0) {
        *why = QCoreApplication::translate("FFmpegPtr", "the %1 decoder cannot be opened (FFmpeg: %2)")
                   .arg(QString::fromUtf8(codec->name), AVErrorText(ret));
        return nullptr;
    }
    return dec;
}
