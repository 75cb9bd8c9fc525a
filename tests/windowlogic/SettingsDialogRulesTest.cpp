/*
 * Tests the rules the settings dialog applies to its typed boxes. Frame-size text is checked and
 * its odd sides corrected, bit-rate and sample-rate text is validated box by box, and key presses
 * are filtered before they reach a box. Every function is called with plain text or a single
 * character, so no dialog or global state is involved.
 */
#include "windowlogic/SettingsDialogRules.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// "as source" is accepted in any letter case. Width and height are split at the last small 'x' and
// must be non-negative numbers that fit. Odd sides are corrected, and the cases show 0 and 1 going
// to 2 while 321 and 481 go down to 320 and 480. Anything else is Invalid, with no corrected text.
TEST(TypedBoxChecks, FrameSize)
{
    const struct
    {
        const char *text;
        TFrameSizeCheck::Kind result;
        const char *corrected;
    } cases[] = {
        {"320x240", TFrameSizeCheck::Valid, ""},
        {"as source", TFrameSizeCheck::Valid, ""},
        {"As Source", TFrameSizeCheck::Valid, ""}, // any letter case, anywhere in the text
        {"321x240", TFrameSizeCheck::Evened, "320x240"},
        {"0x0", TFrameSizeCheck::Evened, "2x2"},
        {"1x481", TFrameSizeCheck::Evened, "2x480"},
        {"720X576", TFrameSizeCheck::Invalid, ""}, // only a small x divides
        {"640", TFrameSizeCheck::Invalid, ""},
        {"x480", TFrameSizeCheck::Invalid, ""},
        {"640x", TFrameSizeCheck::Invalid, ""},
        {"6x4x2", TFrameSizeCheck::Invalid, ""}, // split at the last x: "6x4" is no number
        {"-320x240", TFrameSizeCheck::Invalid, ""},
        {"99999999999x2", TFrameSizeCheck::Invalid, ""},
    };
    for (const auto &c : cases) {
        const TFrameSizeCheck check = CheckFrameSize(c.text);
        EXPECT_EQ(check.Result, c.result) << c.text;
        EXPECT_EQ(check.Corrected, QString(c.corrected)) << c.text;
        if (c.result == TFrameSizeCheck::Invalid) {
            EXPECT_EQ(check.Message, "Frame Size is not a valid value!") << c.text;
        }
    }
    // An evened size reports the corrected value after a line break, so the user sees what the box
    // will hold.
    EXPECT_EQ(CheckFrameSize("321x240").Message, "Frame Size must be a multiple of 2.\nThe correct value:320x240");
}

// Unlike frame size, only lower-case "as source" passes these boxes. Leading spaces are accepted.
// Only the audio bit rate takes a decimal like "12.5". Empty text and "12a" fail in all three
// boxes, each box with its own message.
TEST(TypedBoxChecks, NumbersAndAsSource)
{
    const QString video = "Video BitRate is not a valid value!";
    const QString rate = "Audio SampleRate is not a valid value!";
    const QString audio = "Audio BitRate is not a valid value!";
    const struct
    {
        const char *text;
        bool videoOk, rateOk, audioOk;
    } cases[] = {
        {"2000", true, true, true},         {" 128", true, true, true},   {"as source", true, true, true},
        {"As source", false, false, false}, {"12.5", false, false, true}, {"", false, false, false},
        {"12a", false, false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TypedValueProblem(TTypedBox::VideoBitRate, c.text), c.videoOk ? QString() : video) << c.text;
        EXPECT_EQ(TypedValueProblem(TTypedBox::SampleRate, c.text), c.rateOk ? QString() : rate) << c.text;
        EXPECT_EQ(TypedValueProblem(TTypedBox::AudioBitRate, c.text), c.audioOk ? QString() : audio) << c.text;
    }
}

TEST(TypedBoxChecks, KeyFilters)
{
    // Backspace is character code 8. It must pass both filters, so deleting a character always
    // works.
    const QChar backspace(8);
    for (QChar key : {QChar('0'), QChar('9'), backspace}) {
        EXPECT_TRUE(NumericKeyAccepted(key));
        EXPECT_TRUE(FrameSizeKeyAccepted(key, "640x"));
    }
    // Only ASCII digits pass. The Arabic-Indic three is refused, even though it is a digit.
    for (QChar key : {QChar('a'), QChar('x'), QChar('.'), QChar('-'), QChar(' '), QChar(0x0663) /* Arabic 3 */})
        EXPECT_FALSE(NumericKeyAccepted(key)) << int(key.unicode());
    // One small 'x' is allowed, and only while the text has none yet. A capital 'X' never passes,
    // which matches CheckFrameSize refusing "720X576".
    EXPECT_TRUE(FrameSizeKeyAccepted('x', "640"));
    EXPECT_FALSE(FrameSizeKeyAccepted('x', "640x"));
    EXPECT_FALSE(FrameSizeKeyAccepted('X', "640"));
}

} // namespace
