#include "engine/EncodeStage.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

using namespace std::chrono_literals;

// A frame whose only mark is its pts, as the stage's encode function sees it.
FramePtr Numbered(int64_t n)
{
    FramePtr f(av_frame_alloc());
    f->format = AV_PIX_FMT_GRAY8;
    f->width = f->height = 2;
    EXPECT_EQ(av_frame_get_buffer(f.get(), 0), 0);
    f->pts = n;
    return f;
}

TEST(EncodeStage, EveryFrameIsEncodedInOrderThenTheEnd)
{
    std::vector<int64_t> seen; // only the stage's thread writes it until finish returns
    EncodeStage stage([&](AVFrame *frame) { seen.push_back(frame ? frame->pts : -1); });
    for (int64_t n = 0; n < 50; ++n) {
        FramePtr f = Numbered(n);
        stage.push(f.get());
        EXPECT_EQ(f->buf[0], nullptr) << "the stage took the frame's reference";
    }
    stage.finish();
    ASSERT_EQ(seen.size(), 51u);
    for (int64_t n = 0; n < 50; ++n)
        EXPECT_EQ(seen[size_t(n)], n);
    EXPECT_EQ(seen.back(), -1) << "the encoder is drained last";
}

// The encoder fails at the 5th frame while the task's thread keeps pushing into a full
// queue: the push that waits wakes and throws, and finish throws the same error.
TEST(EncodeStage, AnEncoderErrorReachesAWaitingPushAndFinish)
{
    std::atomic<bool> release = false;
    EncodeStage stage([&](AVFrame *frame) {
        if (frame && frame->pts == 4) {
            while (!release)
                std::this_thread::sleep_for(1ms);
            throw std::runtime_error("the disc is full");
        }
    });
    auto pushing = std::async(std::launch::async, [&] {
        for (int64_t n = 0; n < 100; ++n) {
            FramePtr f = Numbered(n);
            stage.push(f.get());
        }
    });
    // The queue fills up behind the stuck frame and the pusher waits.
    EXPECT_EQ(pushing.wait_for(300ms), std::future_status::timeout);
    release = true;
    ASSERT_EQ(pushing.wait_for(10s), std::future_status::ready) << "the waiting push was not woken";
    EXPECT_THROW(pushing.get(), std::runtime_error);
    EXPECT_THROW(stage.finish(), std::runtime_error);
}

// Stop while frames are queued: the queued ones are dropped, nothing is drained, and
// stop returns once the frame being encoded is done.
TEST(EncodeStage, StopDropsWhatIsQueued)
{
    std::atomic<int> encoded = 0;
    std::atomic<bool> sawEnd = false, release = false;
    EncodeStage stage([&](AVFrame *frame) {
        if (!frame) {
            sawEnd = true;
            return;
        }
        while (!release)
            std::this_thread::sleep_for(1ms);
        ++encoded;
    });
    for (int64_t n = 0; n < 5; ++n) {
        FramePtr f = Numbered(n);
        stage.push(f.get());
    }
    auto stopping = std::async(std::launch::async, [&] { stage.stop(); });
    std::this_thread::sleep_for(50ms);
    release = true;
    ASSERT_EQ(stopping.wait_for(10s), std::future_status::ready);
    EXPECT_LE(encoded.load(), 1) << "queued frames were encoded after stop";
    EXPECT_FALSE(sawEnd);
}

} // namespace
