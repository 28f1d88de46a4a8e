/*
 * Generates ships from the sample encounters and holds the result against expected text and
 * counts, so a change in the generator's draws, layout or population fails a test. Two tests run
 * Generate with the fixture's global generator, seeded with 5, then compare Picture for the room
 * layout and Records for the spawns, both read from the fixture's map and spawns. The test over
 * many seeds uses only the fixture's tile sets and builds its own generator, map and records for
 * each seed. It checks rules that must hold for each ship rather than exact text.
 */
#include "game/world/generator/LevelGenerator.h"

#include "engine/foundation/math/Random.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/world/levels/PatchsetCache.h"
#include "game/world/tilemap/TileCell.h"

#include "RoomPicture.h"
#include "SampleGeneration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vek {
namespace {

// The sample encounters' ships for one seed: any change in the order of draws or in population shows here.
class SampleShips : public test::SampleGeneration
{
protected:
    // The base constructor has loaded the tables and seeded the generator by now, so clearing here
    // makes each test start without patchsets left by an earlier one. The destructor body runs
    // before the base's members go, so the cache is emptied while the bundle and the tile sets
    // still exist.
    SampleShips() : SampleGeneration(5) { ClearPatchsetCache(); }
    ~SampleShips() override { ClearPatchsetCache(); }

    // Fills the fixture's map and spawns. The encounter has to be in the table, since the result
    // of Find is dereferenced at once.
    void Generate(const char* encounter)
    {
        // The map was built on this same global generator, so an additional draw made before this
        // call would shift the ones that follow and change the expected ships.
        LevelGenerator(tilesets).Generate(map, EncounterDefinition::GetTable().Find(encounter)->generator,
                                          spawns, Random::GetGlobal());
    }

    // The foreground's room numbers, cut to the rows and columns that hold a room, after its top-left cell.
    std::vector<std::string> Picture() const
    {
        // There must be at least one row, as full[0] is read below for the width.
        const std::vector<std::string> full = test::RoomPicture(*map.GetForegroundLayer());
        // The smallest values start at their upper limits and the largest at zero, so the first
        // row with a room sets all four. With no room at all, top stays beyond bottom, the copying
        // loop does not run and only the position line comes back.
        size_t top = full.size(), bottom = 0, left = full[0].size(), right = 0;
        for (size_t y = 0; y < full.size(); ++y) {
            const size_t first = full[y].find_first_not_of('0');
            if (first == std::string::npos)
                continue;
            top = std::min(top, y);
            // Rows are visited downwards, so the last one holding a room wins without a
            // comparison.
            bottom = y;
            left = std::min(left, first);
            right = std::max(right, full[y].find_last_not_of('0'));
        }
        std::vector<std::string> cut{std::to_string(left) + "," + std::to_string(top)};
        // The same columns are cut from each row, so shorter rows keep their zeros and stay
        // aligned. In the raid, left is 27 and right is 54, which gives 28 characters a row.
        for (size_t y = top; y <= bottom; ++y)
            cut.push_back(full[y].substr(left, right - left + 1));
        return cut;
    }

    // Gives one line for each spawn in the order the generator left them, so a mere reordering
    // fails the comparison too.
    std::vector<std::string> Records() const
    {
        std::vector<std::string> lines;
        for (const SpawnEntity& record : spawns) {
            // The additions bind tighter than the conditional: an entity gives its name and tile,
            // anything else only its shape's name. A record without an entity must therefore have
            // a shape.
            std::string line = record.pEntity ? record.pEntity->definitionName.str() + " " +
                                                    std::to_string(record.descriptor.tile.x) + "," +
                                                    std::to_string(record.descriptor.tile.y)
                                              : "shape " + record.shape->name;
            line += " room " + std::to_string(record.room);
            if (record.disabled)
                line += " disabled";
            if (record.locked)
                line += " locked";
            lines.push_back(line);
        }
        return lines;
    }
};

// Picture and records can be read against each other: subtract the 27,30 origin from a tile to
// find its character. The door at 33,44 is at column 6, row 14, on a 7, and its record says room
// 7, although room 9 lies on its other side.
TEST_F(SampleShips, GeneratedRaid)
{
    // Room numbers above nine show as letters, a for 10 and b for 11. The objective zone at 36,38
    // is at column 9, row 8, on an a, and is recorded in room 10.
    Generate("pirate_raid");
    // The airlock, a mess and a cabin; up a shaft from the mess's ceiling hatch the hall, a corridor, a
    // cabin and the captain's cabin (the instance room), down a shaft from its floor hatch. Two bays hang on
    // as annexes, one below the hall, one beside the lower shaft.
    EXPECT_EQ(Picture(), (std::vector<std::string>{
                             "27,30",
                             "0000005555555000000000000000",
                             "0000005555555000000000000000",
                             "0000005555555000000000000000",
                             "0004444555555bbbbbbbb6666888",
                             "0004444555555bbbbbbbb6666888",
                             "0004444555555bbbbbbbb6666888",
                             "0004444555555bbbbbbbb6666000",
                             "0004444aaaaaa000000000000000",
                             "0004444aaaaaa000000000000000",
                             "1111222222333000000000000000",
                             "1111222222333000000000000000",
                             "1111222222333000000000000000",
                             "1111222222000000000000000000",
                             "9999997777000000000000000000",
                             "9999997777000000000000000000",
                             "9999997777000000000000000000",
                             "0000007777000000000000000000",
                             "0000007777000000000000000000",
                             "0000007777000000000000000000",
                         }));
    // Each joined wall or floor holds the doors or hatches of both rooms: the later one stands. The locked
    // bay's door is locked.
    EXPECT_EQ(Records(), (std::vector<std::string>{
                             "room_info 28,40 room 1 disabled",
                             "pirate_grunt 29,41 room 1",
                             "exit 28,41 room 1",
                             "door 30,41 room 1 disabled",
                             "door 27,41 room 1",
                             "room_info 31,40 room 2 disabled",
                             "pirate_grunt 34,41 room 2",
                             "hatch 35,42 room 2 disabled",
                             "hatch 32,39 room 2 disabled",
                             "door 36,41 room 2 disabled",
                             "door 30,41 room 1",
                             "room_info 37,40 room 3 disabled",
                             "door 36,41 room 2",
                             "room_info 31,34 room 4 disabled",
                             "ladder 32,37 room 4",
                             "door 33,35 room 4 disabled",
                             "door 33,38 room 4 disabled",
                             "hatch 32,39 room 2",
                             "room_info 34,31 room 5 disabled",
                             "cargo_crate 36,35 room 5",
                             "shape NoFlyZone room 5",
                             "door 39,35 room 5 disabled",
                             "door 33,35 room 4",
                             "room_info 49,34 room 6 disabled",
                             "crew_position 50,35 room 6",
                             "door 51,35 room 6 disabled",
                             "door 48,35 room 6 disabled",
                             "room_info 34,43 room 7 disabled",
                             "ladder 35,46 room 7",
                             "door 33,44 room 7 disabled",
                             "hatch 35,42 room 2",
                             "room_info 52,34 room 8 disabled",
                             "door 51,35 room 6",
                             "room_info 28,43 room 9 disabled",
                             "door 33,44 room 7 locked",
                             "room_info 34,37 room 10 disabled",
                             "objective_zone 36,38 room 10",
                             "shape objective room 11",
                             "door 33,38 room 4",
                             "room_info 40,34 room 11 disabled",
                             "door 48,35 room 6",
                             "door 39,35 room 5",
                             "loot_crate 35,35 room 5",
                         }));
}

// Shape records have no entity and so match no name; the null test must come first.
bool IsNamed(const SpawnEntity& record, std::string_view name)
{
    return record.pEntity && record.pEntity->definitionName.view() == name;
}

// Over a few hundred seeds the raid's ships reach every rule of the room layout: hatches joining decks over
// ladders, connectors, both annexes, the instance room and rooms with open doors. Every door and hatch that
// stands does so in an opening, and every hatch over or under a ladder.
TEST_F(SampleShips, RaidsOfManySeedsReachEveryRoomRule)
{
    const GeneratorDefinition& raid = EncounterDefinition::GetTable().Find("pirate_raid")->generator;
    size_t ladderCells = 0, hatches = 0, connectors = 0, bothAnnexes = 0, instanceRooms = 0,
           openDoorRooms = 0;
    // Generator, map and records are new for each seed, so the seed in a failure message tells
    // which ship to generate again.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        Random random(seed);
        TileMap ship{random};
        std::vector<SpawnEntity> records;
        LevelGenerator(tilesets).Generate(ship, raid, records, random);
        const TileMapLayer& foreground = *ship.GetForegroundLayer();
        ladderCells += size_t(std::count_if(foreground.cells.begin(), foreground.cells.end(),
                                            [](uint32_t cell) { return (cell & TileCell::kLadder) != 0; }));
        for (const SpawnEntity& record : records) {
            const bool hatch = IsNamed(record, "hatch");
            // Disabled records are passed over because they can share a tile with the one that
            // stands, as the two doors at 30,41 in the raid above do.
            if (record.disabled || !(hatch || IsNamed(record, "door")))
                continue;
            const iVector2 tile = record.descriptor.tile;
            // A cell word holds flag bits, so the solid bit is masked out and tested alone.
            EXPECT_EQ(foreground.GetCellWord(tile) & TileCell::kSolid, 0u)
                << "seed " << seed << ": a door on a wall at " << tile.x << "," << tile.y;
            if (!hatch)
                continue;
            ++hatches;
            // Looks one row above or below, because a hatch may sit at either end of a shaft. In
            // the raid above, the hatch at 32,39 lies under shaft room 4 and the one at 35,42 over
            // shaft room 7.
            const auto ladder = [&](int32_t dy) {
                return (foreground.GetCellWord({tile.x, tile.y + dy}) & TileCell::kLadder) != 0;
            };
            EXPECT_TRUE(ladder(-1) || ladder(1))
                << "seed " << seed << ": a hatch without ladder at " << tile.x << "," << tile.y;
        }
        size_t annexes = 0;
        for (const RoomInfo& room : ship.rooms) {
            // Each comparison adds 0 or 1, so these are totals over the rooms of all 300 ships,
            // while the annexes are counted afresh for each ship.
            connectors += room.roomType == RoomType::Connector;
            annexes += room.roomType == RoomType::Annex;
            instanceRooms += room.roomType == RoomType::InstanceRoom;
            openDoorRooms += room.openDoors > 0;
        }
        // Counts ships that got as many annexes as the definition asks for, not the annexes
        // themselves.
        bothAnnexes += annexes == size_t(raid.annexCount);
    }
    // These also keep the checks in the loop from passing unused: with no hatch in any ship, the
    // ladder rule would never have been tested.
    EXPECT_GT(ladderCells, 0u);
    EXPECT_GT(hatches, 0u);
    EXPECT_GT(connectors, 0u);
    EXPECT_GT(bothAnnexes, 0u);
    EXPECT_GT(instanceRooms, 0u);
    EXPECT_GT(openDoorRooms, 0u);
}

// A fixed layout of 19 by 7 cells that starts at 0,0. Its two rooms share a single door at 9,5, in
// the last column of room 1.
TEST_F(SampleShips, OnePatchBar)
{
    Generate("rusty_bar");
    EXPECT_EQ(Picture(), (std::vector<std::string>{
                             "0,0",
                             "1111111111222222222",
                             "1111111111222222222",
                             "1111111111222222222",
                             "1111111111222222222",
                             "1111111111222222222",
                             "1111111111222222222",
                             "1111111111222222222",
                         }));
    EXPECT_EQ(Records(), (std::vector<std::string>{
                             "room_info 1,1 room 1 disabled",
                             "player_start 2,4 room 1",
                             "exit 15,4 room 2",
                             "crew_position 10,4 room 2",
                             "room_info 12,1 room 2 disabled",
                             "door 9,5 room 1",
                             "shop_counter 12,4 room 2",
                             "shop_counter 13,4 room 2",
                         }));
    // Rooms are indexed by their number, and 0 marks cells without a room, so two rooms make three
    // entries. The size is asserted because the lines below index up to 2.
    ASSERT_EQ(map.rooms.size(), 3u);
    EXPECT_EQ(map.rooms[2].environmentName, "engine_room");
    // Both rooms must list the shared door and name each other as neighbour: 3 - room turns 1 into
    // 2 and 2 into 1.
    for (const int32_t room : {1, 2}) {
        EXPECT_EQ(map.rooms[size_t(room)].doorTiles, (std::vector<iVector2>{{9, 5}})) << room;
        EXPECT_EQ(map.rooms[size_t(room)].doorNeighbours, (std::vector<int32_t>{3 - room})) << room;
    }
}

} // namespace
} // namespace vek
