/*
 * Reads when each picture of a file's video stream is shown from packet time stamps alone, without
 * decoding. ReadPictureTimes opens the file through OpenPictureStream, makes the demuxer drop
 * every other stream, and collects times in µs from the file start until the end or until stop is
 * set. It then sorts them, removes duplicates and derives when the last picture ends.
 */
#include "engine/PictureTimes.h"

#include "engine/StreamInfo.h"

#include <algorithm>

InputContextPtr OpenPictureStream(const QString &path, int &index)
{
    AVFormatContext *raw = nullptr;
    if (avformat_open_input(&raw, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return nullptr;
    InputContextPtr ic(raw);
    if (FindStreamInfo(ic.get()) < 0)
        return nullptr;
    index = av_find_best_stream(ic.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0 || (ic->streams[index]->disposition & AV_DISPOSITION_ATTACHED_PIC))
        return nullptr;
    return ic;
}

TPictureTimesRead ReadPictureTimes(const QString &path, const std::atomic<bool> &stop)
{
    TPictureTimesRead result;
    int index = -1;
    InputContextPtr ic = OpenPictureStream(path, index);
    if (!ic)
        return result;
    // Only the picture stream's packets are wanted: the demuxer can skip the others.
    for (unsigned i = 0; i < ic->nb_streams; ++i)
        if (int(i) != index)
            ic->streams[i]->discard = AVDISCARD_ALL;
    const AVStream *st = ic->streams[index];
    const AVRational us{1, 1000000};
    const int64_t fileStart = ic->start_time == AV_NOPTS_VALUE ? 0 : ic->start_time;
    PacketPtr pkt(av_packet_alloc());
    if (!pkt)
        return result;
    std::vector<int64_t> &times = result.Times.Times;
    int64_t end = 0;
    int ret = 0;
    while (!stop.load() && (ret = av_read_frame(ic.get(), pkt.get())) >= 0) {
        if (pkt->stream_index == index && !(pkt->flags & AV_PKT_FLAG_DISCARD)) {
            // A packet with neither pts nor dts adds no time and does not move the end.
            const int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
            if (ts != AV_NOPTS_VALUE) {
                const int64_t at = av_rescale_q(ts, st->time_base, us) - fileStart;
                times.push_back(at);
                // A negative duration counts as zero, so a packet never pulls the end back before
                // its own start.
                end = std::max(end, at + av_rescale_q(std::max<int64_t>(pkt->duration, 0), st->time_base, us));
            }
        }
        av_packet_unref(pkt.get());
    }
    // Packets arrive in decode order, so with reordered frames the times come out unsorted.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    // A last packet without a duration ends one usual step after it starts.
    if (!times.empty() && end <= times.back())
        end = times.back() + (times.size() > 1 ? times.back() - times[times.size() - 2] : 40000);
    result.Times.End = end;
    // Complete is set only when reading reached the end of the file; a stop or a read error leaves
    // it false.
    result.Complete = ret == AVERROR_EOF;
    return result;
}
