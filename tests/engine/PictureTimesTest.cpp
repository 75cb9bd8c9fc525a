/*
 * Tests that reading a file's picture times matches ffprobe's packet times, from the file's start,
 * across variable rate, late-starting and other fixtures, and that sound-only, unreadable or
 * stopped reads give no times. Pictures sampled at given times are also checked, and their
 * letterbox bars are found by DetectBlackBars.
 */
#include "engine/PictureTimes.h"
#include "Media.h"
#include "editing/CropRules.h"
#include "engine/PictureSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Passed as the stop flag: false lets every read run to its end, while the stopped test passes
// true.
const std::atomic<bool> kGoOn = false;

// ffprobe's picture times of a file, in µs from the file's start, sorted.
std::vector<int64_t> ProbedTimes(const QString &path)
{
    // ffprobe reports start_time as a string of seconds; subtracting it makes each time count from
    // the file's start, as ReadPictureTimes does.
    const double start = media::Probe(path)["format"].toObject()["start_time"].toString().toDouble();
    std::vector<int64_t> times;
    for (const media::Packet &p : media::Packets(path, "video"))
        times.push_back(std::llround((p.pts - start) * 1e6));
    // Packets come in file order, which need not be the order of their times, so both sides are
    // compared sorted.
    std::sort(times.begin(), times.end());
    return times;
}

TEST(PictureTimes, AreTheStreamsOwnTimesFromTheStartOfTheFile)
{
    for (const char *name : {"vfrcount.mkv", "vfr.mp4", "picture-late.mkv", "phone51.mp4", "counter.mp4"}) {
        const QString path = media::Fixture(name);
        const TPictureTimesRead read = ReadPictureTimes(path, kGoOn);
        EXPECT_TRUE(read.Complete) << name;
        const std::vector<int64_t> expected = ProbedTimes(path);
        ASSERT_EQ(read.Times.Times.size(), expected.size()) << name;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(double(read.Times.Times[i]), double(expected[i]), 1.0) << name << " picture " << i;
        // End must lie past the last picture's start, so the last picture keeps a length.
        EXPECT_GT(read.Times.End, read.Times.Times.back()) << name;
    }
    // The variable rate is there: the steps between pictures differ.
    const TPictureTimes vfr = ReadPictureTimes(media::Fixture("vfrcount.mkv"), kGoOn).Times;
    std::vector<int64_t> steps;
    for (size_t i = 1; i < vfr.Times.size(); ++i)
        steps.push_back(vfr.Times[i] - vfr.Times[i - 1]);
    EXPECT_NE(*std::min_element(steps.begin(), steps.end()), *std::max_element(steps.begin(), steps.end()));
    // The picture that starts 0.3 s after the sound starts late (the sound's own start is
    // the file's).
    EXPECT_GT(ReadPictureTimes(media::Fixture("picture-late.mkv"), kGoOn).Times.Times.front(), 290000);
}

TEST(PictureTimes, NoneForSoundOnlyOrUnreadableFilesOrWhenStopped)
{
    for (const char *name : {"tone.wav", "text.txt", "empty.mp4"})
        EXPECT_TRUE(ReadPictureTimes(media::Fixture(name), kGoOn).Times.empty()) << name;
    // The flag is already set before the call, so the read stops at once with nothing gathered.
    const std::atomic<bool> stop = true;
    const TPictureTimesRead stopped = ReadPictureTimes(media::Fixture("long.mkv"), stop);
    EXPECT_FALSE(stopped.Complete);
    EXPECT_TRUE(stopped.Times.empty());
}

TEST(PictureSamples, FindTheBlackBarsOfALetterboxedClip)
{
    const QString path = media::Fixture("letterbox.mkv");
    // 99000000 µs lies past the clip's end; the assertion's message says it still gives a picture,
    // the last one.
    const std::vector<QImage> pictures = SamplePictures(path, {300000, 1500000, 2700000, 99000000}, kGoOn);
    ASSERT_EQ(pictures.size(), 4u) << "a time past the end gives the last picture";
    for (const QImage &picture : pictures)
        EXPECT_EQ(picture.size(), QSize(320, 240));
    EXPECT_EQ(DetectBlackBars(pictures), (TCropMargins{30, 0, 30, 0}));
    // Pictures at different times differ (each is the one at its time).
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_TRUE(SamplePictures(media::Fixture("tone.wav"), {0}, kGoOn).empty());
    EXPECT_TRUE(SamplePictures(media::Fixture("text.txt"), {0}, kGoOn).empty());
}

} // namespace
