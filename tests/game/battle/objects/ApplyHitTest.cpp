// What a hit that lands does, in its order: barks, hit points, feedback, death, texts, perks and modifiers;
// and what a death and a removal leave behind.
#include "engine/runtime/behavior/BehaviorMachine.h"
#include "game/battle/actors/ModifierSimulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/presentation/AnimationDefinition.h"
#include "game/mission/crew/CrewSimulator.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/session/game/GameSession.h"
#include "game/world/entities/Door.h"

#include "HitFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vek::test {
namespace {

// Puts a crew gunner and a pirate grunt in the same row and checks the recorded steps of hits
// between them. The step list is compared whole in the main tests, so an extra, missing or moved
// call fails them.
class ApplyHitTest : public HitFixture
{
protected:
    void SetUp() override
    {
        HitFixture::SetUp();
        gunner = &SpawnAt("crew_gunner", {1, 2});
        grunt = &SpawnAt("pirate_grunt", {4, 2});
        // Five hit points make Hit(2) a wound that leaves 3, and Hit(9) a kill.
        grunt->HitPoints = 5;
    }
    // The attacker is named by id. Tests that pass an empty HitSource have a hit without an
    // attacker.
    HitSource FromGunner() const
    {
        HitSource source;
        source.AttackerId = gunner->Id;
        return source;
    }
    static void GiveMachine(GameObject& object, const char* machine, const std::string& state)
    {
        // Builds a new machine from the named definition and replaces whatever the object carried,
        // so a state set here affects this object alone.
        object.AnimationMachine =
            std::make_shared<BehaviorMachine>(*GetAnimationMachines().at(machine), nullptr);
        object.AnimationMachine->SetState(state);
    }
    long Count(const std::string& step) const { return std::count(steps.begin(), steps.end(), step); }

    // Set in SetUp and not owned here; they point at actors spawned into the world.
    Actor* gunner = nullptr;
    Actor* grunt = nullptr;
};

TEST_F(ApplyHitTest, TheEffectsOfAHitThatLeavesTheTargetStanding)
{
    DamageInfo hit = Hit(2);
    hit.onHit.push_back({const_string_ref("overheated"), 1.0f});
    ASSERT_TRUE(Objects().ApplyHit(grunt->Id, hit, FromGunner(), 0));
    EXPECT_EQ(grunt->HitPoints, 3);
    EXPECT_EQ(grunt->DamageTakenThisTurn, 2);
    // The bark comes first and the modifier last. The perks and the damage text run after the
    // feedback, so by then the hit points have already changed.
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "BarkSimulator::BarkDamaged 2", "ActorSimulator::OnActorHit", "hit reaction",
                         "HitFeedbackSimulator::Flash", "CameraSimulator::OnObjectDamaged",
                         "PerkSimulator::OnFlanked", "WorldTextSimulator damage_actor 2",
                         "PerkSimulator::ApplyHitPerks", "ModifierSimulator::ApplyModifier overheated"}));
    ASSERT_EQ(world->HitFlashes.size(), 1u);
    EXPECT_TRUE(simulator->GetActorSimulator().GetModifierSimulator().HasModifier(*grunt, "overheated"));
}

TEST_F(ApplyHitTest, AKillRemovesTheTargetOnceAndAppliesNoModifiers)
{
    // Nine points against five: the hit points stop at 0 and do not go to -4.
    DamageInfo hit = Hit(9);
    hit.onHit.push_back({const_string_ref("overheated"), 1.0f});
    ASSERT_TRUE(Objects().ApplyHit(grunt->Id, hit, FromGunner(), 0));
    EXPECT_EQ(grunt->HitPoints, 0);
    EXPECT_NE(grunt->RemovalState, 0);
    // The removal falls between the camera's reaction and the perks, so perks and text still run
    // for a target that is already being removed. The text shows the full 9 points, not the 5 that
    // were left. The hit carries a modifier, but no step applies it.
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "BarkSimulator::BarkDamaged 9", "ActorSimulator::OnActorHit", "hit reaction",
                         "HitFeedbackSimulator::Flash", "CameraSimulator::OnObjectDamaged",
                         "RigidCharacterSimulator::SpawnBodyParts", "EntitySimulator::RemoveEntity",
                         "GameObjectSimulator::OnObjectDestroyed", "PerkSimulator::OnFlanked",
                         "WorldTextSimulator damage_actor 9", "PerkSimulator::ApplyHitPerks"}));
    // The second hit on the same id must be refused outright. Without this the target could be
    // destroyed and counted twice.
    steps.clear();
    EXPECT_FALSE(Objects().ApplyHit(grunt->Id, hit, FromGunner(), 0));
    EXPECT_TRUE(steps.empty());
    // The enemy's death saves nothing early.
    EXPECT_EQ(simulator->GetTurnSimulator().GetSaveLevel(), 1);
}

TEST_F(ApplyHitTest, AnAimingActorReactsOnlyWhileFiring)
{
    // Aiming is set in both rounds, and just the machine's state differs. The pose "Idle"
    // suppresses the reaction, "Fire" lets it through.
    for (const auto& [state, reacts] : {std::pair{"Idle", false}, std::pair{"Fire", true}}) {
        SCOPED_TRACE(state);
        steps.clear();
        GiveMachine(*grunt, "gunner_pose", state);
        grunt->Aiming = true;
        // Two hits of one point leave the grunt at 3, so a death cannot disturb the second round.
        ASSERT_TRUE(Objects().ApplyHit(grunt->Id, Hit(1), HitSource{}, 0));
        EXPECT_EQ(Noted("hit reaction"), reacts);
    }
}

TEST_F(ApplyHitTest, TheDamageTextItsChoiceAndItsSetting)
{
    struct Case
    {
        const char* name;
        int32_t amount;
        bool killer;
        bool shown;
        const char* text;
    };
    // The bonus text needs both the attacker's modifier and a kill: one point from five leaves the
    // target alive, nine do not. A hit of 0 still lands and gets a text of its own.
    const Case cases[] = {
        {"nothing dealt", 0, false, true, "WorldTextSimulator damage_none 0"},
        {"a plain hit", 1, false, true, "WorldTextSimulator damage_actor 1"},
        {"a killer that does not kill", 1, true, true, "WorldTextSimulator damage_actor 1"},
        {"a killer's kill", 9, true, true, "WorldTextSimulator damage_actor_bonus 9"},
        {"damage numbers switched off", 1, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps.clear();
        // A new target for each case, since one of them dies. The gunner is shared, so the
        // modifier of an earlier case has to be taken off him below.
        Actor& target = SpawnAt("pirate_grunt", {5, 2});
        target.HitPoints = 5;
        ModifierSimulator& modifiers = simulator->GetActorSimulator().GetModifierSimulator();
        modifiers.RemoveAllModifiers(*gunner);
        // Put straight into the map, which records no step of its own.
        if (c.killer)
            gunner->Modifiers["killer"].emplace_back();
        SettingsHandler::Instance()->Set("Game.ShowDamage", Variant(c.shown));
        // The hit must land with the numbers switched off too; the setting hides the text, not the
        // damage.
        ASSERT_TRUE(Objects().ApplyHit(target.Id, Hit(c.amount), FromGunner(), 0));
        const auto text = std::find_if(steps.begin(), steps.end(), [](const std::string& s) {
            return s.starts_with("WorldTextSimulator");
        });
        EXPECT_EQ(text == steps.end() ? std::string() : *text, c.text);
        // Takes the target away silently, so the next one finds the tile free and no removal rules
        // run.
        Entities().RemoveEntity(target, true);
    }
}

TEST_F(ApplyHitTest, AnImmuneActorGetsNoModifiers)
{
    // 3 x 0 = 0 damage. The hit still counts as landed and returns true, but it neither flashes
    // nor passes on its modifier.
    RedefineActor(*grunt, [](ActorDefinition& d) { d.hurtMultiplier = 0.0f; });
    DamageInfo hit = Hit(3);
    hit.onHit.push_back({const_string_ref("overheated"), 1.0f});
    ASSERT_TRUE(Objects().ApplyHit(grunt->Id, hit, FromGunner(), 0));
    EXPECT_EQ(grunt->HitPoints, 5);
    EXPECT_FALSE(Noted("ModifierSimulator::ApplyModifier overheated"));
    EXPECT_FALSE(Noted("HitFeedbackSimulator::Flash"));
}

TEST_F(ApplyHitTest, APlayerDeathSavesAtTheRoundsEndAndTheLastCrewDeathIsTheDefeat)
{
    Actor& second = SpawnAt("crew_gunner", {2, 2});
    CrewSimulator& crew = simulator->GetCrewSimulator();
    crew.AddCrewMember(*gunner);
    crew.AddCrewMember(second);
    ASSERT_TRUE(Objects().ApplyHit(gunner->Id, Hit(99), HitSource{}, 0));
    // A crew member's death raises the level to 3, where an enemy's death leaves it at 1.
    EXPECT_EQ(simulator->GetTurnSimulator().GetSaveLevel(), 3);
    // The second crew member is still alive, so the first death must not start the defeat.
    EXPECT_EQ(session->colourFadeState, GameSession::kColourFadeNone);
    ASSERT_TRUE(Objects().ApplyHit(second.Id, Hit(99), HitSource{}, 0));
    EXPECT_EQ(session->colourFadeState, GameSession::kColourFadeDefeat);
    // Remaining time and duration are equal, because the fade has just begun and no frame has run.
    EXPECT_FLOAT_EQ(session->colourFadeRemaining, 2.0f);
    EXPECT_FLOAT_EQ(session->colourFadeDuration, 2.0f);
}

TEST_F(ApplyHitTest, ADestroyedDoorOpensAndUnlocks)
{
    // The cast relies on "door" spawning a Door. The position is the middle of column 3 in row 2:
    // 3.5 x 120 = 420 and 2 x 60 + 30 = 150.
    Door& door = static_cast<Door&>(*Entities().SpawnGameObject("door", {3.5f * 120, 150}, true));
    // Sets the door's state before the hit, so the flags checked below do not rest on how it was
    // spawned.
    simulator->GetInteractionSimulator().SetDoorState(door, false, true, false);
    ASSERT_TRUE(Objects().ApplyHit(door.Id, Hit(99), HitSource{}, 0));
    EXPECT_NE(door.RemovalState, 0);
    EXPECT_TRUE(door.Activation.Active);
    EXPECT_TRUE(door.Activation.Enabled);
}

TEST_F(ApplyHitTest, ASilentRemovalRunsNoRemovalRules)
{
    CrewSimulator& crew = simulator->GetCrewSimulator();
    // The gunner is the whole crew here, so an ordinary death would be the defeat. The silent flag
    // has to keep both the destruction rules and the fade from running.
    crew.AddCrewMember(*gunner);
    Entities().RemoveEntity(*gunner, true);
    EXPECT_FALSE(Noted("GameObjectSimulator::OnObjectDestroyed"));
    EXPECT_EQ(session->colourFadeState, GameSession::kColourFadeNone);
}

} // namespace
} // namespace vek::test
