#include "engine/runtime/input/UserInput.h"
#include "game/actions/attacks/ActionMelee.h"
#include "game/definitions/actors/ActionDefinition.h"

#include "../../support/HeadlessBattle.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

using MeleeKillTest = test::HeadlessBattle;

// The whole battle runs; the player's part is played as input: on each of its turns the crew member picks
// "melee" from the action bar and presses "activate" until the punch is under way.
TEST_F(MeleeKillTest, ACrewMemberPunchesAnAdjacentEnemyToDeath)
{
    Actor& crew = SpawnAt("crew_gunner", {3, 2});
    world->Party.push_back(crew.Id);
    Actions().GrantDefaultAction(crew, const_string_ref("melee"));
    Actor& enemy = SpawnAt("pirate_grunt", {4, 2});
    enemy.Active = true;
    enemy.HitPoints = 3;
    const uint32_t enemyId = enemy.Id;
    const uint32_t crewId = crew.Id;
    SpawnAt("pirate_grunt", {11, 2}).Active = true;
    StartCombat();

    int32_t punches = 0;
    bool wasPerforming = false;
    for (int frame = 0; frame < 30 * 60 && world->Registry.FindActor(enemyId); ++frame) {
        ASSERT_NE(world->Registry.FindActor(crewId), nullptr) << "the crew member fell first";
        UserInput input;
        if (Current() == &crew && crew.ActionState != Actor::kActionPerforming) {
            const auto* melee = dynamic_cast<const ActionMelee*>(crew.CurrentAction.get());
            if (!melee)
                Actions().SelectActionByName(crew, "melee");
            else
                input.GetAction("activate").flags = kActionPressed | kActionDown;
        }
        const bool performing = crew.ActionState == Actor::kActionPerforming &&
                                dynamic_cast<const ActionMelee*>(crew.CurrentAction.get());
        if (performing && !wasPerforming)
            ++punches;
        wasPerforming = performing;
        simulator->HandleInput(input);
        Frame(kDt);
    }
    EXPECT_EQ(world->Registry.FindActor(enemyId), nullptr) << "after " << punches << " melee actions";
    EXPECT_GE(punches, 1);
}

} // namespace
} // namespace vek
