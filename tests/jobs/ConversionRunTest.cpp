/*
 * Checks the job rules that turn settings and queue contents into run limits: the duration cap
 * from a source's length and trim, the engine thread priority from a stored number, and how many
 * files convert at once. Durations are in microseconds, so one minute is 60,000,000.
 */
#include "jobs/ConversionRun.h"

#include <gtest/gtest.h>

namespace {

TEST(DurationCap, ThirtyMinutesAtMost)
{
    const int64_t min = 60'000'000;
    struct Case
    {
        int64_t duration, trim;
        std::optional<int64_t> limit;
    };
    // A nonzero trim gives its own length, cut to the cap (40 minutes becomes 30). With no trim,
    // only a source longer than the cap is limited, so exactly 30 minutes gives no limit. A
    // duration of -1 counts as no known length.
    const Case cases[] = {
        {45 * min, 0, 30 * min},      {45 * min, 10 * min, 10 * min}, {45 * min, 40 * min, 30 * min},
        {20 * min, 5 * min, 5 * min}, {20 * min, 0, std::nullopt},    {30 * min, 0, std::nullopt},
        {-1, 0, std::nullopt},        {-1, 3 * min, 3 * min},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DurationLimitFor(c.duration, c.trim), c.limit) << c.duration << " " << c.trim;
    EXPECT_EQ(kDurationCap, 1'800'000'000);
}

TEST(Priority, SettingToEngine)
{
    EXPECT_EQ(PriorityForSetting(0), TThreadPriority::Idle);
    EXPECT_EQ(PriorityForSetting(1), TThreadPriority::Normal);
    EXPECT_EQ(PriorityForSetting(2), TThreadPriority::Lower);
    EXPECT_EQ(PriorityForSetting(3), TThreadPriority::Lowest);
    // Any setting outside 0 to 3 maps to no priority at all.
    EXPECT_EQ(PriorityForSetting(7), std::nullopt);
    EXPECT_EQ(PriorityForSetting(-1), std::nullopt);
}

TEST(FilesAtOnce, TheSettingAndTheAutomaticRule)
{
    // Stored: automatic for anything unusable, a number kept as it is.
    const std::pair<int, int> stored[] = {
        {0, 0}, {-1, 0}, {1, 1}, {3, 3}, {kMaxFilesAtOnce, kMaxFilesAtOnce}, {kMaxFilesAtOnce + 1, 0}};
    for (const auto &[value, setting] : stored)
        EXPECT_EQ(FilesAtOnceSetting(value), setting) << value;

    const int64_t sound = 0, clip480p = 854 * 480, hd = kWholeMachinePixels;
    const struct
    {
        int setting, cores;
        std::vector<int64_t> pixels;
        int atOnce;
    } cases[] = {
        {0, 2, {sound, sound, sound}, 2}, // sound files: one per core
        {0, 4, {clip480p, sound}, 4},     // small pictures too
        {0, 2, {clip480p, hd, sound}, 1}, // a 720p task fills the machine alone
        {0, 0, {sound}, 1},               // cores unknown
        {0, 2, {}, 2},                    // nothing queued
        {3, 2, {hd, hd}, 3},              // a number is a number
        {1, 8, {sound, sound}, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FilesAtOnceFor(c.setting, c.cores, c.pixels), c.atOnce)
            << c.setting << " " << c.cores << " " << c.pixels.size();
}

} // namespace
