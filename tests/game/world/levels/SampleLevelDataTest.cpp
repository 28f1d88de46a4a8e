/*
 * Reads sample game data through a SampleBundle and checks that the tilesets, patchsets and room
 * templates hold what the levels rely on. Each test creates its own bundle before it opens a file
 * and keeps it until the end. The checks go past mere loading: they ask for certain tile names and
 * kinds, for tilesets that can be built from the names in patch layers, and for at least two
 * patches per room.
 */
#include "game/definitions/encounters/RoomTemplate.h"
#include "game/world/levels/Patchset.h"
#include "game/world/levels/PatchsetCache.h"
#include "game/world/levels/Tileset.h"

#include "../../definitions/SampleBundle.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vek {
namespace {

const char* const kTilesets[] = {"Tilesets/drifter.xml",          "Tilesets/drifter_midground.xml",
                                 "Tilesets/voltan.xml",           "Tilesets/voltan_midground.xml",
                                 "Tilesets/bar_midground.xml",    "Tilesets/bar.xml",
                                 "Tilesets/junker_midground.xml", "Tilesets/junker.xml",
                                 "Tilesets/regent_midground.xml", "Tilesets/regent.xml"};

TEST(SampleLevelData, TheTenTilesetsHoldTheTilesLevelsNeed)
{
    test::SampleBundle bundle;
    for (const char* path : kTilesets) {
        const Tileset set(path);
        EXPECT_FALSE(set.GetFringeSet().empty()) << path;
        // Sets drop repeats, so a size of 5 means five different slope values occur. Slope bytes
        // run from 0 to 4 in a tileset record, so a tileset has to use all of them, None included.
        std::set<Tileset::SlopeType> slopes;
        std::set<Tileset::SpecialType> specials;
        bool wallWithMaterial = false;
        for (const Tileset::Tile& tile : set.GetTiles()) {
            slopes.insert(tile.slope);
            specials.insert(tile.special);
            wallWithMaterial |= tile.name == const_string_ref("wall") && !tile.material.empty();
        }
        EXPECT_EQ(slopes.size(), 5u) << path;
        EXPECT_TRUE(specials.count(Tileset::SpecialType::Ladder) &&
                    specials.count(Tileset::SpecialType::Remove) &&
                    specials.count(Tileset::SpecialType::Hole))
            << path;
        EXPECT_TRUE(wallWithMaterial) << path;
        // The fallback 0 is also the index of the empty tile, so "greater than 0" fails both for a
        // missing name and for a hit on that tile.
        EXPECT_GT(set.FindTileIndex("solid", 0), 0) << path;
        EXPECT_GT(set.FindTileIndex("floor", 0), 0) << path;
    }
}

std::vector<std::string> SampleFiles(const char* folder)
{
    std::vector<std::string> files;
    FileHandler::FindFiles(folder, "*.le", files, true, FileHandler::kBundle);
    return files;
}

TEST(SampleLevelData, EveryPatchsetReadsWithoutABadRow)
{
    test::SampleBundle bundle;
    std::vector<std::string> files = SampleFiles("Patchsets/sample");
    const std::vector<std::string> ships = SampleFiles("Patchsets/ships");
    files.insert(files.end(), ships.begin(), ships.end());
    // Without this floor an empty search result would skip the loop below and the test would pass
    // with nothing read.
    ASSERT_GE(files.size(), 5u);
    for (const std::string& file : files) {
        const Patchset set(file, Patchset::RowCheckType::Strict);
        EXPECT_FALSE(set.GetPatches().empty()) << file;
        for (const auto& [name, patch] : set.GetPatches()) {
            EXPECT_FALSE(name.starts_with("wip_")) << file;
            for (const auto& layer : patch.layers) {
                if (!layer->tilesetName.empty()) {
                    // Building the temporary Tileset is the whole check, since the constructor
                    // throws when the XML does not parse or a tile lacks its name.
                    EXPECT_NO_THROW(Tileset{layer->tilesetName}) << file << " " << name;
                }
            }
        }
    }
    const Patchset ship("Patchsets/ships/sample_ship.le");
    EXPECT_NE(ship.FindPatch("whole_ship"), nullptr);
}

TEST(SampleLevelData, EverySampleRoomHasPatchesThatFit)
{
    test::SampleBundle bundle;
    const auto rooms = bundle.Load<RoomTemplate>("RoomTemplates", "RoomTemplate", "Definitions/rooms.xml");
    // The cache outlives a single test, so it is emptied here to make the lists come from this
    // bundle, and again at the end so that later tests do not get these lists.
    ClearPatchsetCache();
    ASSERT_GE(rooms->GetCount(), 8u);
    for (size_t i = 0; i < rooms->GetCount(); ++i) {
        const std::string room(rooms->GetAt(i)->GetName().view());
        const std::shared_ptr<const PatchList> list = GetPatchAreasForRoom("sample", room, *rooms);
        ASSERT_NE(list, nullptr) << room;
        EXPECT_GE(list->size(), 2u) << room;
    }
    ClearPatchsetCache();
}

} // namespace
} // namespace vek
