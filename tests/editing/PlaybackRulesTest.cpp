#include "editing/PlaybackRules.h"
#include "Media.h"
#include "TestEnv.h"

namespace {

TEST(PlaybackRules, TimeLabels)
{
    const struct
    {
        int64_t us;
        const char *text;
    } cases[] = {
        {0, "0:00:00.000"},
        {307000000, "0:05:07.000"},
        {59500000, "0:00:59.500"},     // the labels read as the editors' boxes
        {3599999500, "1:00:00.000"},   // to the next hour
        {43200000000, "12:00:00.000"}, // hours keep counting
        {-2500000, "0:00:00.000"},     // a negative value reads as zero
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlayerTimeText(c.us), c.text) << c.us;
}

TEST(PlaybackRules, SliderArithmetic)
{
    // Reports: rounded (ties to even) or cut.
    EXPECT_EQ(SliderFromReportRounded(372, 1500000, 3000000), 186);
    EXPECT_EQ(SliderFromReportRounded(100, 2500, 10000 * 4), 6); // 6.25
    EXPECT_EQ(SliderFromReportRounded(100, 12500, 200000), 6);   // 6.25 → 6
    EXPECT_EQ(SliderFromReportRounded(10, 25, 100), 2);          // 2.5 → 2
    EXPECT_EQ(SliderFromReportRounded(10, 35, 100), 4);          // 3.5 → 4
    EXPECT_EQ(SliderFromReportDivided(372, 2999999, 3000000), 371);
    EXPECT_EQ(SliderFromReportDivided(372, 5, 0), 0) << "no duration";
    // The mouse: truncate(x / (width - offset) × maximum), within the range.
    EXPECT_EQ(SliderFromMouse(180, 372, 10.5, 372), 185); // 180 / 361.5 × 372 = 185.2
    EXPECT_EQ(SliderFromMouse(400, 372, 10.5, 372), 372);
    EXPECT_EQ(SliderFromMouse(-3, 372, 10.5, 372), 0);
    EXPECT_EQ(SliderFromMouse(35, 70, 14, 128), 80); // the volume: 35 / 56 × 128
    EXPECT_EQ(SliderFromMouse(5, 10, 10, 100), 0) << "no room";
    // Where the release seeks.
    EXPECT_EQ(SeekTargetFromSlider(186, 372, 3000000), 1500000);
    EXPECT_EQ(SeekTargetFromSlider(1, 3, 1000000), 333333);
    EXPECT_EQ(SeekTargetFromSlider(5, 0, 1000000), 0);
}

TEST_F(TestEnv, CannotPlayReasonsAreInWords)
{
    EXPECT_EQ(CannotPlayReason(tempPath("gone.mkv")), "the file is no longer there");
    EXPECT_EQ(CannotPlayReason(media::Fixture("text.txt")), "it is no video or sound file that can be read");
}

} // namespace
