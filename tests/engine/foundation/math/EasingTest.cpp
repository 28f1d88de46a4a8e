/*
 * Checks the easing curves by name and code, then the countdown that feeds its remaining time
 * through them. A countdown evaluates its easing at t = remaining / duration, so t runs from 1 at
 * the start down to 0 at the end. The tests follow it through starting, delaying, overrunning and
 * saving to an archive, and check that corrupt records are rejected by an exception.
 */
#include "engine/foundation/math/Easing.h"
#include "engine/foundation/math/EasedCountdown.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include <gtest/gtest.h>

#include <vector>

namespace vek {
namespace {

TEST(EasingTest, NamesAndValues)
{
    struct Case
    {
        const char* name;
        int code;
        float atQuarter; // the curve at t = 0.25
        float atEnd;     // the curve at t = 1, the start of a countdown
    };
    // Worked at t = 0.25: SmoothStep is 3 * 0.0625 - 2 * 0.015625 = 0.15625. Most Inv codes are
    // one minus the curve five codes lower, but InvCubic is not: Cubic is 1 - 0.75³ = 0.578125
    // while InvCubic is 1 - 0.25³ = 0.984375.
    const Case cases[] = {
        {"Linear", 0, 0.25f, 1},
        {"Quadratic", 1, 0.0625f, 1},
        {"SmoothQuadratic", 2, 0.4375f, 1},
        {"Cubic", 3, 0.578125f, 1},
        {"SmoothStep", 4, 0.15625f, 1},
        {"InvLinear", 5, 0.75f, 0},
        {"InvQuadratic", 6, 0.9375f, 0},
        {"InvSmoothQuadratic", 7, 0.5625f, 0},
        {"InvCubic", 8, 0.984375f, 0},
        {"InvSmoothStep", 9, 0.84375f, 0},
        {"One", 10, 1, 1},
        {"Zero", 11, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseEasingType(c.name), c.code) << c.name;
        EXPECT_FLOAT_EQ(EvaluateEasing(c.code, 0.25f), c.atQuarter) << c.name;
        EXPECT_FLOAT_EQ(EvaluateEasing(c.code, 1.0f), c.atEnd) << c.name;
    }
    // Matching is case-sensitive, and a name that is not found yields 11, the code of Zero.
    EXPECT_EQ(ParseEasingType("smoothstep"), 11);
    EXPECT_EQ(ParseEasingType(""), 11);
    // 12 is one past the last code and evaluates to 0 instead of failing.
    EXPECT_EQ(EvaluateEasing(12, 0.5f), 0.0f);
}

TEST(EasedCountdownTest, RunsDownThroughItsEasing)
{
    EasedCountdown countdown(2);
    countdown.SetEasing(kEasingSmoothStep);
    countdown.Start();
    countdown.Update(0.5f);
    // 1.5 of 2 remain, so t = 0.75 and SmoothStep gives 3 * 0.5625 - 2 * 0.421875 = 0.84375.
    EXPECT_FLOAT_EQ(countdown.Evaluate(), 0.84375f);
    EXPECT_FALSE(countdown.IsFinished());
    // Three more steps bring the total to exactly 2; halves are exact in binary, so no rounding
    // remainder keeps the countdown alive.
    for (int i = 0; i < 3; ++i)
        countdown.Update(0.5f);
    EXPECT_TRUE(countdown.IsFinished());
    countdown.SetEasing(kEasingLinear);
    EXPECT_EQ(countdown.Evaluate(), 0.0f);
    // Finished countdowns stop counting.
    countdown.Update(0.5f);
    EXPECT_EQ(countdown.Remaining(), 0.0f);
}

TEST(EasedCountdownTest, DelayedStart)
{
    EasedCountdown countdown(2);
    countdown.StartWithDelay(1);
    EXPECT_TRUE(countdown.IsRunning());
    // The delay is added to the duration, 2 + 1 = 3, rather than being timed separately.
    EXPECT_EQ(countdown.Remaining(), 3.0f);
    // 2.25 remain, and 2.25 / 2 = 1.125 is what gets clamped below.
    countdown.Update(0.75f);
    EXPECT_EQ(countdown.Evaluate(), 1.0f); // still in the delay: t clamps to 1
    countdown.StartWithDelay(5);           // already running: no effect
    EXPECT_EQ(countdown.Remaining(), 2.25f);
    // Unlike StartWithDelay, Start resets a countdown that is already running and drops what is
    // left of its delay.
    countdown.Start();
    EXPECT_EQ(countdown.Remaining(), 2.0f);
}

TEST(EasedCountdownTest, EdgeValues)
{
    struct Case
    {
        const char* name;
        float duration;
        float elapsed;
        int easing;
        float value;
    };
    // The first two cases use the Zero easing on purpose: it would give 0 at every t, so a result
    // of 1 shows that a duration of zero or less bypasses the easing. In the overrun case the
    // remaining time stops at 0, where InvLinear is 1. The last case is never started and still
    // has its full duration, so t = 1.
    const Case cases[] = {
        {"no duration", 0, 0, kEasingZero, 1},
        {"negative duration", -1, 0, kEasingZero, 1},
        {"code beyond the table", 2, 0, 12, 0},
        {"overrun clamps to the end", 1, 1.5f, kEasingInvLinear, 1},
        {"stopped countdown holds", 4, 0, kEasingLinear, 1},
    };
    for (const Case& c : cases) {
        EasedCountdown countdown(c.duration);
        countdown.SetEasing(c.easing);
        // Cases with no elapsed time leave the countdown unstarted.
        if (c.elapsed > 0) {
            countdown.Start();
            countdown.Update(c.elapsed);
        }
        EXPECT_FLOAT_EQ(countdown.Evaluate(), c.value) << c.name;
    }
}

TEST(EasedCountdownTest, ArchiveRecord)
{
    EasedCountdown countdown(2);
    countdown.SetEasing(kEasingCubic);
    countdown.Start();
    countdown.Update(0.5f);
    OutputArchive out;
    countdown.Save(out);
    // Eleven bytes: version 0, running flag 1, the remaining 1.5 and the duration 2.0 as
    // little-endian floats, then the easing code 3. Changing the order or width of a field breaks
    // records already saved.
    const std::vector<uint8_t> expected = {0, 1, 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0x40, 3};
    EXPECT_EQ(std::vector<uint8_t>(out.Buffer().Data(), out.Buffer().Data() + out.Size()), expected);

    InputArchive in(out.Buffer().MakeShared(), out.Size());
    EasedCountdown loaded;
    loaded.Load(in);
    EXPECT_TRUE(loaded.IsRunning());
    EXPECT_EQ(loaded.Remaining(), 1.5f);
    EXPECT_EQ(loaded.Duration(), 2.0f);
    EXPECT_EQ(loaded.Easing(), kEasingCubic);

    struct Case
    {
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // Each record has one fault: version 1, a bool byte of 2, and ten bytes instead of eleven, so
    // that the easing code is missing.
    const Case corrupt[] = {
        {{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Invalid version"},
        {{0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Invalid bool value"},
        {{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, "Unexpected end of stream"},
    };
    for (const Case& c : corrupt) {
        ByteBuffer buffer;
        buffer.Append(c.bytes.data(), c.bytes.size());
        InputArchive bad(std::move(buffer));
        try {
            EasedCountdown target;
            target.Load(bad);
            // Reached only when Load returns normally. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "loaded, expected " << c.error;
        } catch (const InputArchive::CorruptData& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
}

} // namespace
} // namespace vek
