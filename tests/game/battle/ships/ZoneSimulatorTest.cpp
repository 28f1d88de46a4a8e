/*
 * Places zones in a one-corridor ship and drives ZoneSimulator by hand to check which tiles a zone
 * takes, when the party counts as inside and when objectives complete. ActivateZone gathers
 * walkable tiles around a zone object and adds a record to the ship's zones, which the tests read
 * by index in the order of activation. Update compares the party with those tiles to keep the
 * entered flag and, once ZoneTurnEnded is set, completes the objectives of the zones reached.
 * DeactivateZone takes the record away again.
 */
#include "game/battle/ships/ZoneSimulator.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/definitions/campaign/MissionObjectiveDefinition.h"
#include "game/definitions/campaign/MissionObjectiveType.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/session/campaign/Persistent.h"
#include "game/world/entities/GameObject.h"

#include "../../../support/ArchiveBytes.h"
#include "../movement/MovementFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// Walkable tiles (1, 2) to (10, 2).
const std::vector<std::string> kCorridor = {
    "############",
    "#..........#",
    "#..........#",
    "############",
};

class ZoneSimulatorTest : public test::MovementFixture
{
protected:
    void SetUp() override
    {
        MovementFixture::SetUp();
        ship = &Ship(kCorridor);
    }
    ZoneSimulator& Zones() const { return simulator->GetZoneSimulator(); }
    // Spawns a zone object at the middle of the tile. It becomes a zone only when a test passes it
    // to ActivateZone; a name given here merely files the object's id under that name on the ship.
    GameObject& ZoneObject(iVector2 tile, const std::string& name = "")
    {
        GameObject& object = *Entities().SpawnGameObject(
            "objective_zone", {tile.x * 120.0f + 60.0f, tile.y * 60.0f + 30.0f}, true);
        if (!name.empty())
            ship->objectiveZones[name] = int32_t(object.Id);
        return object;
    }
    // The x of each zone tile, in the order the search reached them.
    std::vector<int32_t> Columns(const TileMapZone& zone) const
    {
        std::vector<int32_t> columns;
        for (const iVector2 tile : zone.tiles)
            columns.push_back(tile.x);
        // Sorted, so the expected columns hold whatever order the search visited the tiles in.
        std::sort(columns.begin(), columns.end());
        return columns;
    }
    void Update() { Zones().Update(UpdateInfo{1.0f / 30.0f, 0.0, false}); }

    // A loaded objective made a zone objective on the target for one test, put back after it.
    class ZoneObjectiveRow
    {
    public:
        // The definition table is shared by the whole test program, so the row is copied before it
        // is changed. The copy is made from m_row, which therefore has to stay declared ahead of
        // m_saved.
        ZoneObjectiveRow(const char* name, const char* target)
            : m_row(*MissionObjectiveDefinition::GetTable().Find(name)), m_saved(m_row)
        {
            m_row.type = kObjectiveZone;
            m_row.target = const_string_ref(target);
        }
        // Runs even when a failed assertion leaves the test early, so later tests find the row as
        // it was loaded.
        ~ZoneObjectiveRow() { m_row = m_saved; }

    private:
        MissionObjectiveDefinition& m_row;
        MissionObjectiveDefinition m_saved;
    };

    TileMap* ship = nullptr;
};

TEST_F(ZoneSimulatorTest, ACrampedZoneFallsBackToTheNextSearch)
{
    // The zone object stands at x 2; a node at x 4 holding one path-blocking bit cuts the first searches
    // short: 3 tiles are too few for 4 characters.
    struct Case
    {
        const char* label;
        uint32_t blocking;
        std::vector<int32_t> columns;
    };
    // The corridor's left wall cuts the reach at column 1. From x 2 the first two searches go 3
    // steps to column 5, the third 4 steps to column 6 and the fourth 5 steps to column 7. Each
    // later search is tried only because the ones before it stopped at columns 1 to 3. When none
    // of them gets past the node, those 3 tiles are kept although 4 were wanted.
    const Case cases[] = {
        {"nothing in the way: the first search", 0, {1, 2, 3, 4, 5}},
        {"a ladder bit: the second search", kPathBlockLadder, {1, 2, 3, 4, 5}},
        {"a closed door: the third search, cost 4", kPathBlockDoorClosed, {1, 2, 3, 4, 5, 6}},
        {"a locked door: the fourth search, cost 5", kPathBlockDoorLocked, {1, 2, 3, 4, 5, 6, 7}},
        {"blocked for every search: the last tiles stay", 4, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        GraphNode& node = NodeAt({4, 2});
        const uint32_t was = node.blockingFlags;
        node.blockingFlags |= c.blocking;
        GameObject& object = ZoneObject({2, 2});
        Zones().ActivateZone(object, ZoneType::Type1, "reactor");
        ASSERT_EQ(ship->zones.size(), 1u) << c.label;
        const TileMapZone& zone = ship->zones[0];
        EXPECT_TRUE(zone.active);
        EXPECT_EQ(zone.entityId, int32_t(object.Id));
        EXPECT_EQ(zone.name, "reactor");
        EXPECT_EQ(Columns(zone), c.columns) << c.label;
        // The record and the node's bits are put back before the next case, since all cases share
        // one ship.
        Zones().DeactivateZone(object);
        EXPECT_TRUE(ship->zones.empty());
        node.blockingFlags = was;
    }
}

TEST_F(ZoneSimulatorTest, AnEncounterWithoutCharacterLimitTakesTheFirstTiles)
{
    auto encounter =
        std::make_shared<EncounterDefinition>(*EncounterDefinition::GetTable().Find("pirate_raid"));
    encounter->characterLimit = 0;
    world->CurrentEncounter = encounter;
    NodeAt({4, 2}).blockingFlags |= kPathBlockLadder;
    Zones().ActivateZone(ZoneObject({2, 2}), ZoneType::Type1, "reactor");
    ASSERT_EQ(ship->zones.size(), 1u);
    // The ladder bit cuts the first search to 3 tiles as in the test above, but with a limit of 0
    // they are enough and no second search widens the zone.
    EXPECT_EQ(Columns(ship->zones[0]), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(ZoneSimulatorTest, ThePartyIsInOnlyOnceTheLastMemberStopsInside)
{
    // From x 3 the zone covers columns 1 to 6, so three members start inside and the one at column
    // 9 outside.
    Zones().ActivateZone(ZoneObject({3, 2}), ZoneType::Type1, "reactor");
    TileMapZone& zone = ship->zones[0];
    std::vector<Actor*> party;
    for (const int32_t x : {1, 2, 3})
        party.push_back(&Walker({x, 2}));
    Actor& last = Walker({9, 2});
    party.push_back(&last);
    for (const Actor* member : party)
        world->Party.push_back(member->Id);
    // A member without a node does not count.
    world->Party.push_back(Walker({5, 1}).Id);
    // An id with no actor made for it must not hold the party back either.
    world->Party.push_back(12345);

    Update();
    EXPECT_FALSE(zone.entered);
    // Column 4 is inside the zone, so once the walk is over this member completes the party.
    WalkTo(last, {4, 2});
    ASSERT_TRUE(last.HasWalkSteps());
    Frames(last, 5);
    Update();
    EXPECT_FALSE(zone.entered) << "still walking";
    FramesToArrive(last);
    ASSERT_EQ(last.Node->worldTile, iVector2(4, 2));
    Update();
    EXPECT_TRUE(zone.entered);

    WalkTo(last, {9, 2});
    // No frame runs between the order to walk and this update: the member still stands at column
    // 4, and having steps to walk is enough to clear the flag.
    Update();
    EXPECT_FALSE(zone.entered) << "leaving clears it, for a new banner on return";
}

TEST_F(ZoneSimulatorTest, AnEmptyPartyCompletesEachObjectiveZoneOnceAfterThePlayersTurn)
{
    // Two sample objectives stand in as the zone objectives "reactor" and "bridge".
    const ZoneObjectiveRow reactorRow("hold_the_line", "reactor");
    const ZoneObjectiveRow bridgeRow("grab_the_gold", "bridge");
    std::vector<ObjectiveState>& objectives = world->MissionObjectives;
    for (const char* name : {"hold_the_line", "grab_the_gold"})
        persistent->Quests.CreateObjectiveState(objectives, const_string_ref(name), 0)->State =
            ObjectiveState::kActive;
    auto activeObjectives = [&] {
        return std::count_if(objectives.begin(), objectives.end(), [](const ObjectiveState& state) {
            return state.State == ObjectiveState::kActive;
        });
    };
    // The zones cover columns 1 to 5, 5 to 10 and 2 to 8, so they overlap at column 5. Lookups
    // there have to go by zone type and not by tile alone.
    GameObject& reactor = ZoneObject({2, 2}, "reactor");
    GameObject& bridge = ZoneObject({8, 2}, "bridge");
    GameObject& evac = ZoneObject({5, 2});
    Zones().ActivateZone(reactor, ZoneType::Type1, "reactor");
    Zones().ActivateZone(bridge, ZoneType::Type1, "bridge");
    Zones().ActivateZone(evac, ZoneType::Type0, "");
    EXPECT_EQ(Zones().FindZone("bridge"), &bridge);
    EXPECT_EQ(Zones().FindZone("hangar"), nullptr);

    Update();
    // With nobody in the party there is nobody left outside, so both objective zones count as
    // entered on the first update.
    EXPECT_TRUE(ship->zones[0].entered);
    EXPECT_TRUE(ship->zones[1].entered);
    EXPECT_FALSE(ship->zones[2].entered) << "an evacuation zone is never announced";
    EXPECT_EQ(activeObjectives(), 2) << "only after the player's turn";

    world->ZoneTurnEnded = true;
    Update();
    // Update uses up the flag, so one ended turn leads to one check of the objectives.
    EXPECT_FALSE(world->ZoneTurnEnded);
    EXPECT_EQ(activeObjectives(), 0) << "both zones reached";
    EXPECT_FALSE(ship->zones[0].active);
    EXPECT_TRUE(ship->zones[2].active) << "an evacuation zone is never completed here";

    // Only the objective is made active again; its zone stays switched off from the first
    // completion, so this one objective is left active.
    objectives[0].State = ObjectiveState::kActive;
    world->ZoneTurnEnded = true;
    Update();
    EXPECT_EQ(activeObjectives(), 1) << "a completed zone is not completed again";

    // Switched off, still a zone until it is taken away.
    EXPECT_TRUE(Zones().IsInAnyZone(reactor.Id));
    EXPECT_EQ(Zones().IsInZone({2, 2}, ZoneType::Type1), int32_t(reactor.Id));
    EXPECT_EQ(Zones().IsInZone({5, 2}, ZoneType::Type0), int32_t(evac.Id));
    EXPECT_TRUE(Zones().IsTileInZone({5, 2}, ZoneType::Type0));
    // Column 10 belongs to the bridge zone, but only in row 2; the air above its floor is not part
    // of it.
    EXPECT_FALSE(Zones().IsTileInZone({10, 1}, ZoneType::Type1));
    Zones().DeactivateZone(reactor);
    EXPECT_FALSE(Zones().IsInAnyZone(reactor.Id));
    EXPECT_EQ(ship->zones[0].name, "bridge") << "the others keep their order";
}

TEST_F(ZoneSimulatorTest, TheEnteredFlagSurvivesASaveSoTheBannerIsNotRepeated)
{
    Zones().ActivateZone(ZoneObject({2, 2}), ZoneType::Type1, "reactor");
    Update();
    ASSERT_TRUE(ship->zones[0].entered);
    // The zone records travel with their ship's record.
    const std::vector<uint8_t> bytes =
        test::WrittenBytes([&](OutputArchive& out) { ship->zones[0].Save(out); });
    // Replaced by a blank zone first, so the flag seen after loading can only come from the bytes.
    ship->zones[0] = TileMapZone();
    ASSERT_EQ(test::LoadError(bytes, ship->zones[0]), "(no error)");
    EXPECT_TRUE(ship->zones[0].entered);
    Update();
    EXPECT_TRUE(ship->zones[0].entered) << "still inside: not announced again";
}

} // namespace
} // namespace vek
