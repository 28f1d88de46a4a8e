/*
 * Checks how a World loads and saves its state record, byte by byte. RecordBytes writes a valid
 * record straight to the archive instead of through World::SaveState, so a layout mistake that
 * saving and loading share still shows. Tests change some of its fields, call Build and hand the
 * bytes to LoadError, which loads them into the fixture's world and returns the error text or "(no
 * error)". They cover the full record, older versions, a table of spoiled fields with their
 * messages, and cut records. The literals in Build and the values expected by the first test have
 * to change together.
 */
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/script/Sequence.h"

#include "../../support/ArchiveBytes.h"
#include "../../support/CaseNames.h"
#include "WorldFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vek {
namespace {

using ::testing::ElementsAre;

// A world record written field by field, as the table of rows lays it out; every field may be spoiled.
struct RecordBytes
{
    // Build chooses the optional blocks by this number: from 1 on the last alarm flag, from 2 the
    // turn flags, from 3 the loot taken. Version 4 still gets all three, so the number itself is
    // the only thing wrong in that record.
    uint32_t version = 3;
    // Evacuation and zone turn ended, end of the player's turn, boarding pending (version 2).
    std::array<uint8_t, 4> turnFlags = {1, 0, 1, 1};
    // Read back as a set, so a repeated name is an error and not a second entry.
    std::vector<std::string> lostCrew = {"crew_gunner"};
    // Must name a registered kind; SetUpTestSuite registers this one.
    const char* sequenceType = "test_wait";
    // Kept as a byte so that 2 can be written, a value WriteBool has no way to express.
    uint8_t alarmActivatedByte = 1;
    // Also a raw byte: loading accepts 2 here and refuses 4, as it accepts 1 for the turret and
    // refuses 3.
    uint8_t encounterState = 2;
    uint8_t turretState = 1;
    uint32_t lootVersion = 0;
    uint32_t lootEntryVersion = 0;
    // Map keys. Build writes a complete entry for each id, so {7, 7} gives a well-formed record
    // whose only fault is the repeated key.
    std::vector<uint32_t> attachedIds = {7};
    uint32_t attachmentVersion = 0;
    uint32_t spawnVersion = 0;
    std::vector<uint32_t> spawnParents = {5};
    // An empty name is valid and loads as no encounter; a name unknown to the encounter table is
    // refused.
    std::string encounter = "pirate_raid";
    // The loot taken this mission (version 3).
    uint8_t lootTakenVersion = 0;
    std::vector<std::string> lootTaken = {"crate_loot", "pistol"};

    // Order and width are the layout under test. WriteRaw takes its width from the argument's
    // type, so the casts and the f suffixes are part of the record and cannot be dropped as noise.
    test::Bytes Build() const
    {
        OutputArchive out;
        out.WriteVarint(version);
        // The leader, the player ship and the evacuation ship. They are fixed in number, so no
        // count precedes them, unlike the crew ids that follow.
        for (uint32_t id : {11u, 12u, 13u})
            out.WriteRaw(id);
        out.WriteVarint(2);
        out.WriteRaw(uint32_t(11));
        out.WriteRaw(uint32_t(14));
        out.WriteVarint(lostCrew.size());
        for (const std::string& name : lostCrew)
            out.WriteString(name);
        out.WriteRaw(int32_t(6));
        out.WriteVarint(0); // the sequence list
        out.WriteVarint(1);
        out.WriteString(sequenceType);
        out.WriteVarint(0);
        out.WriteBool(false);
        // The sequence's State. The values around it have no check of their own and are covered by
        // comparing the saved bytes.
        out.WriteRaw(int32_t(3));
        out.WriteRaw(0.5f);
        out.WriteRaw(2.0f);
        out.WriteVarint(0); // the kind's own record: no fields
        out.WriteVarint(2);
        out.WriteString("drifters");
        out.WriteString("pirates");
        out.WriteRaw(int32_t(1));
        out.WriteVarint(1);
        out.WriteRaw(uint32_t(14));
        out.WriteRaw(int32_t(0));
        out.WriteVarint(1);
        out.WriteString("run");
        out.WriteString("pirate_space");
        out.WriteVarint(0); // no mission objectives
        out.WriteVarint(0);
        out.WriteRaw(uint32_t(13));
        // The loot draw and each of its entries carry separate versions, so a fault can spoil
        // either one alone.
        out.WriteVarint(lootVersion);
        out.WriteVarint(1);
        out.WriteVarint(lootEntryVersion);
        out.WriteString("gold");
        out.WriteRaw(int32_t(-1));
        out.WriteRaw(int32_t(2));
        out.WriteByte(encounterState);
        out.WriteBool(true);
        out.WriteByte(alarmActivatedByte);
        out.WriteRaw(int32_t(4));
        out.WriteRaw(int32_t(-1));
        out.WriteByte(turretState);
        out.WriteRaw(int32_t(2));
        out.WriteRaw(int32_t(3));
        out.WriteRaw(7.5f);
        out.WriteRaw(int32_t(9));
        // This flag stands in the middle of the record, not at its end. A reader that expected it
        // in version 0 would take the start of LastActionId for it and shift all that follows.
        if (version >= 1)
            out.WriteBool(true);
        out.WriteRaw(uint32_t(40));
        // ForcedMoveTile is optional; true marks it as present, and x = -2 and y = 8 follow.
        out.WriteBool(true);
        out.WriteRaw(int32_t(-2));
        out.WriteRaw(int32_t(8));
        out.WriteVarint(attachedIds.size());
        // The version is repeated in each entry, so with no attached ids it would not be written
        // and could not be tested.
        for (uint32_t id : attachedIds) {
            out.WriteRaw(id);
            out.WriteVarint(attachmentVersion);
            out.WriteRaw(uint32_t(12));
            out.WriteString("hand");
        }
        out.WriteVarint(spawnVersion);
        // The same spawn is recorded from two sides: first by definition, with 14 leading to its
        // parent 5, then by parent, with 5 leading to the definition and the set holding 14.
        out.WriteVarint(1);
        out.WriteString("pirate_grunt");
        out.WriteVarint(1);
        out.WriteRaw(uint32_t(14));
        out.WriteRaw(uint32_t(5));
        out.WriteVarint(spawnParents.size());
        for (uint32_t parent : spawnParents) {
            out.WriteRaw(parent);
            out.WriteVarint(1);
            out.WriteString("pirate_grunt");
            out.WriteVarint(1);
            out.WriteRaw(uint32_t(14));
        }
        // No f suffix: the start time is a double, and 12.25 is exact in binary, so the test can
        // compare it with ==.
        out.WriteRaw(12.25);
        out.WriteString(encounter);
        if (version >= 2)
            for (const uint8_t flag : turnFlags)
                out.WriteByte(flag);
        if (version >= 3) {
            out.WriteByte(lootTakenVersion);
            out.WriteVarint(lootTaken.size());
            for (const std::string& name : lootTaken)
                out.WriteString(name);
        }
        return test::BytesOf(out);
    }
};

class WorldStateTest : public test::WorldFixture
{
protected:
    // googletest calls this once per suite. WorldStateFaultTest inherits it, so a run of both
    // suites registers the same name twice.
    static void SetUpTestSuite()
    {
        RegisterSequenceType("test_wait", [] { return std::make_shared<Sequence>("test_wait"); });
    }

    // Loads into the fixture's world, so whatever a test has set there beforehand is still present
    // when loading starts.
    std::string LoadError(const test::Bytes& bytes) { return StateLoadError(*world, bytes); }

    // Catches CorruptData alone; another exception escapes and fails the test. Success is a string
    // as well, so both outcomes can be compared in the same way.
    static std::string StateLoadError(World& target, const test::Bytes& bytes)
    {
        InputArchive in = test::ArchiveOver(bytes);
        try {
            target.LoadState(in);
        } catch (const InputArchive::CorruptData& error) {
            return error.what();
        }
        return "(no error)";
    }

    test::Bytes Saved() const
    {
        return test::WrittenBytes([&](OutputArchive& out) { world->SaveState(out); });
    }
};

// The checks on single fields show that each value lands in the right member. The final comparison
// of bytes then covers saving, and also the fields without a check, such as the sequence's 0.5 and
// 2.0.
TEST_F(WorldStateTest, VersionThreeReadsEveryRowAndWritesTheSameBytes)
{
    const test::Bytes bytes = RecordBytes().Build();
    ASSERT_EQ(LoadError(bytes), "(no error)");
    const World& w = *world;
    EXPECT_EQ(w.LeaderActorId, 11u);
    EXPECT_EQ(w.PlayerShipId, 12u);
    EXPECT_EQ(w.EvacShipId, 13u);
    EXPECT_THAT(w.CrewIds, ElementsAre(11u, 14u));
    EXPECT_THAT(w.LostCrew, ElementsAre("crew_gunner"));
    EXPECT_EQ(w.RoundNumber, 6);
    ASSERT_EQ(w.Sequences.size(), 1u);
    EXPECT_EQ(w.Sequences[0]->GetTypeName(), "test_wait");
    EXPECT_EQ(w.Sequences[0]->State, 3);
    EXPECT_THAT(w.TurnFactions, ElementsAre("drifters", "pirates"));
    EXPECT_EQ(w.CurrentFactionIndex, 1);
    EXPECT_THAT(w.TurnActorIds, ElementsAre(14u));
    EXPECT_EQ(w.Features.count(const_string_ref("run")), 1u);
    EXPECT_EQ(w.EncounterLocation, "pirate_space");
    EXPECT_EQ(w.EvacTileMapId, 13u);
    ASSERT_EQ(w.LootDraw.Entries.size(), 1u);
    EXPECT_EQ(w.LootDraw.Entries[0].Name, "gold");
    EXPECT_EQ(w.LootDraw.Entries[0].Value, -1);
    EXPECT_EQ(w.LootDraw.Count, 2);
    EXPECT_EQ(w.EncounterState, 2);
    EXPECT_TRUE(w.AlarmRaised);
    EXPECT_TRUE(w.AlarmActivated);
    EXPECT_EQ(w.AlarmStep, 4);
    EXPECT_EQ(w.AlarmTimer, -1);
    EXPECT_EQ(w.TurretState, 1);
    EXPECT_EQ(w.ReinforcementTier, 2);
    EXPECT_EQ(w.ReinforcementRounds, 3);
    EXPECT_EQ(w.ReinforcementBudget, 7.5f);
    EXPECT_EQ(w.ReinforcementTierValue, 9);
    EXPECT_TRUE(w.LastAlarmFlag);
    EXPECT_EQ(w.LastActionId, 40u);
    EXPECT_EQ(w.ForcedMoveTile, iVector2(-2, 8));
    ASSERT_EQ(w.Attachments.count(7), 1u);
    EXPECT_EQ(w.Attachments.at(7).CarrierId, 12u);
    EXPECT_EQ(w.Attachments.at(7).Locator, const_string_ref("hand"));
    // at() throws for a missing key, which fails the test, so no separate checks for presence are
    // needed.
    EXPECT_EQ(w.Spawns.SpawnedByDefinition.at(const_string_ref("pirate_grunt")).at(14), 5u);
    EXPECT_EQ(w.Spawns.SpawnedByParent.at(5).at(const_string_ref("pirate_grunt")).count(14), 1u);
    EXPECT_EQ(w.EncounterStartTime, 12.25);
    ASSERT_NE(w.CurrentEncounter, nullptr);
    EXPECT_EQ(w.CurrentEncounter->GetName(), const_string_ref("pirate_raid"));
    EXPECT_TRUE(w.EvacTurnEnded);
    EXPECT_FALSE(w.ZoneTurnEnded);
    EXPECT_TRUE(w.EndingPlayerTurn);
    EXPECT_TRUE(w.BoardingPending);
    EXPECT_THAT(w.LootTaken, ElementsAre("crate_loot", "pistol"));
    EXPECT_EQ(Saved(), bytes);
}

TEST_F(WorldStateTest, VersionTwoTookNoLoot)
{
    RecordBytes record;
    record.version = 2;
    // Planted so that an empty list afterwards proves that loading clears it when the record has
    // no loot block.
    world->LootTaken = {"left_over"};
    ASSERT_EQ(LoadError(record.Build()), "(no error)");
    EXPECT_TRUE(world->LootTaken.empty());
    EXPECT_TRUE(world->BoardingPending);
}

TEST_F(WorldStateTest, VersionOneReadsTheTurnFlagsClear)
{
    RecordBytes record;
    record.version = 1;
    // Set to true first, since a fresh world might hold false anyway and the checks below would
    // then prove nothing.
    world->EvacTurnEnded = world->EndingPlayerTurn = world->BoardingPending = true;
    ASSERT_EQ(LoadError(record.Build()), "(no error)");
    EXPECT_TRUE(world->LastAlarmFlag);
    EXPECT_FALSE(world->EvacTurnEnded);
    EXPECT_FALSE(world->ZoneTurnEnded);
    EXPECT_FALSE(world->EndingPlayerTurn);
    EXPECT_FALSE(world->BoardingPending);
}

// RecordBytes writes no mission objectives, so they are tested here through SaveState itself. The
// same target is loaded twice, first from an empty world and then from a filled one.
TEST_F(WorldStateTest, MissionObjectivesAndAnEmptyWorldRoundTrip)
{
    const test::Bytes empty = Saved();
    World other(session.get());
    InputArchive in = test::ArchiveOver(empty);
    // Called directly, without StateLoadError, so a CorruptData error would end the test as a
    // failure.
    other.LoadState(in);
    EXPECT_EQ(other.CurrentEncounter, nullptr);
    EXPECT_FALSE(other.ForcedMoveTile.has_value());

    world->MissionObjectives.resize(1);
    world->MissionObjectives[0].Name = const_string_ref("clear_the_deck");
    world->MissionObjectives[0].Progress = 3;
    const test::Bytes filled = Saved();
    InputArchive again = test::ArchiveOver(filled);
    other.LoadState(again);
    ASSERT_EQ(other.MissionObjectives.size(), 1u);
    EXPECT_EQ(other.MissionObjectives[0].Progress, 3);
}

// From version 1 on Build writes true for the flag, so a false after loading shows that nothing
// was read for it. LastActionId comes right after its place, and its 40 shows that the reader did
// not slip.
TEST_F(WorldStateTest, VersionZeroHasNoLastAlarmFlagAndKeepsIt)
{
    RecordBytes record;
    record.version = 0;
    world->LastAlarmFlag = false;
    ASSERT_EQ(LoadError(record.Build()), "(no error)");
    EXPECT_FALSE(world->LastAlarmFlag);
    EXPECT_EQ(world->LastActionId, 40u);
    EXPECT_EQ(world->EncounterStartTime, 12.25);
}

TEST_F(WorldStateTest, AnEmptyEncounterNameClearsTheEncounter)
{
    // Set beforehand, so that the null below must come from the load.
    world->CurrentEncounter = EncounterDefinition::GetTable().Find("pirate_raid");
    RecordBytes record;
    record.encounter = "";
    ASSERT_EQ(LoadError(record.Build()), "(no error)");
    EXPECT_EQ(world->CurrentEncounter, nullptr);
}

struct Fault
{
    const char* name;
    // Changes a default RecordBytes before Build runs, so counts and optional blocks still fit the
    // changed fields.
    std::function<void(RecordBytes&)> spoil;
    const char* message;
};

class WorldStateFaultTest : public WorldStateTest, public ::testing::WithParamInterface<Fault>
{
};

TEST_P(WorldStateFaultTest, FailsWithItsMessage)
{
    RecordBytes record;
    GetParam().spoil(record);
    // Compares the whole text, so rewording an error message in the loader breaks these cases.
    EXPECT_EQ(LoadError(record.Build()), GetParam().message);
}

// Apart from the last two rows, each one spoils a single thing in a valid record, so the message
// can have no other cause. A new check in LoadState needs a row here, with a field in RecordBytes
// that can hold the bad value.
const Fault kFaults[] = {
    {"record version 4", [](RecordBytes& r) { r.version = 4; }, "Invalid version"},
    {"loot taken version 1", [](RecordBytes& r) { r.lootTakenVersion = 1; }, "Invalid version"},
    {"turn flag 2", [](RecordBytes& r) { r.turnFlags[3] = 2; }, "Invalid bool value"},
    {"loot draw version 1", [](RecordBytes& r) { r.lootVersion = 1; }, "Invalid version"},
    {"loot entry version 1", [](RecordBytes& r) { r.lootEntryVersion = 1; }, "Invalid version"},
    {"attachment version 1", [](RecordBytes& r) { r.attachmentVersion = 1; }, "Invalid version"},
    {"spawn counter version 1", [](RecordBytes& r) { r.spawnVersion = 1; }, "Invalid version"},
    {"bool byte 2", [](RecordBytes& r) { r.alarmActivatedByte = 2; }, "Invalid bool value"},
    {"lost crew twice",
     [](RecordBytes& r) {
         r.lostCrew = {"a", "a"};
     },
     "Duplicate value in set"},
    {"attachment twice",
     [](RecordBytes& r) {
         r.attachedIds = {7, 7};
     },
     "Duplicate key in map"},
    {"spawn parent twice",
     [](RecordBytes& r) {
         r.spawnParents = {5, 5};
     },
     "Duplicate key in map"},
    {"unknown sequence kind", [](RecordBytes& r) { r.sequenceType = "no_such_kind"; },
     "Invalid Sequence type."},
    {"unknown encounter", [](RecordBytes& r) { r.encounter = "no_such_encounter"; },
     "Invalid encounter definition"},
    {"encounter state 4", [](RecordBytes& r) { r.encounterState = 4; }, "Invalid EncounterState"},
    {"turret state 3", [](RecordBytes& r) { r.turretState = 3; }, "Invalid TurretState"},
    // The checks after reading come in a fixed order.
    {"unknown encounter before a bad state",
     [](RecordBytes& r) {
         // The encounter name is written after both state bytes, yet its message wins. The states
         // are therefore checked only once the name has been read, not as their bytes come in.
         r.encounter = "no_such_encounter";
         r.encounterState = 4;
         r.turretState = 3;
     },
     "Invalid encounter definition"},
    {"encounter state before turret state",
     [](RecordBytes& r) {
         // The encounter stays valid here, which leaves the two states to compete.
         r.encounterState = 4;
         r.turretState = 3;
     },
     "Invalid EncounterState"},
};

// googletest allows no spaces in case names and wants them unique, so the names in the table must
// stay distinct after CaseNames has converted them.
INSTANTIATE_TEST_SUITE_P(Faults, WorldStateFaultTest, ::testing::ValuesIn(kFaults),
                         test::CaseNames([](const Fault& fault) { return fault.name; }));

TEST_F(WorldStateTest, EveryTruncationFailsCleanly)
{
    const test::Bytes bytes = RecordBytes().Build();
    // Stops before the full length, since the whole record loads without error.
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        // A new world for each length, so that what a failed load leaves behind cannot affect the
        // next.
        World fresh(session.get());
        const test::Bytes cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
        // A cut string reads as "Invalid string value", anything else as "Unexpected end of stream".
        EXPECT_THAT(StateLoadError(fresh, cut),
                    ::testing::AnyOf("Unexpected end of stream", "Invalid string value"));
    }
}

} // namespace
} // namespace vek
