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
    EXPECT_EQ(PriorityForSetting(7), std::nullopt);
    EXPECT_EQ(PriorityForSetting(-1), std::nullopt);
}

} // namespace
