/*
 * Checks that game objects, actors, doors and loot survive being saved to a byte record and loaded
 * back. Bytes come either from saving a live object with Saved, or from test::ActorBytes and
 * test::GameObjectBytes, whose fields can be set to old versions or broken values. Both kinds are
 * fed through test::LoadError into a freshly made object, which gives "(no error)" or the message
 * of the failure. The object must be of the kind the record was written for, since each kind adds
 * its own part after the shared one. Definitions are looked up by name, so the names used here
 * have to exist in the sample data.
 */
#include "engine/foundation/math/Random.h"
#include "engine/runtime/behavior/BehaviorMachine.h"
#include "game/actions/ActionFactory.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/ModifierDefinition.h"
#include "game/definitions/actors/PerkDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Door.h"
#include "game/world/entities/Loot.h"

#include "../../../support/ArchiveBytes.h"
#include "../../../support/LogCapture.h"
#include "../../../support/SampleEntityTest.h"
#include "../EntityRecordBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vek {
namespace {

using test::Bytes;

// The makers hand out a new object on each call, so whatever a loaded copy shares with its source
// beyond the definition's values must have come from the record. They draw from the global random
// generator, so two fresh objects of one definition need not be equal before loading.
class GameObjectRecordTest : public test::SampleEntityTest
{
protected:
    // Also used with a door's definition: the result is then a plain object, which reads the
    // shared part of a record and expects none of the door's own fields after it.
    static std::unique_ptr<GameObject> NewObject(const char* name)
    {
        return std::make_unique<GameObject>(GameObject::kPlain, GameObjectDefinition::GetTable().Find(name),
                                            Random::GetGlobal());
    }
    static std::unique_ptr<Actor> NewActor()
    {
        return std::make_unique<Actor>(ActorDefinition::GetTable().Find("crew_gunner"), Random::GetGlobal());
    }
    static std::unique_ptr<Door> NewDoor()
    {
        return std::make_unique<Door>(GameObjectDefinition::GetTable().Find("airlock_door"),
                                      Random::GetGlobal());
    }
    static std::unique_ptr<Loot> NewLoot()
    {
        return std::make_unique<Loot>(GameObjectDefinition::GetTable().Find("cargo_crate"),
                                      Random::GetGlobal());
    }

    // An actor with one of everything its record holds.
    static std::unique_ptr<Actor> FilledActor()
    {
        auto actor = NewActor();
        actor->Body.SetPosition({360.0f, 120.0f});
        actor->Facing = {-1.0f, 0.0f};
        actor->HitPoints = 4;
        // 3 is the highest value expected to load; the fault table below writes 4 and expects an
        // enum error.
        actor->OccupancyState = 3;
        actor->Properties.GetOrAdd("mood") = Variant(std::string("grim"));
        actor->ObjectiveId = 12;
        actor->Activation.FirstName = const_string_ref("console");
        // Asking for the rig gives the actor its own copy, which is what puts a rig into the
        // record at all.
        actor->GetVisualRig().Depth = 0.5f;
        // Raising the trigger only leaves it pending. The step takes the transition, so the record
        // is written with the actor in state "aim".
        actor->RaiseAnimationTrigger("aim");
        actor->AnimationMachine->Step();
        actor->PerformedAction = true;
        actor->AimAngle = 1.25f;
        actor->ShotsFired = 2;
        actor->ActionsLeft = 1;
        actor->WalkDistanceLeft = 2.5f;
        actor->InCover = true;
        actor->TurningAim = true;
        actor->Modifiers["shield"].emplace_back(ModifierDefinition::GetTable().Find("shielded"));
        actor->ActionWeapon = const_string_ref("grenade_launcher");
        // Cooldowns and uses are keyed by action id. The 7 here has to match the id given to the
        // grenade action below, or the loaded action would be neither on cooldown nor used up.
        actor->Cooldowns[7] = 2;
        actor->Uses[7] = 1;
        actor->Evacuating = true;
        actor->IntegerSet.insert(-4);
        actor->AimTargetAngle = -0.5f;
        actor->Entries.push_back({3, 4});
        actor->DisabledActions.insert(const_string_ref("seen_door"));
        auto perk = PerkData::Create("steady_aim");
        // The cast is unchecked, so "steady_aim" must be a perk that the sample data creates as a
        // FakePerk. The level gives the perk state of its own to save.
        static_cast<test::FakePerk&>(*perk).level = 5;
        actor->Perks.push_back(perk);
        ActionPtr action = CreateAction("grenade");
        action->Id = 7;
        actor->Actions.push_back(action);
        return actor;
    }
};

// Saving the loaded copy again and comparing bytes covers each written field without naming it. A
// field that the record leaves out would not show up here.
TEST_F(GameObjectRecordTest, EveryKindReadsBackWhatItWrote)
{
    auto door = NewDoor();
    door->DockingDoor = true;
    door->RoomLinks = {{3, 1}, {4, 0}};
    door->RaiseAnimationTrigger("open");
    door->AnimationMachine->Step();
    auto loot = NewLoot();
    loot->Content = "guns";
    const std::unique_ptr<GameObject> filled[] = {FilledActor(), std::move(door), std::move(loot),
                                                  NewObject("vent_trap")};
    // Makers are paired with the filled objects by index, so both arrays must keep the same order.
    const std::function<std::unique_ptr<GameObject>()> makers[] = {
        [] { return NewActor(); }, [] { return NewDoor(); }, [] { return NewLoot(); },
        [] { return NewObject("vent_trap"); }};
    for (size_t i = 0; i < std::size(filled); ++i) {
        const Bytes saved = Saved(*filled[i]);
        auto copy = makers[i]();
        ASSERT_EQ(test::LoadError(saved, *copy), "(no error)") << i;
        EXPECT_EQ(Saved(*copy), saved) << i;
    }
}

// Looks at the loaded values themselves. The byte comparison above would still pass if writer and
// reader agreed on a wrong place for a value.
TEST_F(GameObjectRecordTest, ALoadedActorHasItsListsAndStateBack)
{
    const Bytes saved = Saved(*FilledActor());
    auto actor = NewActor();
    ASSERT_EQ(test::LoadError(saved, *actor), "(no error)");
    // The answer is a number, not a bool: 1 means the machine is in that state.
    EXPECT_EQ(actor->IsInAnimationState("aim"), 1);
    EXPECT_TRUE(actor->IsInCover());
    ASSERT_TRUE(actor->OwnVisualRig.has_value());
    EXPECT_EQ(actor->OwnVisualRig->Depth, 0.5f);
    EXPECT_EQ(actor->Properties.GetString("mood", ""), "grim");
    ASSERT_EQ(actor->Modifiers.at("shield").size(), 1u);
    // FilledActor never sets this count, so the 1 originates in the "shielded" definition.
    EXPECT_EQ(actor->Modifiers.at("shield")[0].RemainingRounds, 1);
    ASSERT_EQ(actor->Perks.size(), 1u);
    EXPECT_EQ(static_cast<const test::FakePerk&>(*actor->Perks[0]).level, 5);
    ASSERT_EQ(actor->Actions.size(), 1u);
    EXPECT_EQ(actor->Actions[0]->Id, 7u);
    EXPECT_EQ(actor->Actions[0]->Definition->GetName(), const_string_ref("grenade"));
    // Both answers come from the actor's maps, looked up by the action's id: cooldown 2 and one
    // use, each stored under 7. They hold only if the maps and the id were all restored.
    EXPECT_TRUE(actor->Actions[0]->IsOnCooldown(*actor));
    EXPECT_TRUE(actor->Actions[0]->IsUsedUp(*actor));
}

TEST_F(GameObjectRecordTest, AVersionZeroObjectHoldsItsFadeAsRawBytes)
{
    // Both versions must load to the same values, although version 0 stores the fade differently.
    for (const uint32_t version : {0u, 1u}) {
        const Bytes bytes = test::WrittenBytes([&](OutputArchive& out) {
            test::GameObjectBytes record;
            record.version = version;
            record.animationState = "open";
            test::WriteGameObjectRecord(out, record);
        });
        // A plain object is enough, because the record written above ends with the shared part.
        // Its definition must bring an animation machine that knows "open", or the state name
        // would be refused.
        auto door = NewObject("airlock_door");
        ASSERT_EQ(test::LoadError(bytes, *door), "(no error)") << version;
        // Apart from the animation state, the values expected from here on are the defaults of
        // test::GameObjectBytes. Changing a default there means changing it here.
        EXPECT_EQ(door->Body.GetPosition(), fpVector2(240.0f, 60.0f));
        EXPECT_EQ(door->Facing, fpVector2(-1.0f, 0.0f));
        EXPECT_EQ(door->HitPoints, 5);
        EXPECT_TRUE(door->SuppressDestructionSpawn);
        EXPECT_EQ(door->OccupancyState, 1);
        EXPECT_EQ(door->Faction, const_string_ref("crew"));
        EXPECT_EQ(door->ArmorType, const_string_ref("plate"));
        EXPECT_EQ(door->TurnsAlive, 2);
        EXPECT_TRUE(door->FadeCountdown.IsRunning());
        EXPECT_EQ(door->FadeCountdown.Remaining(), 1.5f);
        EXPECT_EQ(door->FadeCountdown.Duration(), 2.0f);
        EXPECT_EQ(door->FadeCountdown.Easing(), 3);
        EXPECT_EQ(door->TrapStartRound, 3);
        EXPECT_EQ(door->ObjectiveId, 9);
        EXPECT_EQ(door->Activation.Value, 4);
        EXPECT_FALSE(door->OwnVisualRig.has_value());
        EXPECT_EQ(door->IsInAnimationState("open"), 1);
    }
}

// Before version 3 the perk and action counts are 64-bit; versions 0 and 1 hold fewer pose flags.
TEST_F(GameObjectRecordTest, EveryOlderActorVersionReads)
{
    struct Case
    {
        uint32_t version;
        // Whether this version stores the fifth pose flag.
        bool lastPoseFlag;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}}) {
        test::ActorBytes record;
        record.version = c.version;
        record.perks = {"thick_plating"};
        record.actions = {{"shoot", 41}, {"move", 40}};
        record.modifiers = {{"heat", "overheated"}};
        // The lower 32 bits hold 1, which matches the single perk above. A reader that used all 64
        // bits would look for a huge number of perks and run out of data.
        if (c.version < 3)
            record.perkCount = 0xabcd00000000ull | 1; // only the low half counts
        const Bytes bytes =
            test::WrittenBytes([&](OutputArchive& out) { test::WriteActorRecord(out, record); });
        auto actor = NewActor();
        ASSERT_EQ(test::LoadError(bytes, *actor), "(no error)") << c.version;
        // Number of leading pose flags expected to be set without counting the last. Version 0
        // gives flags 0 to 2, version 1 gives 0 to 3, and versions 2 and 3 give all five because
        // lastPoseFlag adds index 4. Flags an old record lacks must read as false.
        const size_t saved = c.version == 0 ? 3 : 4;
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(*actor->PoseRow()[i], i < saved || c.lastPoseFlag) << c.version << " flag " << i;
        EXPECT_EQ(actor->AimAngle, 0.5f);
        EXPECT_EQ(actor->ShotsFired, 1);
        EXPECT_EQ(actor->ActionsLeft, 2);
        EXPECT_EQ(actor->WalkDistanceLeft, 3.5f);
        EXPECT_EQ(actor->AimTargetAngle, 0.75f);
        EXPECT_EQ(actor->Weapon, const_string_ref("pistol"));
        EXPECT_EQ(actor->Modifiers.at("heat").at(0).OngoingEffects, std::vector<uint32_t>{8});
        ASSERT_EQ(actor->Perks.size(), 1u);
        EXPECT_EQ(actor->Perks[0]->Definition->GetName(), const_string_ref("thick_plating"));
        ASSERT_EQ(actor->Actions.size(), 2u);
        // The second entry is checked to show that the order of the list is kept and that the
        // first entry was read to its exact end.
        EXPECT_EQ(actor->Actions[1]->Id, 40u);
    }
}

// The record combines a performed action with the "idle" state, and loading has to accept that
// pair.
TEST_F(GameObjectRecordTest, AHalfPerformedTurnRaisesItsTriggerBeforeTheLists)
{
    test::ActorBytes record;
    record.performedAction = true;
    record.object.animationState = "idle";
    const Bytes bytes = test::WrittenBytes([&](OutputArchive& out) { test::WriteActorRecord(out, record); });
    auto actor = NewActor();
    ASSERT_EQ(test::LoadError(bytes, *actor), "(no error)");
    EXPECT_TRUE(actor->PerformedAction);
    // The sample robot machine has no transition on the trigger: it stays pending, and is no change of an
    // actor's animation.
    EXPECT_FALSE(actor->AnimationChanged);
}

// An unknown action is skipped, whereas an unknown perk or modifier stops the load, as the fault
// table below shows.
TEST_F(GameObjectRecordTest, AnActionWhoseDefinitionIsGoneIsLeftOutAndLogged)
{
    test::ActorBytes record;
    record.actions = {{"retired_dance", 5}, {"shoot", 6}};
    const Bytes bytes = test::WrittenBytes([&](OutputArchive& out) { test::WriteActorRecord(out, record); });
    // The capture has to exist before the load, or the logged line would be missed.
    test::LogCapture log;
    auto actor = NewActor();
    ASSERT_EQ(test::LoadError(bytes, *actor), "(no error)");
    ASSERT_EQ(actor->Actions.size(), 1u);
    // The surviving action keeps its own id, so the skipped entry was still read in full and did
    // not shift what follows.
    EXPECT_EQ(actor->Actions[0]->Id, 6u);
    EXPECT_TRUE(log.Contains("retired_dance"));
}

TEST_F(GameObjectRecordTest, EachFaultGivesItsMessage)
{
    // Each record starts from defaults that load and gets the given change on top, so the expected
    // message can be traced to that change.
    const auto actorBytes = [](const std::function<void(test::ActorBytes&)>& change) {
        test::ActorBytes record;
        change(record);
        return test::WrittenBytes([&](OutputArchive& out) { test::WriteActorRecord(out, record); });
    };
    const auto objectBytes = [](const std::function<void(test::GameObjectBytes&)>& change) {
        test::GameObjectBytes record;
        change(record);
        return test::WrittenBytes([&](OutputArchive& out) { test::WriteGameObjectRecord(out, record); });
    };
    struct Case
    {
        const char* what;
        Bytes bytes;
        // Makes the object to load into. Its kind decides the outcome too: the "open" state fails
        // on loot only because loot has no animation machine.
        std::function<std::unique_ptr<GameObject>()> make;
        const char* message;
    };
    const Case cases[] = {
        {"object version", objectBytes([](auto& r) { r.version = 2; }), [] { return NewObject("vent_trap"); },
         "Invalid version"},
        {"activation version", objectBytes([](auto& r) { r.activationVersion = 1; }),
         [] { return NewObject("vent_trap"); }, "Invalid version"},
        {"bool", objectBytes([](auto& r) { r.noHitPoints = 2; }), [] { return NewObject("vent_trap"); },
         "Invalid bool value"},
        {"occupancy", objectBytes([](auto& r) { r.occupancy = 4; }), [] { return NewObject("vent_trap"); },
         "Invalid enum value"},
        {"state without machine", objectBytes([](auto& r) { r.animationState = "open"; }),
         [] { return NewLoot(); }, "Missing animation machine"},
        {"unknown state", objectBytes([](auto& r) { r.animationState = "ajar"; }),
         [] { return NewObject("vent_trap"); }, "Invalid animation state"},
        {"actor version", actorBytes([](auto& r) { r.version = 4; }), [] { return NewActor(); },
         "Invalid version"},
        {"modifier key", actorBytes([](auto& r) {
             // A repeated key is an error and does not overwrite the earlier entry.
             r.modifiers = {{"a", "shielded"}, {"a", "shielded"}};
         }),
         [] { return NewActor(); }, "Duplicate key in map"},
        {"cooldown key", actorBytes([](auto& r) {
             r.cooldowns = {{1, 2}, {1, 3}};
         }),
         [] { return NewActor(); }, "Duplicate key in map"},
        {"name set", actorBytes([](auto& r) {
             r.names = {"x", "x"};
         }),
         [] { return NewActor(); }, "Duplicate value in set"},
        {"perk", actorBytes([](auto& r) { r.perks = {"no_such_perk"}; }), [] { return NewActor(); },
         "Invalid Perk type."},
        {"modifier", actorBytes([](auto& r) {
             r.modifiers = {{"a", "no_such_modifier"}};
         }),
         [] { return NewActor(); }, "Invalid modifier definition"},
        {"perk count", actorBytes([](auto& r) { r.perkCount = 1000; }), [] { return NewActor(); },
         "Unexpected end of stream"},
        {"64-bit perk count", actorBytes([](auto& r) {
             r.version = 2;
             // The lower half is 7000, still far more perks than the record holds, so reading ends
             // at the end of the data.
             r.perkCount = 0x100000000ull | 7000;
         }),
         [] { return NewActor(); }, "Unexpected end of stream"},
    };
    for (const Case& c : cases) {
        auto object = c.make();
        EXPECT_EQ(test::LoadError(c.bytes, *object), c.message) << c.what;
    }

    // A fresh door has no room links, so its own part is exactly four bytes: version, two flags
    // and a count of 0. The offset from the end is right only while that list is empty.
    Bytes door = Saved(*NewDoor());
    door[door.size() - 4] = 1; // the door's own version, before its two flags and its link count
    auto doorCopy = NewDoor();
    EXPECT_EQ(test::LoadError(door, *doorCopy), "Invalid version");
    // Loot with empty content ends in two bytes, its version and a string length of 0.
    Bytes loot = Saved(*NewLoot());
    loot[loot.size() - 2] = 1; // the loot's own version, before its empty content
    auto lootCopy = NewLoot();
    EXPECT_EQ(test::LoadError(loot, *lootCopy), "Invalid version");
}

// Loads each proper prefix of a record, from no bytes at all up to one byte short. The objects are
// filled first so that cuts also fall inside lists and strings.
TEST_F(GameObjectRecordTest, EveryTruncationFailsCleanly)
{
    auto door = NewDoor();
    door->RoomLinks = {{1, 2}};
    auto loot = NewLoot();
    loot->Content = "guns";
    const std::pair<Bytes, std::function<std::unique_ptr<GameObject>()>> records[] = {
        {Saved(*FilledActor()), [] { return NewActor(); }},
        {Saved(*door), [] { return NewDoor(); }},
        {Saved(*loot), [] { return NewLoot(); }},
    };
    for (const auto& [bytes, make] : records) {
        for (size_t length = 0; length < bytes.size(); ++length) {
            // A new object for each length keeps whatever a failed load has already read from
            // affecting the next attempt.
            auto object = make();
            // A cut interned string is refused by its length before its bytes are read.
            EXPECT_THAT(test::LoadError(Bytes(bytes.begin(), bytes.begin() + length), *object),
                        testing::AnyOf("Unexpected end of stream", "Invalid string value"))
                << length << " of " << bytes.size();
        }
    }
}

} // namespace
} // namespace vek
