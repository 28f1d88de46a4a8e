/*
 * Checks what an actor receives when it joins the world, and the queries and small state changes
 * the simulator offers for it afterwards. Each test starts from the fixture's new battle, spawns
 * actors from the sample definitions, calls the simulator and reads the result from the actor's
 * own fields. Joining is tried on three paths: at once, through the pending list, and as an actor
 * loaded from a save. Tests that need another definition give the actor an edited copy, because
 * the definition it holds is shared and constant.
 */
#include "game/battle/actors/ActorSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/PerkDefinition.h"
#include "game/session/campaign/ItemCollection.h"
#include "game/session/campaign/PersonaState.h"

#include "../../../support/WalkTiles.h"
#include "ActorSimulatorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace vek {
namespace {

using ActorSimulatorTest = test::ActorSimulatorFixture;

TEST_F(ActorSimulatorTest, AnActorThatJoinsGetsItsListedActionsPerksAndFullHitPointsUnlessLoaded)
{
    struct Case
    {
        const char* name;
        const char* definition;
        int stage; // 0 spawned at once, 1 loaded, 2 spawned through the pending list
        bool moveListedTwice;
        bool active;
        std::vector<std::string> actions;
        int32_t hitPoints;
    };
    const std::vector<Case> cases = {
        {"a crew member",
         "ava",
         0,
         false,
         true,
         {"move", "shoot", "walk", "attack", "guard", "roam", "activate"},
         6},
        {"an enemy", "pirate_grunt", 0, false, false, {"move", "shoot", "walk", "attack", "guard"}, 6},
        {"a queued enemy", "pirate_drone", 2, false, false, {"move", "shoot", "walk", "attack", "guard"}, 3},
        {"a walk listed twice",
         "pirate_drone",
         2,
         true,
         false,
         {"move", "move", "shoot", "walk", "attack", "guard"},
         3},
        {"a loaded crew member",
         "ava",
         1,
         false,
         true,
         {"move", "shoot", "walk", "attack", "guard", "roam", "activate"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The highest 32-bit value, so the next id wraps round to 0, which must be skipped, and
        // the first action gets 1. Setting it for each case also lets the loop below expect i + 1
        // every time.
        world->LastActionId = 0xFFFFFFFFu;
        Actor* actor = nullptr;
        if (c.stage == 1) {
            actor = &AddLoaded(c.definition, 2);
        } else if (c.stage == 2) {
            // The actor waits in the pending list and gets its actions when the list is flushed.
            // That leaves room to change its definition first, which an actor spawned at once
            // would not allow.
            actor = Entities().SpawnActor(c.definition, {}, false);
            if (c.moveListedTwice) {
                auto definition = std::make_shared<ActorDefinition>(*actor->ActorDef);
                // A name listed twice grants two separate actions; the join must not fold
                // duplicates together.
                definition->actions.insert(definition->actions.begin(), const_string_ref("move"));
                actor->ActorDef = definition;
            }
            Entities().FlushPendingAdds();
            EXPECT_EQ(actor->InsertionState, 2);
        } else {
            actor = &SpawnActor(c.definition);
        }
        EXPECT_EQ(actor->Active, c.active);
        EXPECT_EQ(ActionNames(*actor), c.actions);
        for (size_t i = 0; i < actor->Actions.size(); ++i)
            EXPECT_EQ(actor->Actions[i]->Id, i + 1) << "fresh ids that skip 0";
        // The loaded crew member keeps the 2 hit points it came with, where a spawned one of the
        // same definition starts with its full 6.
        EXPECT_EQ(actor->HitPoints, c.hitPoints);
    }
}

TEST_F(ActorSimulatorTest, PerksComeFromTheReachedLevelsLeavingOutThoseMadeObsolete)
{
    // Guards the sample data the test depends on: steady_aim has to be the perk that thick_plating
    // replaces, or its absence from the list below would prove nothing.
    ASSERT_EQ(PerkDefinition::GetTable().FindRecord("thick_plating")->obsolete,
              const_string_ref("steady_aim"));
    // The states must exist before Find, whose result is used unchecked, and the experience must
    // be set before the spawn, because the perks are worked out as the actor joins.
    persistent->PersonaStates.EnsureAll();
    persistent->PersonaStates.Find("bosun")->SetExperience("engineer", 999);
    const Actor& bosun = SpawnActor("bosun");
    std::vector<std::string> perks;
    for (const auto& perk : bosun.Perks)
        perks.push_back(perk->Definition->GetName().str());
    EXPECT_EQ(perks, (std::vector<std::string>{"hot_shots", "thick_plating"}));

    EXPECT_TRUE(SpawnActor("pirate_grunt").Perks.empty()) << "no persona";
}

TEST_F(ActorSimulatorTest, AdjacentTargetsAreGroundedEnemiesOnTheSixSideNeighbours)
{
    // The neighbours of a tile are those to its left and right and the four diagonal ones, so for
    // (5, 5) the tile (6, 4) counts and (5, 6) does not. The drone, the friend and the removed
    // grunt stand on neighbouring tiles too, so each is left out for its own reason and not for
    // its distance.
    const Actor& ava = SpawnAt("ava", {5, 5});
    ASSERT_EQ(ava.GetTilePosition(), iVector2(5, 5));
    const uint32_t right = SpawnAt("pirate_grunt", {6, 5}).Id;
    const uint32_t lowerLeft = SpawnAt("pirate_grunt", {4, 6}).Id;
    const uint32_t upperRight = SpawnAt("pirate_grunt", {6, 4}).Id;
    SpawnAt("pirate_grunt", {5, 6}); // straight below
    SpawnAt("pirate_grunt", {7, 5}); // two away
    SpawnAt("pirate_drone", {4, 4}); // flies
    SpawnAt("bosun", {4, 5});        // a friend
    Actor& removed = SpawnAt("pirate_grunt", {6, 6});
    // An actor marked for removal is still in the world until removals are flushed, and must no
    // longer be a target.
    removed.RemovalState = 1;

    for (const bool actorsOnly : {true, false}) {
        // The leftover 99 shows that the call replaces the list's contents instead of adding to
        // them.
        std::vector<uint32_t> targets{99};
        Actors().CollectAdjacentTargets(ava, {5, 5}, actorsOnly, targets);
        // The order of the targets is not part of the contract, so both lists are sorted before
        // they are compared.
        std::sort(targets.begin(), targets.end());
        std::vector<uint32_t> expected{right, lowerLeft, upperRight};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(targets, expected) << actorsOnly;
    }
    EXPECT_TRUE(Actors().HasAdjacentTargets(ava, {5, 5}, true));
    // The search goes round the tile passed in, not the one the actor stands on: nobody is near
    // (20, 5), although ava has targets where she is.
    EXPECT_FALSE(Actors().HasAdjacentTargets(ava, {20, 5}, true));
}

TEST_F(ActorSimulatorTest, NamesTilesHitsAndWalksOfActors)
{
    Actor& ava = SpawnAt("ava", {2, 3});
    Actor& grunt = SpawnAt("pirate_grunt", {8, 3});
    EXPECT_EQ(Actors().FindActorByName("pirate_grunt"), &grunt);
    EXPECT_EQ(Actors().FindActorByName("nobody"), nullptr);
    EXPECT_TRUE(Actors().IsPlayerControlled(ava));
    EXPECT_FALSE(Actors().IsPlayerControlled(grunt));

    EXPECT_EQ(Actors().GetTargetTile(ava), iVector2(2, 3));
    // The tiles run from the destination back to the next step, so the first entry is where the
    // walk ends.
    test::SetWalkTiles(ava, {{4, 3}, {3, 3}});
    EXPECT_EQ(Actors().GetTargetTile(ava), iVector2(4, 3)) << "the walk's destination";

    // The grunt joined inactive, so the hit is what wakes it. Damage adds up over the turn: 3 + 2
    // = 5.
    Actors().OnActorHit(grunt, 3);
    Actors().OnActorHit(grunt, 2);
    EXPECT_TRUE(grunt.Active);
    EXPECT_EQ(grunt.DamageTakenThisTurn, 5);
    grunt.Active = false;
    grunt.NeverActivate = true;
    Actors().OnActorHit(grunt, 1);
    EXPECT_FALSE(grunt.Active) << "never wakes";
}

TEST_F(ActorSimulatorTest, ASprintPastTheWalkingBudgetCostsTheRemainingActions)
{
    struct Case
    {
        const char* name;
        bool canSprint;
        float walked;
        int32_t actionsAfter;
    };
    // The comparison is strict: walking exactly the 4.0 that were left is no sprint, while 4.5 is.
    // The walking budget drops to zero in every case.
    const std::vector<Case> cases = {
        {"within the budget", true, 4.0f, 2},
        {"past it", true, 4.5f, 0},
        {"past it without sprinting", false, 4.5f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& actor = SpawnActor("ava");
        auto definition = std::make_shared<ActorDefinition>(*actor.ActorDef);
        definition->canSprint = c.canSprint;
        actor.ActorDef = definition;
        actor.ActionsLeft = 2;
        actor.WalkDistanceLeft = 4.0f;
        Actors().EndWalk(actor, c.walked);
        EXPECT_EQ(actor.ActionsLeft, c.actionsAfter);
        EXPECT_EQ(actor.WalkDistanceLeft, 0.0f);
    }
}

TEST_F(ActorSimulatorTest, AmmoScalesTheWeaponsRoundingHalfAwayFromZeroUnlessOverridden)
{
    Actor& actor = SpawnActor("ava");
    actor.Weapon = "pistol"; // three shots
    auto definition = std::make_shared<ActorDefinition>(*actor.ActorDef);
    definition->properties.GetOrAdd("MultiplyAmmo") = 1.5f;
    definition->properties.GetOrAdd("AddAmmo") = 1;
    actor.ActorDef = definition;
    // Three shots times 1.5 is 4.5, which rounds to 5, and AddAmmo makes 6. Rounding half to even
    // would give 4 and a total of 5. The actor's own AddAmmo of 2 then joins the definition's 1,
    // for 8.
    EXPECT_EQ(Actors().GetAmmo(actor), 6) << "round(4.5) + 1";
    actor.Properties.GetOrAdd("AddAmmo") = 2;
    EXPECT_EQ(Actors().GetAmmo(actor), 8);

    actor.ActionWeapon = "no_such_gun";
    EXPECT_TRUE(Actors().HasWeaponOverride(actor));
    EXPECT_EQ(Actors().GetWeaponDefinition(actor), nullptr);
    EXPECT_EQ(Actors().GetAmmo(actor), 0) << "no weapon, and an override is not scaled";
    // The unknown name is looked up by more than one call above, yet it may leave just one line in
    // the log.
    const std::vector<std::string> lines = m_log.Lines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& line) { return line.find("no_such_gun") != std::string::npos; }),
        1)
        << "logged once";
}

TEST_F(ActorSimulatorTest, AHatIsUnlockedOnceAndOnlyWithADefinition)
{
    // A reference to the live pool, so the checks at the end see what the calls added.
    const ItemPool& hats = persistent->Items.Hats;
    ASSERT_FALSE(ItemCollection::ContainsName(hats, "golden_bowler"));
    struct Case
    {
        const char* name;
        const char* hat;
        bool unlocked;
    };
    // The order matters: the second case expects false because the first has already put the hat
    // in the pool.
    for (const Case& c : {Case{"a new hat", "golden_bowler", true}, Case{"owned", "golden_bowler", false},
                          Case{"without a definition", "no_such_hat", false}, Case{"no name", "", false}})
        EXPECT_EQ(Actors().UnlockHat(const_string_ref(c.hat)), c.unlocked) << c.name;
    EXPECT_TRUE(ItemCollection::ContainsName(hats, "golden_bowler"));
    EXPECT_FALSE(ItemCollection::ContainsName(hats, "no_such_hat"));
}

} // namespace
} // namespace vek
