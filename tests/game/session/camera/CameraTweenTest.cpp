/*
 * Drives a camera tween through its easing curves, its resets and its saved record, and compares
 * the results with exact numbers. TweenAt builds a tween whose path is easy to compute by hand,
 * and Reload sends one through Save and Load. The record tests rest on the byte order that Save
 * writes: version, two bools, two positions, four floats, then one easing byte.
 */
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/session/camera/CameraTween.h"

#include "../../../support/ArchiveBytes.h"

#include <gtest/gtest.h>


namespace vek {
namespace {

// Saves the tween to bytes and loads those into a fresh one. The leftover check makes a Load that
// reads fewer bytes than Save wrote fail in each test that comes through here.
CameraTween Reload(const CameraTween& tween)
{
    InputArchive in = test::ArchiveOver(test::WrittenBytes([&](OutputArchive& out) { tween.Save(out); }));
    CameraTween read;
    read.Load(in);
    EXPECT_EQ(in.Buffer().Remaining(), 0u);
    return read;
}

// Builds a tween that spans +100 in x and -200 in y, so an eased fraction e must evaluate to (10 +
// 100e, 20 - 200e). The differing lengths and signs expose mixed-up axes. t may lie beyond 1.
CameraTween TweenAt(int32_t easing, float t)
{
    CameraTween tween;
    tween.startPosition = {10.0f, 20.0f};
    tween.Start({110.0f, -180.0f}, easing, 50.0f);
    // Duration and elapsed are set after Start because Start zeroes both. With a duration of 2, t
    // = 0.25 becomes an elapsed time of 0.5.
    tween.duration = 2.0f;
    tween.elapsed = 2.0f * t;
    return tween;
}

TEST(CameraTween, EveryEasingAtStartMiddleAndEnd)
{
    // Expected fractions of the path at t = 0, 0.5 and 1. Easings 5 to 9 run from the target back
    // to the start, 10 holds the target, and 11, 12 and -1 hold the start. Easing 1 at the middle
    // gives 0.25, so the position must be (35, -30).
    const struct
    {
        int32_t easing;
        float atStart;
        float atMiddle;
        float atEnd;
    } cases[] = {
        {0, 0.0f, 0.5f, 1.0f},    {1, 0.0f, 0.25f, 1.0f},   {2, 0.0f, 0.75f, 1.0f},  {3, 0.0f, 0.875f, 1.0f},
        {4, 0.0f, 0.5f, 1.0f},    {5, 1.0f, 0.5f, 0.0f},    {6, 1.0f, 0.75f, 0.0f},  {7, 1.0f, 0.25f, 0.0f},
        {8, 1.0f, 0.875f, 0.0f},  {9, 1.0f, 0.5f, 0.0f},    {10, 1.0f, 1.0f, 1.0f},  {11, 0.0f, 0.0f, 0.0f},
        {12, 0.0f, 0.0f, 0.0f},   {-1, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const float expected[] = {c.atStart, c.atMiddle, c.atEnd};
        const float times[] = {0.0f, 0.5f, 1.0f};
        for (int i = 0; i < 3; ++i) {
            const fpVector2 at = TweenAt(c.easing, times[i]).Evaluate();
            EXPECT_NEAR(at.x, 10.0f + 100.0f * expected[i], 1e-3f) << "easing " << c.easing << " t " << times[i];
            EXPECT_NEAR(at.y, 20.0f - 200.0f * expected[i], 1e-3f) << "easing " << c.easing << " t " << times[i];
        }
    }
}

TEST(CameraTween, StartKeepsTheStartPositionAndClearResetsEverything)
{
    // The fields Start has to reset get non-zero values first, so one that it leaves alone shows
    // up below.
    CameraTween tween;
    tween.startPosition = {3.0f, 4.0f};
    tween.started = true;
    tween.elapsed = 1.0f;
    tween.timeSinceArrival = 2.0f;
    tween.duration = 5.0f;
    tween.Start({7.0f, 8.0f}, 4, 30.0f);
    EXPECT_TRUE(tween.active);
    EXPECT_FALSE(tween.started);
    // Start takes just the target, easing and speed. The start position belongs to the caller and
    // has to survive.
    EXPECT_EQ(tween.startPosition, fpVector2(3.0f, 4.0f));
    EXPECT_EQ(tween.targetPosition, fpVector2(7.0f, 8.0f));
    EXPECT_EQ(tween.elapsed, 0.0f);
    EXPECT_EQ(tween.duration, 0.0f);
    EXPECT_EQ(tween.timeSinceArrival, 0.0f);
    EXPECT_EQ(tween.speed, 30.0f);
    EXPECT_EQ(tween.easing, 4);

    tween.Clear();
    EXPECT_FALSE(tween.active);
    EXPECT_EQ(tween.startPosition, fpVector2Zero());
    EXPECT_EQ(tween.targetPosition, fpVector2Zero());
    EXPECT_EQ(tween.speed, 0.0f);
    EXPECT_EQ(tween.easing, 0);
}

TEST(CameraTween, EdgeCases)
{
    // Without a duration the tween stays at its start, whatever its elapsed time.
    for (const float duration : {0.0f, -1.0f}) {
        // Dividing would give 5 / -1 = -5, hence x = -490, or no finite value for a zero duration.
        // The exact comparison demands the untouched start position.
        CameraTween tween = TweenAt(0, 0.5f);
        tween.duration = duration;
        tween.elapsed = 5.0f;
        EXPECT_EQ(tween.Evaluate(), fpVector2(10.0f, 20.0f)) << duration;
    }
    // t is not clamped.
    EXPECT_NEAR(TweenAt(0, 1.5f).Evaluate().x, 160.0f, 1e-3f);
    // Only the easing type's low byte is stored.
    CameraTween wide = TweenAt(300, 0.5f);
    // 300 is 256 + 44, so the byte that survives the round trip is 44.
    EXPECT_EQ(Reload(wide).easing, 44);
}

TEST(CameraTween, RecordRoundTripsEveryField)
{
    // Elapsed 0.5, duration 2, speed 50 and time since arrival 0.75 all differ, so floats read in
    // another order than they were written do not compare equal.
    CameraTween tween = TweenAt(9, 0.25f);
    tween.started = true;
    tween.timeSinceArrival = 0.75f;
    const CameraTween read = Reload(tween);
    EXPECT_TRUE(read.active);
    EXPECT_TRUE(read.started);
    EXPECT_EQ(read.startPosition, tween.startPosition);
    EXPECT_EQ(read.targetPosition, tween.targetPosition);
    EXPECT_EQ(read.elapsed, tween.elapsed);
    EXPECT_EQ(read.duration, tween.duration);
    EXPECT_EQ(read.speed, tween.speed);
    EXPECT_EQ(read.timeSinceArrival, tween.timeSinceArrival);
    EXPECT_EQ(read.easing, 9);

    const test::Bytes bytes = test::WrittenBytes([&](OutputArchive& out) { tween.Save(out); });
    // Version, two bools, two positions of two floats each, four single floats and the easing byte
    // make 36 bytes. A changed layout fails here even when Save and Load still agree with each
    // other.
    EXPECT_EQ(bytes.size(), 1u + 2u + 8u + 8u + 4u * 4u + 1u);
}

TEST(CameraTween, BadRecordsFailWithTheArchiveMessage)
{
    const test::Bytes good = test::WrittenBytes([](OutputArchive& out) { TweenAt(2, 0.5f).Save(out); });
    // Each row overwrites one byte of a good record and then cuts it to the given length. A
    // version byte of 0 is accepted, so the last two rows fail for their length alone: one lacks
    // just the easing byte, the other ends after the two bools.
    const struct
    {
        const char* message;
        size_t offset;
        uint8_t value;
        size_t length;
    } cases[] = {
        {"Invalid version", 0, 1, good.size()},
        {"Invalid bool value", 1, 2, good.size()},
        {"Invalid bool value", 2, 0xff, good.size()},
        {"Unexpected end of stream", 0, 0, good.size() - 1},
        {"Unexpected end of stream", 0, 0, 3},
    };
    for (const auto& c : cases) {
        test::Bytes bytes = good;
        // The byte is written before the cut, while the offset is still inside the full record.
        bytes[c.offset] = c.value;
        bytes.resize(c.length);
        CameraTween tween;
        EXPECT_EQ(test::LoadError(bytes, tween), c.message);
    }
}

} // namespace
} // namespace vek
