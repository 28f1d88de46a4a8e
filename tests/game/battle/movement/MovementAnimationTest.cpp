// The shipped crew member's animation machine follows its walk: "Walk" while it moves, idle once it stands.
#include "engine/runtime/behavior/BehaviorMachine.h"

#include "MovementFixture.h"

#include <string>
#include <vector>

namespace vek {
namespace {

const std::vector<std::string> kCorridor = {
    "##########",
    "#........#",
    "##########",
};

class MovementAnimationTest : public test::MovementFixture
{
};

TEST_F(MovementAnimationTest, TheSampleCrewWalksInItsWalkStateAndIdlesOnArrival)
{
    Ship(kCorridor);
    Actor& ava = Walker({2, 1});
    ASSERT_EQ(ava.GetAnimationStateName(), "idle");
    WalkTo(ava, {5, 1});
    Frames(ava, 2);
    ava.AnimationMachine->Step();
    EXPECT_EQ(ava.GetAnimationStateName(), "Walk");
    ASSERT_LT(FramesToArrive(ava), 600);
    Frames(ava, 1);
    ava.AnimationMachine->Step();
    EXPECT_EQ(ava.GetAnimationStateName(), "idle");
}

} // namespace
} // namespace vek
