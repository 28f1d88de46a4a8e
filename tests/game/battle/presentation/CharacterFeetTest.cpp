// Feet planted on the walk graph's floors and slopes, and the lift that keeps an actor on them.
#include "engine/foundation/math/Angle.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/battle/ships/NodeKind.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/Graph.h"

#include "../../../support/BattleFixture.h"
#include "../../../support/CharacterFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vek::test {
namespace {

// The arc tangent of 1/2 in radians: the slope drops one unit for every two across.
constexpr float kSlopeTurn = 0.4636476f; // the down slope's normal turned upright
// Serves as the actor's Id and as the registry key, and these must agree for GetGroundOffset to
// find the record from the actor.
constexpr uint32_t kActorId = 41;

// A right leg hanging from the root: thigh 48 up, knee and foot below it, the foot at the root.
RigidCharacterData LegCharacter(float thigh = 24.0f)
{
    // Thigh and shin always add up to 48, so the foot rests on the root whatever the split. With a
    // thigh of 0 the knee sits on the hip, 48 above the root.
    RigidCharacterData data;
    data.bones = {{"Root", -1, {}},
                  {"Thigh.R", 0, {0, -48, 0, 1, 1}},
                  {"Knee.R", 1, {0, thigh, 0, 1, 1}},
                  {"Foot.R", 2, {0, 48 - thigh, 0, 1, 1}}};
    CharacterShape shin;
    shin.name = "Shin";
    shin.bone = 2;
    shin.size = {4, 24};
    data.shapes = {shin};
    CharacterClip idle;
    idle.name = "Idle";
    data.clips = {idle};
    return data;
}

float TurnOf(const AffineTransform& bone)
{
    return std::atan2(bone.linear[1], bone.linear[0]);
}

fpVector2 At(const AffineTransform& bone)
{
    return {bone.translation.x, bone.translation.y};
}

// Sets an actor on one node with an air node beside it and registers a single-legged character for
// it. Tests choose the kind of ground first, then dress the actor, and then call the planting or
// the lift.
class CharacterFeetTest : public BattleFixture
{
protected:
    using Record = RigidCharacterSimulator::CharacterRecord;

    void SetUp() override
    {
        // Has to run first, since the definition table and the global generator are used right
        // after it.
        BattleFixture::SetUp();
        actor =
            std::make_unique<Actor>(ActorDefinition::GetTable().Find("pirate_grunt"), Random::GetGlobal());
        actor->Id = kActorId;
        // The tiles lie side by side, 120 units wide each: x 0 to 120 for the ground and 120 to
        // 240 for the air.
        ground.worldTile = {0, 0};
        air.worldTile = {1, 0};
        air.kindBits = NodeKind::kAir;
        actor->Node = &ground;
    }
    // Poses the character before its idle feet are measured, as the measuring needs placed bones.
    // A second call reuses the actor's record: the character and flags are replaced, but whatever
    // is not set on the way carries over.
    Record& Dress(const RigidCharacterData& data, fpVector2 position, float scaleX = 1.0f)
    {
        Record& record = characters.Registry[kActorId];
        record.character = std::make_shared<RigidCharacter>(ChainDefinition(data));
        record.character->position = position;
        record.character->scale.x = scaleX;
        record.character->Update(0.0f);
        RigidCharacterSimulator::MeasureIdleFeet(record);
        record.flags = Record::kFootPlantingAllowed;
        return record;
    }
    const AffineTransform& Bone(const Record& record, size_t index) const
    {
        return record.character->GetBoneTransforms()[index];
    }

    RigidCharacterSimulator characters;
    std::unique_ptr<Actor> actor;
    GraphNode ground;
    GraphNode air;
};

// Since y grows downwards, a foot at 60 is below the ground at 30 and gets lifted, while one at 0
// hangs above it and is only turned, never pulled down. The d in the names equals 90 plus the
// ground's y less the foot's, so 90 + 30 - 60 gives 60.
TEST_F(CharacterFeetTest, AFootReachesGroundAboveItAndTurnsWithGroundBelowIt)
{
    // On a down slope whose ground lies at y 30 in the middle of its tile, where the leg stands.
    ground.kindBits = NodeKind::kSlopeDown;
    struct Case
    {
        const char* what;
        float standY;
        float scaleX;
        float footY;
        float turn;
        float kneeSide; // sign of the knee's x off the straight leg; 0 straight
    };
    const Case cases[] = {
        {"d 60: lifted fully, knee bent forward", 60.0f, 1.0f, 30.0f, kSlopeTurn, 1.0f},
        {"d 60 mirrored: the knee bends the other way", 60.0f, -1.0f, 30.0f, kSlopeTurn, -1.0f},
        {"d 120: left in place, turned with half weight", 0.0f, 1.0f, 0.0f, kSlopeTurn / 2.0f, 0.0f},
        {"d 160: out of reach", -40.0f, 1.0f, -40.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record& record = Dress(LegCharacter(), {60.0f, c.standY}, c.scaleX);
        // Turns are compared as differences from the pose before planting, because a mirrored bone
        // does not start at an angle of 0.
        const float restTurn = TurnOf(Bone(record, 3));
        // The weight grows by 5 per second, so 0.2 seconds complete the fade in one call.
        RigidCharacterSimulator::PlantFeet(record, *actor, {}, 0.2f);
        EXPECT_FLOAT_EQ(record.footPlantingWeight, 1.0f);
        const fpVector2 hip = At(Bone(record, 1));
        const fpVector2 knee = At(Bone(record, 2));
        const fpVector2 foot = At(Bone(record, 3));
        EXPECT_NEAR(foot.x, 60.0f, 1e-4f);
        EXPECT_NEAR(foot.y, c.footY, 1e-3f);
        EXPECT_NEAR(AngleDifference(restTurn, TurnOf(Bone(record, 3))), c.turn, 1e-4f);
        EXPECT_NEAR((knee - hip).Length(), 24.0f, 1e-3f) << "the bones keep their length";
        EXPECT_NEAR((foot - knee).Length(), 24.0f, 1e-3f);
        if (c.kneeSide == 0.0f) {
            EXPECT_NEAR(knee.x, 60.0f, 1e-3f);
        } else {
            // Lifted to 30, the foot is 18 from the hip at 12. Two bones of 24 then push the knee
            // out by the root of 24² - 9², about 22.
            EXPECT_GT((knee.x - 60.0f) * c.kneeSide, 10.0f);
        }
        // The shin follows its bone.
        const AffineTransform& shin = record.character->GetShapeTransform(0);
        // No character update follows the planting, so PlantFeet itself must carry the shapes
        // along with the bones it moved.
        EXPECT_NEAR(shin.translation.x, knee.x, 1e-3f);
    }
}

// A thigh of zero length has no direction to bend in, so the foot still goes from 90 to the floor
// at 60 while hip and knee stay put.
TEST_F(CharacterFeetTest, ALegWithoutLengthIsLiftedButNotBent)
{
    ground.kindBits = NodeKind::kFloor;
    // The floor at 60, the foot at 90: d 60. The knee sits on the hip.
    Record& record = Dress(LegCharacter(0.0f), {60.0f, 90.0f});
    const fpVector2 knee = At(Bone(record, 2));
    RigidCharacterSimulator::PlantFeet(record, *actor, {}, 0.2f);
    EXPECT_FLOAT_EQ(Bone(record, 3).translation.y, 60.0f);
    EXPECT_FLOAT_EQ(At(Bone(record, 2)).x, knee.x);
    EXPECT_FLOAT_EQ(At(Bone(record, 2)).y, knee.y);
    // Dividing by the zero length would show up here as a value that is not finite.
    EXPECT_TRUE(std::isfinite(Bone(record, 1).linear[0]));
}

TEST_F(CharacterFeetTest, PlantingFadesInAndOutWithItsFlag)
{
    ground.kindBits = NodeKind::kFloor;
    Record& record = Dress(LegCharacter(), {60.0f, 90.0f});
    RigidCharacterSimulator::PlantFeet(record, *actor, {}, 0.1f);
    EXPECT_FLOAT_EQ(record.footPlantingWeight, 0.5f);
    // Half the weight covers half of the 30 units between 90 and 60.
    EXPECT_FLOAT_EQ(Bone(record, 3).translation.y, 75.0f) << "half way to the floor";
    record.flags = 0;
    // Restores the animated pose. Without it the second planting would start from the foot already
    // lifted to 75.
    record.character->Update(0.0f);
    RigidCharacterSimulator::PlantFeet(record, *actor, {}, 0.1f);
    EXPECT_FLOAT_EQ(record.footPlantingWeight, 0.0f);
    EXPECT_FLOAT_EQ(Bone(record, 3).translation.y, 90.0f) << "at weight 0 the pose stays as animated";
}

// The offset is the ground's y less that of the position, kept only when it raises the actor: 60 -
// 70 gives -10, while 60 - 50 would lower it and becomes 0.
TEST_F(CharacterFeetTest, TheGroundOffsetRaisesAnActorOntoTheGroundUnderItsFeet)
{
    ground.kindBits = NodeKind::kFloor;               // y 60 over x 0 to 120
    actor->WalkPath.stepTargets.push_back({&air, 0}); // no ground over x 120 to 240
    struct Case
    {
        const char* what;
        fpVector2 position;
        bool idleFeet;
        float footBoneX;
        float offset;
    };
    // With feet 0 and -10 from the position, an actor at x 125 has one foot at 125 over no ground
    // and the other at 115 over the floor. The one without ground is enough to rule out a lift.
    const Case cases[] = {
        {"idle feet over the floor", {60.0f, 70.0f}, true, 60.0f, -10.0f},
        {"never lowered", {60.0f, 50.0f}, true, 60.0f, 0.0f},
        {"an idle foot over no ground keeps it", {125.0f, 70.0f}, true, 125.0f, 0.0f},
        {"the foot bone over the floor", {60.0f, 70.0f}, false, 60.0f, -10.0f},
        {"a foot bone over no ground: the ground under the position", {60.0f, 70.0f}, false, 150.0f, -10.0f},
        {"nothing under the position either", {180.0f, 70.0f}, false, 150.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The character is placed apart from the position passed in below, so the foot bone and
        // the position can lie over different tiles.
        Record& record = Dress(LegCharacter(), {c.footBoneX, 0.0f});
        EXPECT_FLOAT_EQ(record.rightFootX, 0.0f) << "measured in the character's own space";
        // The leg character has no left foot, so its place is set by hand, after Dress() because
        // that measures the feet.
        record.leftFootX = -10.0f;
        EXPECT_FLOAT_EQ(characters.GetGroundOffset(*actor, c.position, c.idleFeet), c.offset);
    }
    // The same call with the record still present gives -10, so the 0 after clearing comes from
    // the missing character alone.
    EXPECT_FLOAT_EQ(characters.GetGroundOffset(*actor, {60.0f, 70.0f}, true), -10.0f);
    characters.Registry.clear();
    EXPECT_FLOAT_EQ(characters.GetGroundOffset(*actor, {60.0f, 70.0f}, true), 0.0f) << "no character";
}

} // namespace
} // namespace vek::test
