// Where a walker's body stands: raised onto a slope by the ground under its rigid character's feet, never
// lowered, and left alone on a flat floor.
#include "game/battle/presentation/RigidCharacterSimulator.h"

#include "MovementFixture.h"

#include <algorithm>
#include <vector>

namespace vek {
namespace {

// A rising slope at column 2 and a falling one at column 5 of the floor row.
const std::vector<std::string> kSlopes = {
    "########",
    "#......#",
    "#./..\\.#",
    "########",
};

class MovementGroundTest : public test::MovementFixture
{
protected:
    // The ground under the lower of the idle feet of the actor standing at x.
    float LowerFootGround(const Actor& actor, float x) const
    {
        const RigidCharacterSimulator::CharacterRecord& record = *world->Characters->FindCharacter(actor.Id);
        const float scale = record.character->scale.x;
        return std::max(RigidCharacterSimulator::ProbeGround(actor, x + record.leftFootX * scale).y,
                        RigidCharacterSimulator::ProbeGround(actor, x + record.rightFootX * scale).y);
    }
};

TEST_F(MovementGroundTest, OnASlopeTheLowerFootStandsOnTheGroundAndOnAFloorNothingMoves)
{
    struct Case
    {
        iVector2 tile;
        bool raised;
    };
    Ship(kSlopes);
    for (const Case c : {Case{{2, 2}, true}, Case{{5, 2}, true}, Case{{3, 2}, false}}) {
        SCOPED_TRACE(c.tile.x);
        Actor& ava = Walker(c.tile);
        ASSERT_NE(world->Characters->FindCharacter(ava.Id), nullptr);
        Frames(ava, 1);
        const fpVector2 standing = ava.TileToWorld(c.tile);
        const fpVector2 at = ava.Body.GetPosition();
        EXPECT_EQ(at.x, standing.x);
        if (c.raised)
            EXPECT_LT(at.y, standing.y - 1.0f);
        else
            EXPECT_EQ(at.y, standing.y);
        EXPECT_NEAR(at.y, std::min(standing.y, LowerFootGround(ava, at.x)), 0.01f);
    }
}

} // namespace
} // namespace vek
