/*
 * Checks how a player moves clips through time and mixes them into a pose, using the small bone
 * chain of the fixture. A request starts a clip on a channel, Advance moves time and reports
 * markers, and Apply writes the channels over a pose that begins at rest. Apply changes no time,
 * so a test can read a bone as often as it likes between two steps. The numbers rest on the Wave
 * clip, which moves bone 1 from x = 0 to x = 10 in one second with a marker at 0.5, while its rest
 * x is 5.
 */
#include "engine/graphics/characters/AnimationPlayer.h"

#include "engine/graphics/characters/RigidCharacter.h"

#include "../../../support/CharacterFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// Speed, weight and fade keep their defaults, so a test sets just the fields it is about.
AnimationPlayRequest Request(const std::string& clip, int32_t mode, int32_t channel = 0)
{
    AnimationPlayRequest request;
    request.clipName = clip;
    request.playMode = mode;
    request.channel = channel;
    return request;
}

struct Played
{
    // Has to stay above player, which is initialised from it: members are initialised in the order
    // of declaration.
    std::shared_ptr<RigidCharacterDefinition> definition = test::ChainDefinition();
    AnimationPlayer player{definition};
    std::vector<std::string> markers;

    void Advance(float dt)
    {
        player.Advance(dt, [this](const std::string& name) { markers.push_back(name); });
    }
    CharacterPose Bone(size_t bone) const
    {
        // The pose is reset to the rest values first, so a bone that no playing clip touches reads
        // as its rest pose and nothing carries over from an earlier call.
        CharacterAnimationPose pose;
        pose.Reset(definition->GetData());
        player.Apply(pose);
        return pose.bones[bone];
    }
};

TEST(AnimationPlayRequest, DefaultsPlayChannelZeroOnceAtFullWeight)
{
    const AnimationPlayRequest request;
    EXPECT_EQ(request.channel, 0);
    EXPECT_EQ(request.subPlayer, 0);
    EXPECT_EQ(request.playMode, kPlayOnceStop);
    EXPECT_EQ(request.startTime, 0.0f);
    EXPECT_EQ(request.speed, 1.0f);
    EXPECT_EQ(request.fadeIn, 0.0f);
    EXPECT_EQ(request.alpha, 1.0f);
}

TEST(AnimationPlayer, ParsePlayModeNamesTheFourModes)
{
    // Names are matched with their case, so "loop" is not Loop. An unknown or empty name falls
    // back to 0, which is OnceStop.
    const std::pair<const char*, int32_t> cases[] = {
        {"OnceStop", 0}, {"OnceRemove", 1}, {"Loop", 2}, {"Stop", 3}, {"loop", 0}, {"", 0}};
    for (const auto& [name, mode] : cases)
        EXPECT_EQ(AnimationPlayer::ParsePlayMode(name), mode) << name;
}

TEST(AnimationPlayer, OnceStopEndsHoldingTheLastPose)
{
    Played p;
    ASSERT_TRUE(p.player.Play(Request("Wave", kPlayOnceStop)));
    p.Advance(0.25f);
    EXPECT_FALSE(p.player.IsLayerDone(0));
    EXPECT_FLOAT_EQ(p.Bone(1).x, 2.5f) << "linear between the keys";
    EXPECT_FLOAT_EQ(p.Bone(1).rotation, 0.0f) << "a track sets every value of its bone";
    EXPECT_FLOAT_EQ(p.Bone(0).x, 10.0f) << "bones without a track keep their rest pose";
    // One step from 0.25 to far past the end: the time stops at the end of the clip, and the
    // marker at 0.5 that the step jumps over still fires, once.
    p.Advance(5.0f);
    EXPECT_TRUE(p.player.IsLayerDone(0));
    EXPECT_FLOAT_EQ(p.Bone(1).x, 10.0f);
    EXPECT_EQ(p.markers, std::vector<std::string>{"step"});
}

TEST(AnimationPlayer, OnceRemoveLeavesTheChannelToTheRestPose)
{
    Played p;
    ASSERT_TRUE(p.player.Play(Request("Wave", kPlayOnceRemove)));
    // Past the end the clip no longer contributes, so x is the rest value 5 and not the 10 of its
    // last key.
    p.Advance(1.5f);
    EXPECT_TRUE(p.player.IsLayerDone(0));
    EXPECT_FLOAT_EQ(p.Bone(1).x, 5.0f);
}

TEST(AnimationPlayer, LoopWrapsNeverEndsAndFiresMarkersEachPass)
{
    Played p;
    ASSERT_TRUE(p.player.Play(Request("Wave", kPlayLoop)));
    // Five steps of 0.5 make 2.5 seconds, which wraps to 0.5 in the one-second clip. A marker
    // counts when a step lands exactly on it, so the last step fires the third one.
    for (int frame = 0; frame < 5; ++frame)
        p.Advance(0.5f);
    EXPECT_FALSE(p.player.IsLayerDone(0));
    EXPECT_NEAR(p.player.GetLayerTime(0), 0.5f, 1e-5f);
    EXPECT_EQ(p.markers.size(), 3u) << "at 0.5, 1.5 and 2.5";
}

TEST(AnimationPlayer, StopLayerEndsTheClipAtOnceOrAfterItsFade)
{
    Played p;
    ASSERT_TRUE(p.player.Play(Request("Wave", kPlayLoop)));
    p.Advance(0.5f);
    p.player.StopLayer(0);
    EXPECT_TRUE(p.player.IsLayerDone(0));
    EXPECT_FLOAT_EQ(p.Bone(1).x, 5.0f);

    ASSERT_TRUE(p.player.Play(Request("Wave", kPlayLoop)));
    p.Advance(0.5f);
    // The layer stays alive during its fade of one second: at 0.5 it is still blending, at 1.1 it
    // is done.
    p.player.StopLayer(0, 1.0f);
    EXPECT_TRUE(p.player.IsLayerBlending(0));
    p.Advance(0.5f);
    EXPECT_FALSE(p.player.IsLayerDone(0));
    p.Advance(0.6f);
    EXPECT_TRUE(p.player.IsLayerDone(0));
    EXPECT_FALSE(p.player.IsLayerBlending(0));
}

TEST(AnimationPlayer, HigherChannelsBlendOverLowerOnesByWeight)
{
    Played p;
    ASSERT_TRUE(p.player.Play(Request("Wave", kPlayOnceStop, 0)));
    AnimationPlayRequest half = Request("Wave", kPlayOnceStop, 1);
    // Starting at 1.0 puts channel 1 on the last key, x = 10, while channel 0 is at x = 0. The
    // result is 0 + (10 - 0) * 0.5 = 5.
    half.startTime = 1.0f;
    half.alpha = 0.5f;
    ASSERT_TRUE(p.player.Play(half));
    EXPECT_FLOAT_EQ(p.Bone(1).x, 5.0f) << "0 blended half-way towards 10";

    // The flag names the field ModifyLayer has to take over; the clip is not played again, and
    // full weight now covers channel 0 completely.
    half.modifyFlags = AnimationPlayRequest::kModifyAlpha;
    half.alpha = 1.0f;
    ASSERT_TRUE(p.player.ModifyLayer(half));
    EXPECT_FLOAT_EQ(p.Bone(1).x, 10.0f);
    // Nothing was played on channel 7, so there is no layer to modify.
    EXPECT_FALSE(p.player.ModifyLayer(Request("", 0, 7)));
}

TEST(AnimationPlayer, FadeInBlendsUntilItsTimeIsUp)
{
    Played p;
    AnimationPlayRequest request = Request("Lift", kPlayOnceStop);
    request.fadeIn = 0.5f;
    ASSERT_TRUE(p.player.Play(request));
    EXPECT_TRUE(p.player.IsLayerBlending(0));
    p.Advance(0.25f);
    // The fade weight is 0.25 / 0.5 = 0.5, taken from the rest value y = 0 towards the clip's
    // -2.5.
    EXPECT_FLOAT_EQ(p.Bone(0).y, -2.5f * 0.5f) << "y -2.5 at half weight";
    p.Advance(0.25f);
    EXPECT_FALSE(p.player.IsLayerBlending(0));
}

TEST(AnimationPlayer, NestedPlayersPlayOnAChannelOfTheirParent)
{
    Played p;
    p.player.AddSubPlayers(3);
    ASSERT_NE(p.player.GetSubPlayer(2), nullptr);
    EXPECT_EQ(p.player.GetSubPlayer(3), nullptr);
    // The nested player has its own channels. It gets its clip here, and the request below puts
    // its result on channel 0 of the parent, without a clip name.
    ASSERT_TRUE(p.player.GetSubPlayer(2)->Play(Request("Wave", kPlayOnceStop)));
    AnimationPlayRequest nested;
    nested.subPlayer = 2;
    ASSERT_TRUE(p.player.Play(nested));
    p.Advance(0.5f);
    EXPECT_FLOAT_EQ(p.Bone(1).x, 5.0f);
    EXPECT_FALSE(p.player.IsLayerDone(0));
    // Advancing the parent moves the nested player too: after one second in all, the nested clip
    // has ended and the parent's channel counts as done.
    p.Advance(0.5f);
    EXPECT_TRUE(p.player.IsLayerDone(0));
    // Both a nested player that does not exist and an unknown clip name make Play return false.
    nested.subPlayer = 5;
    EXPECT_FALSE(p.player.Play(nested));
    EXPECT_FALSE(p.player.Play(Request("Dance", kPlayLoop)));
}

} // namespace
} // namespace vek
