/*
 * Decodes still pictures from a file's picture stream at a list of times. SamplePictures opens the
 * file and the stream's decoder once. For each time, counted in microseconds after the file's
 * start, it converts the time into the stream's time base and asks PictureAt for the first picture
 * at or after it, keeping a copy of each picture found. A time that yields no picture is skipped,
 * so the result can be shorter than the list. The stop flag is checked between packets and between
 * times, and ends the work early.
 */
#include "engine/PictureSamples.h"

#include "engine/FFmpegPtr.h"
#include "engine/FrameBgr.h"
#include "engine/PictureTimes.h"

namespace {

// Decodes from the key frame before target until the first picture at or after it (or the
// last one of the file). False when no picture came.
bool PictureAt(AVFormatContext *ic, AVStream *st, AVCodecContext *dec, int64_t target, BgrReader &reader,
               QImage &picture, const std::atomic<bool> &stop)
{
    // A backward seek lands on the key frame at or before the target, so decoding starts from a
    // whole picture; if that seek fails, decoding starts from the beginning.
    if (av_seek_frame(ic, st->index, target, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(ic, st->index, 0, AVSEEK_FLAG_BACKWARD);
    // Drops frames still buffered in the decoder from the previous time.
    avcodec_flush_buffers(dec);
    PacketPtr pkt(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    if (!pkt || !frame)
        return false;
    bool got = false;
    bool draining = false;
    while (!stop.load()) {
        if (!draining) {
            const int ret = av_read_frame(ic, pkt.get());
            if (ret < 0) {
                draining = true;
                avcodec_send_packet(dec, nullptr);
            } else if (pkt->stream_index != st->index) {
                av_packet_unref(pkt.get());
                continue;
            } else {
                avcodec_send_packet(dec, pkt.get()); // a damaged packet is skipped
                av_packet_unref(pkt.get());
            }
        }
        int ret = 0;
        while ((ret = avcodec_receive_frame(dec, frame.get())) >= 0) {
            // A frame without a timestamp counts as reached, since it cannot be compared with the
            // target.
            const bool reached =
                frame->best_effort_timestamp == AV_NOPTS_VALUE || frame->best_effort_timestamp >= target;
            // Once any frame has converted, got stays true, so a file that ends before the target
            // still yields its last decoded picture.
            got = reader.read(frame.get(), picture) || got;
            av_frame_unref(frame.get());
            if (reached && got)
                return true;
        }
        if (draining && ret == AVERROR_EOF)
            return got;
        // While draining, EAGAIN means the decoder wants another pass; any other error ends the
        // search with what was found.
        if (draining && ret != AVERROR(EAGAIN))
            return got;
    }
    return false;
}

} // namespace

std::vector<QImage> SamplePictures(const QString &path, const std::vector<int64_t> &times,
                                   const std::atomic<bool> &stop)
{
    std::vector<QImage> pictures;
    int index = -1;
    InputContextPtr ic = OpenPictureStream(path, index);
    if (!ic)
        return pictures;
    AVStream *st = ic->streams[index];
    QString why;
    CodecContextPtr dec = OpenStreamDecoder(st, &why);
    if (!dec)
        return pictures;
    const int64_t fileStart = ic->start_time == AV_NOPTS_VALUE ? 0 : ic->start_time;
    BgrReader reader;
    for (const int64_t us : times) {
        QImage picture;
        // Example: 2,000,000 µs in a file that starts at 1,400,000 µs, with a time base of
        // 1/90000, gives 3,400,000 × 90000 / 1,000,000 = 306,000.
        const int64_t target = av_rescale_q(us + fileStart, AVRational{1, 1000000}, st->time_base);
        if (PictureAt(ic.get(), st, dec.get(), target, reader, picture, stop))
            pictures.push_back(picture.copy());
        if (stop.load())
            break;
    }
    return pictures;
}
