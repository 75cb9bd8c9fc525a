#include "engine/PlayerSession.h"

#include "engine/EngineLog.h"
#include "engine/StreamInfo.h"
#include "engine/TAVProbe.h"

#include <chrono>
#include <cstring>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace {

std::atomic<int> g_live = 0;
std::mutex g_observerMutex;
std::function<void(int64_t)> g_decodedObserver;
std::atomic<bool> g_observed = false;
std::mutex g_seamMutex;
std::function<void(PlayerSession::WaitPoint)> g_waitSeam;
std::atomic<bool> g_seamed = false;
constexpr AVRational kUs{1, 1000000};

// The read-ahead: the reader stops when the queues hold this many bytes, or this many
// packets of every stream that is played (about a second of either at common rates).
constexpr int64_t kQueueBytesMax = 15 * 1024 * 1024;
constexpr int kVideoPacketsAhead = 30;
constexpr int kAudioPacketsAhead = 60;
// The least lag at which pictures are dropped (see MaxLag).
constexpr int64_t kMinDropLagUs = 120000;
// Before a seek target, frames nothing refers to are skipped until this close to it.
constexpr int64_t kFullDecodeBeforeTargetUs = 500000;
// A gap between pictures up to this is pictures the decoder left out; a larger one is a
// jump in the time stamps and no loss.
constexpr int64_t kMaxCountedGapUs = 5000000;

int64_t NowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// How far behind the clock pictures may fall before some are dropped. Up to this, a late
// picture is shown and the following ones catch up (a waking thread that comes late on a
// busy machine is no reason to lose a picture); beyond it, decoding cannot keep up.
int64_t MaxLag(int64_t duration)
{
    return std::max<int64_t>(2 * duration, kMinDropLagUs);
}

void PassWaitPoint(PlayerSession::WaitPoint point)
{
    if (!g_seamed)
        return;
    std::function<void(PlayerSession::WaitPoint)> seam;
    {
        std::lock_guard lock(g_seamMutex);
        seam = g_waitSeam;
    }
    if (seam)
        seam(point);
}

CodecContextPtr OpenPlayerDecoder(AVStream *st)
{
    QString why;
    return OpenStreamDecoder(st, &why); // a stream that cannot be decoded is not played
}

} // namespace

PlayerSession::PlayerSession()
{
    ++g_live;
}

PlayerSession::~PlayerSession()
{
    stop();
    swr_free(&m_swr);
    --g_live;
}

int PlayerSession::Live()
{
    return g_live;
}

void PlayerSession::SetDecodedObserver(std::function<void(int64_t)> observer)
{
    std::lock_guard lock(g_observerMutex);
    g_observed = bool(observer);
    g_decodedObserver = std::move(observer);
}

void PlayerSession::SetWaitSeam(std::function<void(WaitPoint)> seam)
{
    std::lock_guard lock(g_seamMutex);
    g_seamed = bool(seam);
    g_waitSeam = std::move(seam);
}

std::unique_ptr<PlayerSession> PlayerSession::Open(const QString &file)
{
    InstallFFmpegLog();
    std::unique_ptr<PlayerSession> s(new PlayerSession);
    AVFormatContext *ic = avformat_alloc_context();
    if (!ic)
        return nullptr;
    // Reads that block in a protocol which asks (pipes, network) give up once stop() is
    // called, so that the read thread can be joined.
    ic->interrupt_callback.callback = [](void *session) {
        return static_cast<PlayerSession *>(session)->m_abort ? 1 : 0;
    };
    ic->interrupt_callback.opaque = s.get();
    if (avformat_open_input(&ic, file.toUtf8().constData(), nullptr, nullptr) < 0)
        return nullptr; // it freed the context
    s->m_in.reset(ic);
    if (FindStreamInfo(ic) < 0)
        return nullptr;
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        AVStream *st = ic->streams[i];
        const AVMediaType type = st->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO && !IsAttachedPicture(st) && !s->m_video) {
            s->m_videoDec = OpenPlayerDecoder(st);
            if (s->m_videoDec && s->m_videoDec->width > 0 && s->m_videoDec->height > 0 &&
                s->m_videoDec->pix_fmt != AV_PIX_FMT_NONE)
                s->m_video = st;
            else
                s->m_videoDec.reset();
        } else if (type == AVMEDIA_TYPE_AUDIO && !s->m_audio) {
            s->m_audioDec = OpenPlayerDecoder(st);
            if (s->m_audioDec && s->m_audioDec->sample_rate > 0 && s->m_audioDec->ch_layout.nb_channels > 0)
                s->m_audio = st;
            else
                s->m_audioDec.reset();
        }
    }
    if (!s->m_video && !s->m_audio)
        return nullptr;
    for (unsigned i = 0; i < ic->nb_streams; ++i)
        if (ic->streams[i] != s->m_video && ic->streams[i] != s->m_audio)
            ic->streams[i]->discard = AVDISCARD_ALL;
    s->m_start = ic->start_time == AV_NOPTS_VALUE ? 0 : ic->start_time;
    s->m_duration = ic->duration > 0 ? ic->duration : -1;
    if (s->m_video) {
        s->m_width = s->m_videoDec->width;
        s->m_height = s->m_videoDec->height;
        s->m_current = QImage(s->m_width, s->m_height, QImage::Format_BGR888);
        s->m_current.fill(Qt::black);
    }
    return s;
}

void PlayerSession::start(Callbacks callbacks)
{
    m_callbacks = std::move(callbacks);
    if (m_audio) {
        auto output = std::make_unique<AudioOutput>();
        const AVCodecContext *dec = m_audioDec.get();
        if (output->start(dec->sample_rate, dec->ch_layout.nb_channels)) {
            AVChannelLayout outLayout{}, inLayout{};
            av_channel_layout_default(&outLayout, output->channels());
            if (dec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
                av_channel_layout_default(&inLayout, dec->ch_layout.nb_channels);
            else
                av_channel_layout_copy(&inLayout, &dec->ch_layout);
            if (swr_alloc_set_opts2(&m_swr, &outLayout, AV_SAMPLE_FMT_S16, output->sampleRate(), &inLayout,
                                    dec->sample_fmt, dec->sample_rate, 0, nullptr) == 0 &&
                swr_init(m_swr) == 0)
                m_output = std::move(output);
            av_channel_layout_uninit(&outLayout);
            av_channel_layout_uninit(&inLayout);
        }
    }
    if (m_video)
        for (int i = 0; i < 4; ++i)
            m_spare.emplace_back(m_width, m_height, QImage::Format_BGR888);
    resetClock(0, 0);
    {
        std::lock_guard lock(m_clockMutex);
        m_clockAudioSerial = m_audioQueue.serial();
    }
    if (!m_video && !m_output)
        startClock(0, 0); // sound played silently: nothing to wait for
    m_readThread = std::thread(&PlayerSession::readLoop, this);
    if (m_video) {
        m_videoThread = std::thread(&PlayerSession::videoLoop, this);
        m_presentThread = std::thread(&PlayerSession::presentLoop, this);
    }
    if (m_output)
        m_audioThread = std::thread(&PlayerSession::audioLoop, this);
}

void PlayerSession::stop()
{
    {
        // Under the lock: a thread between checking m_abort and sleeping on m_changed
        // holds it, so the flag cannot change in that gap and the wake-up is not lost.
        std::lock_guard lock(m_mutex);
        m_abort = true;
    }
    m_videoQueue.abort();
    m_audioQueue.abort();
    if (m_output)
        m_output->abort();
    m_changed.notify_all();
    PassWaitPoint(WaitPoint::StopNotified);
    for (std::thread *t : {&m_readThread, &m_videoThread, &m_presentThread, &m_audioThread})
        if (t->joinable())
            t->join();
    m_output.reset();
}

bool PlayerSession::queuesFull() const
{
    if (m_videoQueue.bytes() + m_audioQueue.bytes() > kQueueBytesMax)
        return true;
    if (!m_video && !m_output)
        return false; // sound played silently is not queued
    const bool videoFull = !m_video || m_videoQueue.count() > kVideoPacketsAhead;
    const bool audioFull = !m_output || m_audioQueue.count() > kAudioPacketsAhead;
    return videoFull && audioFull;
}

void PlayerSession::readLoop()
{
    PacketPtr pkt(av_packet_alloc());
    while (!m_abort) {
        std::unique_lock lock(m_mutex);
        if (m_seekRequested) {
            m_seekRequested = false;
            const int64_t position = m_seekPosition;
            const int id = m_seekId;
            lock.unlock();
            // Always to the key frame before: demuxers' "any frame" seeks land anywhere in
            // some files (Matroska without a full index, for one), and decoding forward from
            // a key frame gives the right picture for both kinds of seek.
            const int64_t ts = position + m_start;
            if (avformat_seek_file(m_in.get(), -1, INT64_MIN, ts, ts, 0) < 0)
                EngineLog(QStringLiteral("The player cannot seek to %1 s").arg(position / 1e6));
            lock.lock();
            m_videoQueue.flush();
            m_audioQueue.flush();
            if (m_output)
                m_output->flush(m_audioQueue.serial());
            m_eof = false;
            m_videoDone = false;
            m_audioDone = false;
            m_ended = false;
            for (Picture &p : m_pictures)
                m_spare.push_back(std::move(p.image));
            m_pictures.clear();
            m_showNext = true;
            m_queuedSeekId = id;
            m_queuedSerial = m_videoQueue.serial();
            // Whatever frame the demuxer lands on, the picture shown is the one at the
            // position: those before it are decoded and dropped.
            m_seekTarget = position;
            {
                std::lock_guard clock(m_clockMutex);
                if (m_clockId == id)
                    m_clockAudioSerial = m_audioQueue.serial();
            }
            if (!m_video) {
                m_seekDoneId = id;
                if (!m_output)
                    startClock(id, position);
            }
            m_changed.notify_all();
            continue;
        }
        if (m_eof || queuesFull()) {
            m_changed.wait_for(lock, std::chrono::milliseconds(10));
            lock.unlock();
            if (m_eof)
                checkEnd();
            continue;
        }
        lock.unlock();
        const int ret = av_read_frame(m_in.get(), pkt.get());
        if (ret == AVERROR(EAGAIN))
            continue;
        if (ret < 0) {
            {
                std::lock_guard eofLock(m_mutex);
                m_eof = true;
            }
            m_changed.notify_all();
            if (m_video)
                m_videoQueue.put(nullptr);
            if (m_output)
                m_audioQueue.put(nullptr);
            continue;
        }
        if (m_video && pkt->stream_index == m_video->index) {
            m_videoQueue.put(av_packet_clone(pkt.get()));
        } else if (m_audio && pkt->stream_index == m_audio->index) {
            if (m_output) {
                m_audioQueue.put(av_packet_clone(pkt.get()));
            } else if (pkt->pts != AV_NOPTS_VALUE) {
                // Played silently: the end of the sound still ends the file.
                const int64_t end =
                    av_rescale_q(pkt->pts + std::max<int64_t>(pkt->duration, 0), m_audio->time_base, kUs);
                m_audioEnd = std::max<int64_t>(m_audioEnd, end - m_start);
            }
        }
        av_packet_unref(pkt.get());
    }
}

void PlayerSession::videoLoop()
{
    FramePtr frame(av_frame_alloc());
    BgrReader reader;
    int serial = -1;
    AVCodecContext *dec = m_videoDec.get();
    const AVRational rate = av_guess_frame_rate(m_in.get(), m_video, nullptr);
    const int64_t frameUs = rate.num > 0 ? av_rescale_q(1, av_inv_q(rate), kUs) : 40000;
    bool droppedLast = false;
    // How much the decoder leaves out because playing fell far behind, and where the last
    // picture it gave ended (to count the pictures it left out).
    AVDiscard lagSkip = AVDISCARD_DEFAULT;
    int64_t lastEnd = INT64_MIN;
    // Time spent decoding and converting (not waiting), for the decoding speed.
    int64_t busy = 0, mark = 0;
    auto lap = [&] {
        const int64_t now = NowUs();
        busy += now - mark;
        mark = now;
    };
    while (!m_abort) {
        PacketQueue::Item item;
        if (!m_videoQueue.get(item))
            break;
        mark = NowUs();
        if (item.serial != serial) {
            avcodec_flush_buffers(dec);
            serial = item.serial;
            lagSkip = AVDISCARD_DEFAULT;
            lastEnd = INT64_MIN;
        }
        if (avcodec_send_packet(dec, item.packet.get()) < 0 && item.packet)
            continue; // a damaged packet: skip it
        while (!m_abort && avcodec_receive_frame(dec, frame.get()) >= 0) {
            const int64_t ts = frame->best_effort_timestamp;
            const int64_t pts = ts == AV_NOPTS_VALUE ? 0 : av_rescale_q(ts, m_video->time_base, kUs) - m_start;
            const int64_t duration =
                frame->pkt_duration > 0 ? av_rescale_q(frame->pkt_duration, m_video->time_base, kUs) : frameUs;
            lap();
            {
                std::lock_guard lock(m_mutex);
                m_decodedUs += duration;
                m_decodeBusyUs += busy;
            }
            busy = 0;
            // Far from a seek target, frames nothing refers to need not be decoded at all;
            // the last half second before it is decoded in full.
            const bool catchingUp = pts + kFullDecodeBeforeTargetUs < m_seekTarget;
            dec->skip_frame = std::max(catchingUp ? AVDISCARD_NONREF : AVDISCARD_DEFAULT, lagSkip);
            if (serial != m_videoQueue.serial() || pts + duration <= m_seekTarget) {
                av_frame_unref(frame.get());
                continue;
            }
            QImage image;
            {
                std::unique_lock lock(m_mutex);
                // Written out rather than with a predicate, so that the seam can stand in
                // the gap between the check and the sleep.
                while (!m_abort && m_spare.empty() && serial == m_videoQueue.serial()) {
                    PassWaitPoint(WaitPoint::VideoBeforeSleep);
                    m_changed.wait(lock);
                }
                if (m_abort || serial != m_videoQueue.serial()) {
                    av_frame_unref(frame.get());
                    continue;
                }
                const int64_t late = m_showNext ? 0 : lateness(pts);
                // The pictures the decoder left out are lost as well (a gap of a few
                // seconds at most: a jump in the time stamps is no loss).
                if (lagSkip != AVDISCARD_DEFAULT && lastEnd != INT64_MIN && pts - lastEnd < kMaxCountedGapUs)
                    for (int64_t n = (pts - lastEnd + duration / 2) / duration; n > 0; --n) {
                        ++m_dropped;
                        m_droppedLate.push_back(late);
                    }
                lastEnd = pts + duration;
                // Far behind, decoding cannot keep up: the decoder leaves out the frames
                // nothing refers to (spread over the pictures) until the pictures are on
                // time again. (Leaving out all but key frames would lose the frames sent
                // to the decoder's threads meanwhile, up to the end of the file.)
                if (late > MaxLag(duration))
                    lagSkip = AVDISCARD_NONREF;
                else if (late < MaxLag(duration) / 2)
                    lagSkip = AVDISCARD_DEFAULT;
                dec->skip_frame = lagSkip;
                // A picture already too late is not converted at all. Never two in a row, so
                // that the drops are spread and pictures still come; never the first one
                // after opening or a seek.
                droppedLast = !droppedLast && late > MaxLag(duration) && m_videoQueue.count() > 0;
                if (droppedLast) {
                    ++m_dropped;
                    m_droppedLate.push_back(late);
                    av_frame_unref(frame.get());
                    continue;
                }
                image = std::move(m_spare.front());
                m_spare.pop_front();
            }
            mark = NowUs();
            const bool ok = reader.read(frame.get(), image);
            av_frame_unref(frame.get());
            lap();
            if (g_observed) {
                // Called under the lock, so that replacing the observer waits for a call
                // under way: the observer may use what its owner is about to free.
                std::lock_guard lock(g_observerMutex);
                if (g_decodedObserver)
                    g_decodedObserver(pts);
            }
            std::lock_guard lock(m_mutex);
            m_decodeBusyUs += busy;
            busy = 0;
            if (ok && serial == m_videoQueue.serial())
                m_pictures.push_back(Picture{std::move(image), pts, duration, serial});
            else
                m_spare.push_back(std::move(image));
            m_changed.notify_all();
            mark = NowUs();
        }
        if (!item.packet) {
            {
                std::lock_guard lock(m_mutex);
                m_videoDone = true;
            }
            m_changed.notify_all();
        }
    }
}

void PlayerSession::presentLoop()
{
    // The clock when the last picture was shown, and its duration.
    int64_t shownAt = INT64_MIN / 2, shownDuration = 0;
    std::unique_lock lock(m_mutex);
    while (!m_abort) {
        if (m_seekRequested) {
            // What is queued is about to be thrown away; the clock already stands at the
            // seek's position.
            m_changed.wait_for(lock, std::chrono::milliseconds(10));
            continue;
        }
        const int serial = m_videoQueue.serial();
        while (!m_pictures.empty() && m_pictures.front().serial != serial) {
            m_spare.push_back(std::move(m_pictures.front().image));
            m_pictures.pop_front();
            m_changed.notify_all();
        }
        if (m_pictures.empty()) {
            if (m_eof && m_videoDone) {
                lock.unlock();
                checkEnd();
                lock.lock();
            }
            m_changed.wait_for(lock, std::chrono::milliseconds(10));
            continue;
        }
        const bool first = m_showNext;
        if (!first) {
            if (m_paused) {
                m_changed.wait_for(lock, std::chrono::milliseconds(10));
                continue;
            }
            const Picture &next = m_pictures.front();
            const int64_t clock = masterClock();
            const int64_t late = clock - next.pts;
            if (late > MaxLag(next.duration) && m_pictures.size() > 1) {
                // Far behind, and the next one is waiting: drop this one.
                m_spare.push_back(std::move(m_pictures.front().image));
                m_pictures.pop_front();
                ++m_dropped;
                m_droppedLate.push_back(late);
                m_changed.notify_all();
                continue;
            }
            // Each picture stays at least half its time, so that after a hiccup the
            // pictures catch up at twice their pace and none is only flashed.
            const int64_t due = std::max(next.pts, shownAt + shownDuration / 2);
            if (clock < due) {
                m_changed.wait_for(lock, std::chrono::microseconds(std::min<int64_t>(due - clock, 10000)));
                continue;
            }
        }
        Picture picture = std::move(m_pictures.front());
        m_pictures.pop_front();
        m_showNext = false;
        // The first picture of the file or of a seek starts the clock once it is out.
        const int seekId = first && picture.serial == m_queuedSerial ? m_queuedSeekId : -1;
        lock.unlock();
        present(picture.image, picture.pts);
        if (seekId >= 0)
            startClock(seekId, picture.pts);
        shownAt = masterClock();
        shownDuration = picture.duration;
        lock.lock();
        ++m_shown;
        m_spare.push_back(std::move(picture.image));
        if (seekId >= 0)
            m_seekDoneId = std::max(m_seekDoneId, seekId);
        m_changed.notify_all();
    }
}

void PlayerSession::present(QImage &picture, int64_t pts)
{
    if (m_callbacks.hook)
        m_callbacks.hook(picture, pts);
    QImage shown;
    {
        std::lock_guard lock(m_pictureMutex);
        std::swap(m_current, picture);
        m_currentPts = pts;
        shown = m_current;
    }
    if (m_callbacks.presented)
        m_callbacks.presented(shown, pts);
}

void PlayerSession::audioLoop()
{
    FramePtr frame(av_frame_alloc());
    std::vector<int16_t> samples;
    int serial = -1;
    AVCodecContext *dec = m_audioDec.get();
    const int channels = m_output->channels();
    while (!m_abort) {
        PacketQueue::Item item;
        if (!m_audioQueue.get(item))
            break;
        if (item.serial != serial) {
            avcodec_flush_buffers(dec);
            serial = item.serial;
        }
        if (avcodec_send_packet(dec, item.packet.get()) < 0 && item.packet)
            continue;
        while (!m_abort && avcodec_receive_frame(dec, frame.get()) >= 0) {
            const int64_t ts = frame->best_effort_timestamp;
            const int64_t pts = ts == AV_NOPTS_VALUE ? 0 : av_rescale_q(ts, m_audio->time_base, kUs) - m_start;
            const int64_t duration = int64_t(frame->nb_samples) * 1000000 / std::max(1, frame->sample_rate);
            if (serial == m_audioQueue.serial() && pts + duration > m_seekTarget) {
                const int room = swr_get_out_samples(m_swr, frame->nb_samples);
                samples.resize(size_t(std::max(room, 0)) * size_t(channels));
                uint8_t *out = reinterpret_cast<uint8_t *>(samples.data());
                const int made = swr_convert(m_swr, &out, room, const_cast<const uint8_t **>(frame->extended_data),
                                             frame->nb_samples);
                if (made > 0 && !m_output->write(samples.data(), made, pts, serial))
                    break;
            }
            av_frame_unref(frame.get());
        }
        if (!item.packet)
            m_audioDone = true;
    }
}

void PlayerSession::checkEnd()
{
    if (m_ended || !m_eof)
        return;
    bool videoFinished = true;
    if (m_video) {
        std::lock_guard lock(m_mutex);
        // No picture at all after a seek past the last one also counts as finished.
        videoFinished = m_videoDone && m_pictures.empty() && m_videoQueue.count() == 0;
    }
    bool audioFinished = true;
    if (m_audio && m_output)
        audioFinished = m_audioDone && m_output->drained();
    else if (m_audio && !m_video)
        audioFinished = position() >= m_audioEnd; // silent play runs on the wall clock
    if (!videoFinished || !audioFinished || m_ended.exchange(true))
        return;
    int id = 0;
    {
        std::lock_guard lock(m_clockMutex);
        id = m_clockId;
    }
    startClock(id, INT64_MIN); // nothing more comes out: the position where it stands holds
    if (m_callbacks.ended)
        m_callbacks.ended();
}

int64_t PlayerSession::wallClock() const
{
    std::lock_guard lock(m_clockMutex);
    return m_clockStarted && !m_paused ? m_wallPts + (NowUs() - m_wallStamp) : m_wallPts;
}

void PlayerSession::resetClock(int id, int64_t pts)
{
    std::lock_guard lock(m_clockMutex);
    m_clockId = id;
    m_clockStarted = false;
    m_clockAudioSerial = -1;
    m_wallPts = pts;
    m_wallStamp = NowUs();
    m_told = INT64_MIN;
}

void PlayerSession::startClock(int id, int64_t pts)
{
    std::lock_guard lock(m_clockMutex);
    if (id != m_clockId || m_clockStarted)
        return;
    m_clockStarted = true;
    // A seek's picture may begin a little before the position asked for; the clock
    // starts at the position, so that the next picture comes on time.
    m_wallPts = std::max(m_wallPts, pts);
    m_wallStamp = NowUs();
}

int64_t PlayerSession::masterClock()
{
    int id = 0, audioSerial = -1;
    {
        std::lock_guard lock(m_clockMutex);
        id = m_clockId;
        audioSerial = m_clockAudioSerial;
    }
    if (m_output && audioSerial >= 0)
        if (const auto heard = m_output->clock(audioSerial)) {
            startClock(id, *heard); // the first sound is out
            return *heard;
        }
    return wallClock();
}

int64_t PlayerSession::lateness(int64_t pts)
{
    bool running = false;
    {
        std::lock_guard lock(m_clockMutex);
        running = m_clockStarted && !m_paused;
    }
    return running ? masterClock() - pts : 0;
}

int64_t PlayerSession::position(bool *known)
{
    int id = 0;
    {
        std::lock_guard lock(m_clockMutex);
        id = m_clockId;
    }
    const int64_t clock = masterClock();
    int64_t p = 0;
    bool started = false;
    {
        std::lock_guard lock(m_clockMutex);
        started = m_clockStarted && id == m_clockId;
        if (started) {
            // The audio clock's estimate wobbles, and the master clock changes hands when
            // sound starts: what was told stands.
            p = std::max(clock, m_told);
            m_told = p;
        } else {
            p = m_wallPts;
        }
    }
    if (known)
        *known = started;
    if (p < 0)
        p = 0;
    if (m_duration > 0 && p > m_duration)
        p = m_duration;
    return p;
}

void PlayerSession::setPaused(bool paused)
{
    {
        std::lock_guard lock(m_clockMutex);
        if (paused != m_paused) {
            const int64_t now = NowUs();
            if (paused && m_clockStarted)
                m_wallPts += now - m_wallStamp; // stop where it is
            m_wallStamp = now;
            m_paused = paused;
        }
    }
    if (m_output)
        m_output->setPaused(paused);
    {
        // The flag changed under the clock's lock; taking this one too means no thread is
        // between checking it and sleeping when the notification goes out.
        std::lock_guard lock(m_mutex);
    }
    m_changed.notify_all();
}

void PlayerSession::seek(int64_t position)
{
    std::lock_guard lock(m_mutex);
    m_seekRequested = true;
    m_seekPosition = position;
    ++m_seekId;
    resetClock(m_seekId, position);
    m_changed.notify_all();
}

bool PlayerSession::waitForSeek(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    const int id = m_seekId;
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return m_abort || m_seekDoneId >= id || (!m_seekRequested && m_eof && m_videoDone && m_pictures.empty());
    });
}

void PlayerSession::setGain(float gain)
{
    if (m_output)
        m_output->setGain(gain);
}

TPlayerStatistics PlayerSession::statistics() const
{
    std::lock_guard lock(m_mutex);
    TPlayerStatistics s;
    s.shown = m_shown;
    s.dropped = m_dropped;
    s.droppedLate = m_droppedLate;
    s.decodeSpeed = m_decodeBusyUs > 0 ? double(m_decodedUs) / double(m_decodeBusyUs) : 0.0;
    return s;
}

QImage PlayerSession::currentPicture() const
{
    std::lock_guard lock(m_pictureMutex);
    return m_current;
}
