// The damage a hit deals: multipliers, the damage factor, rounding, criticals, immunity and the cases in
// which a hit does not land at all.
#include "game/definitions/actors/BodyPartDefinition.h"
#include "game/definitions/objects/InteractionType.h"
#include "game/definitions/objects/SpecialType.h"

#include "HitFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vek::test {
namespace {

// Works out damage without applying it where it can, so a case can read the result directly.
// ApplyHit is used where the test is about what a hit leaves behind.
class DamageTest : public HitFixture
{
protected:
    void SetUp() override
    {
        HitFixture::SetUp();
        gunner = &SpawnAt("crew_gunner", {1, 2});
        grunt = &SpawnAt("pirate_grunt", {4, 2});
    }
    // The computed result, or nullopt when the hit does not land.
    std::optional<HitResult> Compute(GameObject& target, const DamageInfo& hit, const HitSource& source = {},
                                     int32_t seed = 0)
    {
        // The computation looks the target up by id and hands it back through this pointer, which
        // must be the object that was passed in.
        GameObject* found = nullptr;
        HitResult result;
        // A refusal leaves nothing usable in the result, so it becomes nullopt. With false, the
        // attacker's stored remainders stay out of the damage; the prediction test below shows the
        // difference.
        if (!Objects().ComputeDamage(target.Id, found, hit, source, seed, false, result))
            return std::nullopt;
        EXPECT_EQ(found, &target);
        return result;
    }

    Actor* gunner = nullptr;
    Actor* grunt = nullptr;
};

// setUp may change the target, the hit and the source before the computation runs. The attacker is
// shared by the cases, and they just read from him.
struct DamageCase
{
    const char* name;
    std::function<void(Actor& target, Actor& attacker, DamageInfo& hit, HitSource& source)> setUp;
    int32_t damage;
    bool critical;
    bool ineffective;
};

TEST_F(DamageTest, TheStepsOfTheComputation)
{
    const auto hurt = [](float multiplier) {
        // The multiplier is captured by value: the returned function runs later, when the outer
        // call's parameter is gone.
        return [multiplier](Actor& target, Actor&, DamageInfo& hit, HitSource&) {
            // With an amount of 1 the product is the multiplier itself, so the cases below test
            // the rounding and the limits alone. 1e20 is held at the largest int32_t, and infinity
            // gives 0 instead of that limit.
            hit.amount = 1;
            RedefineActor(target, [&](ActorDefinition& d) { d.hurtMultiplier = multiplier; });
        };
    };
    const std::vector<DamageCase> cases = {
        {"a hit of one point or more never drops below one",
         [](Actor&, Actor&, DamageInfo& hit, HitSource& source) {
             // 3 x 0.2 = 0.6, and the result is held at 1.
             hit.amount = 3;
             source.DamageFactor = 0.2f;
         },
         1, false, false},
        {"a hit under one point keeps its size under a factor",
         [](Actor& target, Actor& attacker, DamageInfo& hit, HitSource& source) {
             // Friendly fire (0.5) of a laser on shielded armour (0.5).
             target.Faction = attacker.Faction;
             // 1 x 0.5 x 0.5 = 0.25 before the factor, already under one point, so the lower limit
             // of one does not apply. The factor makes it 0.125, which rounds to 0.
             target.ArmorType = const_string_ref("shielded");
             hit.amount = 1;
             hit.damageType = const_string_ref("laser");
             source.AttackerId = attacker.Id;
             source.DamageFactor = 0.5f;
         },
         0, false, false},
        {"2.5 rounds up", hurt(2.5f), 3, false, false},
        {"2.49 rounds down", hurt(2.49f), 2, false, false},
        {"a huge multiplier stops at the largest count", hurt(1e20f), 2147483647, false, false},
        {"a multiplier that is not finite deals nothing", hurt(std::numeric_limits<float>::infinity()), 0,
         false, false},
        {"an unknown damage type counts as the default one",
         [](Actor& target, Actor&, DamageInfo& hit, HitSource&) {
             // Shielded armour halves a laser, as in the case above. Here all 4 points arrive, so
             // the unknown type does not pick up that reduction.
             target.ArmorType = const_string_ref("shielded");
             hit.amount = 4;
             hit.damageType = const_string_ref("no_such_type");
         },
         4, false, false},
        {"a body part's odds that make a miss certain never crit",
         [](Actor&, Actor&, DamageInfo& hit, HitSource& source) {
             // The expected 3 is what a plain hit of two does to the head. A critical would have
             // added its 5 on top and set the flag.
             hit.amount = 2;
             hit.critFactor = 0.75f; // "CritFactor" 0.25, against the head's 2.0
             hit.critAmount = 5;
             source.PartName = "head";
         },
         3, false, false},
        {"a certain critical that adds nothing is no critical",
         [](Actor&, Actor&, DamageInfo& hit, HitSource&) {
             hit.amount = 2;
             // A factor of 0 makes the critical certain, so these cases do not depend on the seed.
             // With nothing to add, the flag stays off.
             hit.critFactor = 0.0f;
             hit.critAmount = 0;
         },
         2, false, false},
        {"a certain critical adds its amount",
         [](Actor&, Actor&, DamageInfo& hit, HitSource&) {
             hit.amount = 2;
             hit.critFactor = 0.0f;
             // 2 + 3 = 5.
             hit.critAmount = 3;
         },
         5, true, false},
        {"an immune actor is not killed by a direct kill",
         [](Actor& target, Actor&, DamageInfo& hit, HitSource&) {
             // Hit and actor both allow the direct kill, yet the multiplier of 0 wins: no damage,
             // and the result is marked ineffective.
             hit.amount = 4;
             hit.canDirectKill = true;
             RedefineActor(target, [](ActorDefinition& d) {
                 d.hurtMultiplier = 0.0f;
                 d.canBeDirectKilled = true;
             });
         },
         0, false, true},
        {"a direct kill takes every hit point",
         [](Actor& target, Actor&, DamageInfo& hit, HitSource&) {
             // The kill needs the hit's flag and the actor's flag together. The damage is then the
             // 5 hit points the target has, not the amount of 1, and it is not a critical.
             hit.amount = 1;
             hit.canDirectKill = true;
             target.HitPoints = 5;
             RedefineActor(target, [](ActorDefinition& d) { d.canBeDirectKilled = true; });
         },
         5, false, false},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own target, because the cases change its armour, faction, hit points
        // or definition.
        Actor& target = SpawnAt("pirate_grunt", {5, 2});
        DamageInfo hit;
        HitSource source;
        c.setUp(target, *gunner, hit, source);
        const std::optional<HitResult> result = Compute(target, hit, source);
        // The checks below read through the optional, so a hit that did not land has to stop the
        // test here.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->Damage, c.damage);
        EXPECT_EQ(result->Critical, c.critical);
        EXPECT_EQ(result->Ineffective, c.ineffective);
        Entities().RemoveEntity(target, true);
    }
}

TEST_F(DamageTest, HitsThatDoNotLand)
{
    struct Case
    {
        const char* name;
        // A function and not an object: the target is built inside the loop, so a case that sets a
        // debug flag does not affect the ones before it.
        std::function<GameObject&()> target;
    };
    const std::vector<Case> cases = {
        {"an object whose definition has no hit points",
         [&]() -> GameObject& {
             return *Entities().SpawnGameObject("vent_trap", {4.5f * 120, 150}, true);
         }},
        {"an actor that is not awake, in the fog outside every ship",
         [&]() -> GameObject& {
             return SpawnActor("pirate_grunt", {-5000.0f, 0.0f});
         }},
        {"a turret whose machine is not aiming",
         [&]() -> GameObject& {
             // The refusal comes from the machine the actor carries, which is not aiming. The next
             // test takes a turret's machine away, and the hit lands.
             Actor& turret = SpawnAt("crew_gunner", {5, 2});
             turret.Faction = const_string_ref("pirates");
             Redefine(turret, [](GameObjectDefinition& d) { d.specialType = kSpecialTypeTurret; });
             return turret;
         }},
        {"the player's side while invincible",
         [&]() -> GameObject& {
             // The debug flags are shared by the whole program, so this one stays on until the
             // loop resets it.
             GameObjectSimulator::GetDebugFlags().invincible = true;
             return *gunner;
         }},
        {"a removed object",
         [&]() -> GameObject& {
             Actor& gone = SpawnAt("pirate_grunt", {5, 2});
             // A removed object can still be read here, which lets the test compare its hit points
             // after the refused hit.
             Entities().RemoveEntity(gone, true);
             return gone;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& target = c.target();
        // Read after the case has built and changed its target, so just the hit can make a
        // difference.
        const int32_t hitPoints = target.HitPoints;
        EXPECT_FALSE(Objects().ApplyHit(target.Id, Hit(2), HitSource{}, 0));
        EXPECT_EQ(target.HitPoints, hitPoints);
        EXPECT_TRUE(steps.empty());
        // Resets the flags after each case; a leftover invincibility would make later tests refuse
        // hits on the crew.
        GameObjectSimulator::GetDebugFlags() = {};
    }
}

TEST_F(DamageTest, AnAwakeActorInTheFogAndATurretWithoutMachineAreHit)
{
    Actor& awake = SpawnActor("pirate_grunt", {-5000.0f, 0.0f});
    // The one difference from the refused actor at the same place above: being awake is enough,
    // fog or not.
    awake.Active = true;
    EXPECT_TRUE(Compute(awake, Hit(2)));
    Redefine(*grunt, [](GameObjectDefinition& d) { d.specialType = kSpecialTypeTurret; });
    // The sample pirates carry a machine; this turret has none.
    grunt->AnimationMachine.reset();
    EXPECT_TRUE(Compute(*grunt, Hit(2)));
}

TEST_F(DamageTest, AnObjectThatHitsActivateIsActivatedInsteadUnlessPredicting)
{
    GameObject& lever = *Entities().SpawnGameObject("door", {3.5f * 120, 150}, true);
    // Turns the door into an object that a hit activates instead of damaging.
    Redefine(lever, [](GameObjectDefinition& d) { d.interactionType = kInteractionDamage; });
    HitResult predicted;
    // The prediction answers that no damage lands and leaves the activation as it was.
    EXPECT_FALSE(Objects().PredictHitDamage(lever.Id, Hit(2), HitSource{}, 0, predicted));
    EXPECT_TRUE(lever.Activation.Enabled);
    // Returns false as well, although the hit has an effect: the flag flips from true to false. A
    // caller cannot take false to mean that nothing happened.
    EXPECT_FALSE(Objects().ApplyHit(lever.Id, Hit(2), HitSource{}, 0));
    EXPECT_FALSE(lever.Activation.Enabled);
    EXPECT_EQ(lever.RemovalState, 0);
}

TEST_F(DamageTest, BodyPartsFallBackToTheirBaseNameThenToTheDefaults)
{
    const BodyPartDefinition* head = BodyPartDefinition::GetTable().FindRecord("head");
    // Without the record, the comparisons below could match null with null and pass.
    ASSERT_TRUE(head);
    // Both a dot and an underscore end the base name, so "head.R" and "head_left" use the record
    // of "head".
    EXPECT_EQ(GameObjectSimulator::FindBodyPart(*grunt, "head.R"), head);
    EXPECT_EQ(GameObjectSimulator::FindBodyPart(*grunt, "head_left"), head);
    EXPECT_EQ(GameObjectSimulator::FindBodyPart(*grunt, ""),
              BodyPartDefinition::GetTable().FindRecord("actor_default"));
    // The crate is not an actor, so an unknown part falls back to the default for objects and not
    // to the one for actors.
    GameObject& crate = *Entities().SpawnGameObject("cargo_crate", {2.5f * 120, 150}, true);
    EXPECT_EQ(GameObjectSimulator::FindBodyPart(crate, "lid"),
              BodyPartDefinition::GetTable().FindRecord("object_default"));
    HitSource source;
    source.PartName = "head.R";
    // The fallback reaches the damage too: two points on "head.R" become 3, the same as on "head".
    EXPECT_EQ(Compute(*grunt, Hit(2), source)->Damage, 3);
}

TEST_F(DamageTest, TheCriticalRollRepeatsForTheSameTargetAndSeed)
{
    DamageInfo hit = Hit(2);
    hit.critFactor = 0.5f;
    hit.critAmount = 1;
    // One thousand rolls with spread-out seeds. The largest, 999 x 7919 = 7911081, fits well into
    // int32_t.
    const auto roll = [&] {
        std::vector<bool> criticals;
        for (int32_t seed = 0; seed < 1000; ++seed)
            criticals.push_back(Compute(*grunt, hit, HitSource{}, seed * 7919)->Critical);
        return criticals;
    };
    const std::vector<bool> first = roll();
    // Two runs over the same seeds must agree one by one, so the roll may not draw on a random
    // state that moves on between calls.
    EXPECT_EQ(roll(), first);
    const auto count = std::count(first.begin(), first.end(), true);
    // A factor of 0.5 should make about 500 of the 1000 critical. The wide band checks the odds
    // without tying the test to an exact sequence.
    EXPECT_GT(count, 400);
    EXPECT_LT(count, 600);
}

TEST_F(DamageTest, PredictionHandsOutTheShotsRemainderOncePerHit)
{
    gunner->DamageRemainder = 1;
    gunner->CritRemainder = 1;
    DamageInfo hit = Hit(2);
    // A certain critical that adds nothing, which on its own would not count as critical. The flag
    // below is thus owed to the critical remainder.
    hit.critFactor = 0.0f;
    hit.critAmount = 0;
    HitSource source;
    source.AttackerId = gunner->Id;
    HitResult predicted;
    // 2 + 1 + 1 = 4: the amount, the damage remainder and the critical remainder.
    ASSERT_TRUE(Objects().PredictHitDamage(grunt->Id, hit, source, 0, predicted));
    // One point of remainder, and one of critical remainder that makes the hit critical.
    EXPECT_EQ(predicted.Damage, 4);
    EXPECT_TRUE(predicted.RemainderTaken);
    EXPECT_TRUE(predicted.Critical);
    // The plain computation for the same attacker leaves both remainders out and stays at 2.
    EXPECT_EQ(Compute(*grunt, hit, source)->Damage, 2);
}

TEST_F(DamageTest, AnObjectWithAMinimumStaysAtItAndIsPredictedIneffective)
{
    // Minimum and current hit points are both 5, so the hit has nothing to take.
    Redefine(*grunt, [](GameObjectDefinition& d) { d.hitPointsMin = 5; });
    grunt->HitPoints = 5;
    HitResult predicted;
    ASSERT_TRUE(Objects().PredictHitDamage(grunt->Id, Hit(3), HitSource{}, 0, predicted));
    EXPECT_TRUE(predicted.Ineffective);
    // The hit still lands and returns true. Ineffective describes its result and does not refuse
    // it, and the object is not removed.
    EXPECT_TRUE(Objects().ApplyHit(grunt->Id, Hit(3), HitSource{}, 0));
    EXPECT_EQ(grunt->HitPoints, 5);
    EXPECT_EQ(grunt->RemovalState, 0);
}

} // namespace
} // namespace vek::test
