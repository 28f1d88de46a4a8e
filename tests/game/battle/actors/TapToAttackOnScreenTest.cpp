#include "engine/graphics/view/MatrixMath.h"
#include "engine/runtime/input/UserInput.h"
#include "game/battle/actors/ActorSimulator.h"

#include "ScreensFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace vek {
namespace {

// A tap goes through the action bar, the walk's cursor and the hub as it does when played.
class TapToAttackOnScreenTest : public test::ScreensFixture
{
};

TEST_F(TapToAttackOnScreenTest, ATapOnAnEnemyShootsAtIt)
{
    SpawnOpenShip(12);
    Combat();
    Actor& crew = SpawnAt("ava", {2, 2});
    Actor& enemy = SpawnAt("pirate_grunt", {6, 2});
    enemy.Active = true;
    crew.ActionsLeft = 1;
    crew.WalkDistanceLeft = 4.0f;
    MakeCurrent({&crew});
    // The crew's turn, which shows its action bar.
    world->TurnFactions = {"crew", "pirates"};
    world->CurrentFactionIndex = 0;
    // Half a second: the talk box lets no tap through right after it was made.
    for (int frame = 0; frame < 30; ++frame)
        Play();
    ASSERT_EQ(crew.GetCurrentActionName().view(), "walk") << "the turn's default action";

    const fpVector2 body = enemy.Body.GetPosition() - fpVector2(0.0f, 50.0f);
    UserInput tap;
    tap.pointer.position = TransformPoint(world->Camera.view, body);
    tap.pointer.tap = true;
    tap.pointer.released = true;
    tap.pointer.active = true;
    Play(tap);
    Play();
    EXPECT_EQ(crew.GetCurrentActionName().view(), "attack");
    EXPECT_TRUE(crew.AimPointSet);
    EXPECT_NEAR(crew.AimTargetPoint.x, body.x, 0.01f);
    EXPECT_NEAR(crew.AimTargetPoint.y, body.y, 0.01f);
    EXPECT_GT(crew.Facing.x, 0.0f);
    for (int frame = 0; frame < 240 && crew.ShotsFired == 0; ++frame)
        Play();
    EXPECT_GT(crew.ShotsFired, 0) << "the confirmed attack fires";
}

} // namespace
} // namespace vek
