#include "game/world/generator/LevelGenerator.h"

#include "engine/foundation/Random.h"
#include "game/definitions/EncounterDefinition.h"
#include "game/world/PatchsetCache.h"

#include "RoomPicture.h"
#include "SampleGeneration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// The sample encounters' ships for one seed: any change in the order of draws or in population shows here.
class SampleShips : public test::SampleGeneration
{
protected:
    SampleShips() : SampleGeneration(5) { ClearPatchsetCache(); }
    ~SampleShips() override { ClearPatchsetCache(); }

    void Generate(const char* encounter)
    {
        LevelGenerator(tilesets).Generate(map, EncounterDefinition::GetTable().Find(encounter)->generator,
                                          spawns, Random::GetGlobal());
    }

    // The foreground's room numbers, cut to the rows and columns that hold a room, after its top-left cell.
    std::vector<std::string> Picture() const
    {
        const std::vector<std::string> full = test::RoomPicture(*map.GetForegroundLayer());
        size_t top = full.size(), bottom = 0, left = full[0].size(), right = 0;
        for (size_t y = 0; y < full.size(); ++y) {
            const size_t first = full[y].find_first_not_of('0');
            if (first == std::string::npos)
                continue;
            top = std::min(top, y);
            bottom = y;
            left = std::min(left, first);
            right = std::max(right, full[y].find_last_not_of('0'));
        }
        std::vector<std::string> cut{std::to_string(left) + "," + std::to_string(top)};
        for (size_t y = top; y <= bottom; ++y)
            cut.push_back(full[y].substr(left, right - left + 1));
        return cut;
    }

    std::vector<std::string> Records() const
    {
        std::vector<std::string> lines;
        for (const SpawnEntity& record : spawns) {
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

TEST_F(SampleShips, GeneratedRaid)
{
    Generate("pirate_raid");
    // The airlock, a cabin and a hall on the main route, two bays hung on as annexes.
    EXPECT_EQ(Picture(), (std::vector<std::string>{
                             "27,36",
                             "0000003333333000000000000000",
                             "0000003333333000000000000000",
                             "0000003333333000000000000000",
                             "1111222333333555555554444444",
                             "1111222333333555555554444444",
                             "1111222333333555555554444444",
                             "1111222333333555555554444444",
                         }));
    // Each joined wall holds the doors of both rooms: the later one stands. The locked bay's door is locked.
    EXPECT_EQ(Records(), (std::vector<std::string>{
                             "room_info 28,40 room 1 disabled",
                             "pirate_grunt 29,41 room 1",
                             "door 30,41 room 1 disabled",
                             "door 27,41 room 1",
                             "room_info 31,40 room 2 disabled",
                             "crew_position 32,41 room 2",
                             "door 33,41 room 2 disabled",
                             "door 30,41 room 1",
                             "room_info 34,37 room 3 disabled",
                             "door 39,41 room 3 disabled",
                             "door 33,41 room 2",
                             "room_info 49,40 room 4 disabled",
                             "objective_zone 51,41 room 4",
                             "shape objective room 5",
                             "door 48,41 room 4 disabled",
                             "room_info 40,40 room 5 disabled",
                             "door 48,41 room 4 locked",
                             "door 39,41 room 3",
                         }));
}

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
                         }));
    ASSERT_EQ(map.rooms.size(), 3u);
    EXPECT_EQ(map.rooms[2].environmentName, "engine_room");
    for (const int32_t room : {1, 2}) {
        EXPECT_EQ(map.rooms[size_t(room)].doorTiles, (std::vector<iVector2>{{9, 5}})) << room;
        EXPECT_EQ(map.rooms[size_t(room)].doorNeighbours, (std::vector<int32_t>{3 - room})) << room;
    }
}

} // namespace
} // namespace vek
