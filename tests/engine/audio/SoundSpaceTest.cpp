/*
 * Checks what SoundSpace tells an ISoundPlayer when it turns world positions and volumes into
 * listener-relative ones. The tests play through the space, change the listener, the attenuation
 * or a sound's state, and then read what a fake player recorded. Moves of playing sounds reach the
 * player only at Update, so the tests look at the records both before and after that call. The
 * space also has to keep track of its own sounds, which the counts of updates and stops make
 * visible.
 */
#include "engine/audio/SoundSpace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace vek {
namespace {

// Remembers what the space asks of it; sounds play until stopped or ended by the test.
class FakePlayer : public ISoundPlayer
{
public:
    struct Sound
    {
        fpVector3 position;
        float volume = 0.0f;
        bool playing = true;
    };

    // Handles count up from 1, so 0 is free to mean that nothing was started; the cue "silent"
    // asks for that case.
    SoundHandle Play(std::string_view cue, int32_t, const fpVector3& position, float volume, float) override
    {
        if (cue == "silent")
            return 0;
        const SoundHandle handle = ++m_next;
        sounds[handle] = {position, volume, true};
        return handle;
    }
    void Stop(SoundHandle handle) override
    {
        // Noted even for a handle that is unknown or already stopped, so a needless stop shows up
        // in the list.
        stopped.push_back(handle);
        if (sounds.count(handle))
            sounds[handle].playing = false;
    }
    void StopAll() override {}
    void SetPitch(SoundHandle, float) override {}
    void SetVolumeAndPosition(SoundHandle handle, const fpVector3& position, float volume) override
    {
        sounds[handle].position = position;
        sounds[handle].volume = volume;
        // Counts each call, so an update sent for a sound the space should have forgotten changes
        // the total.
        ++updates;
    }
    bool IsPlaying(SoundHandle handle) override { return sounds.count(handle) && sounds[handle].playing; }

    std::map<SoundHandle, Sound> sounds;
    std::vector<SoundHandle> stopped;
    int updates = 0;

private:
    SoundHandle m_next = 0;
};

// A quaternion in x, y, z, w order that turns nothing.
constexpr float kIdentity[4] = {0, 0, 0, 1};

TEST(SoundSpaceTest, WithTheDefaultsEverySoundPlaysAtTheCallersVolume)
{
    FakePlayer player;
    SoundSpace space(player);
    for (const fpVector3& position : {fpVector3(0, 0, 0), fpVector3(5000, -300, 0), fpVector3(0.5f, 0, 9)}) {
        const SoundHandle handle = space.Play("cue", 0, position, 0.7f, 1.0f);
        EXPECT_FLOAT_EQ(player.sounds[handle].volume, 0.7f);
    }
}

TEST(SoundSpaceTest, GainFallsOffAlongAQuarterSineOfThePlanarDistance)
{
    FakePlayer player;
    SoundSpace space(player);
    space.SetAttenuation(800, 3500, 1.0f, 0.1f);
    // 2150 is halfway between 800 and 3500, so the sine is taken at 45 degrees: 0.1 + 0.9 * (1 -
    // 0.7071) = 0.364.
    const float halfway = 0.1f + 0.9f * (1.0f - std::sin(std::acos(-1.0f) / 4.0f));
    // Full gain holds up to 800, and past 3500 the gain stays at 0.1 and does not fall to zero.
    // Height does not count: 100000 up on z is still at distance 0.
    const struct
    {
        fpVector3 position;
        float gain;
    } cases[] = {
        {{0, 0, 0}, 1.0f},          {{800, 0, 0}, 1.0f},  {{0, -500, 0}, 1.0f},  {{2150, 0, 0}, halfway},
        {{0, 2150, 0}, halfway},    {{3500, 0, 0}, 0.1f}, {{-9000, 0, 0}, 0.1f}, {{0, 0, 100000}, 1.0f},
        {{1290, 1720, 0}, halfway}, // a 3-4-5 triangle: 2150 away
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y << "," << c.position.z);
        EXPECT_NEAR(space.Attenuate(c.position, 1.0f).gain, c.gain, 1e-5f);
        // The volume scales the finished gain, so half the volume also halves the floor, to 0.05.
        EXPECT_NEAR(space.Attenuate(c.position, 0.5f).gain, c.gain * 0.5f, 1e-5f);
    }
    // Pins the expected value to a plain number, as the rows above share one formula.
    EXPECT_NEAR(halfway, 0.364f, 0.001f);
}

TEST(SoundSpaceTest, PositionsAreMovedAndTurnedIntoListenerSpace)
{
    FakePlayer player;
    SoundSpace space(player);
    // A quarter turn about z.
    const float s = std::sqrt(0.5f);
    // A quaternion holds the half angle, so 90 degrees about z takes the sine and cosine of 45,
    // both s.
    const float quarterTurn[4] = {0, 0, s, s};
    space.SetListener({100, 200, 0}, quarterTurn);
    // The listener's position comes off first, which leaves (0, 100, 5); the turn then moves the
    // 100 from y to x and leaves z alone.
    const SoundSpace::Placement placement = space.Attenuate({100, 300, 5}, 1.0f);
    // 100 ahead on y in the world is 100 along x for a listener turned a quarter to the left.
    EXPECT_NEAR(placement.position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(placement.position.y, 0.0f, 1e-3f);
    EXPECT_NEAR(placement.position.z, 5.0f, 1e-3f);

    space.SetListener({100, 200, 0}, kIdentity);
    const SoundHandle handle = space.Play("cue", 0, {110, 190, 0}, 1.0f, 1.0f);
    // Play hands the player the converted position too: 110 - 100 and 190 - 200.
    EXPECT_EQ(player.sounds[handle].position, fpVector3(10, -10, 0));
}

TEST(SoundSpaceTest, UpdateReplacesPlayingSoundsAndForgetsEndedOnes)
{
    FakePlayer player;
    SoundSpace space(player);
    // Chosen so that a sound at the listener has gain 1 and one 1000 away has gain 0.
    space.SetAttenuation(0, 1000, 1.0f, 0.0f);
    const SoundHandle a = space.Play("cue", 1, {0, 0, 0}, 1.0f, 1.0f);
    const SoundHandle b = space.Play("cue", 1, {0, 0, 0}, 1.0f, 1.0f);
    // A sound that never started must not be tracked, or the update count below would be higher.
    EXPECT_EQ(space.Play("silent", 0, {0, 0, 0}, 1.0f, 1.0f), 0u);

    // The move is kept for the next update.
    space.SetVolumeAndPosition(a, {1000, 0, 0}, 1.0f);
    EXPECT_FLOAT_EQ(player.sounds[a].volume, 1.0f);
    // No sound has the handle 999, so the call must have no effect.
    space.SetVolumeAndPosition(999, {1000, 0, 0}, 1.0f);
    space.SetListener({0, 0, 0}, kIdentity);
    space.Update();
    EXPECT_FLOAT_EQ(player.sounds[a].volume, 0.0f);
    EXPECT_FLOAT_EQ(player.sounds[b].volume, 1.0f);
    EXPECT_EQ(player.updates, 2);

    // A sound the player ended (or gave its source to a newer one) is dropped.
    player.sounds[b].playing = false;
    space.Update();
    // Only a adds to the count now, from 2 to 3.
    EXPECT_EQ(player.updates, 3);

    space.StopAll();
    // b was forgotten when it ended, so a alone is stopped, and by its handle: the fake's StopAll
    // records nothing.
    EXPECT_EQ(player.stopped, (std::vector<SoundHandle>{a}));
    space.Update();
    EXPECT_EQ(player.updates, 3);
}

TEST(SoundSpaceTest, StopAndTheDestructorStopOnlyTheSpacesOwnSounds)
{
    FakePlayer player;
    // Started on the player directly, so the space knows nothing of it and must leave it playing.
    const SoundHandle outside = player.Play("cue", 1, {}, 1.0f, 1.0f);
    {
        SoundSpace space(player);
        const SoundHandle a = space.Play("cue", 1, {}, 1.0f, 1.0f);
        const SoundHandle b = space.Play("cue", 1, {}, 1.0f, 1.0f);
        space.Stop(a);
        EXPECT_FALSE(space.IsPlaying(a));
        EXPECT_TRUE(space.IsPlaying(b));
        // Drops the stop of a, so that what is counted after the scope comes from the destructor:
        // one stop, for b.
        player.stopped.clear();
    }
    EXPECT_EQ(player.stopped.size(), 1u);
    EXPECT_TRUE(player.IsPlaying(outside));
}

} // namespace
} // namespace vek
