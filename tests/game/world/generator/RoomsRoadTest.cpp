#include "game/world/generator/LevelGenerator.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/math/Random.h"
#include "game/world/levels/PatchsetCache.h"
#include "game/world/tilemap/TileCell.h"

#include "../../../support/TempFolder.h"
#include "SampleGeneration.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace vek {
namespace {

const char* const kMappings = R"(<TileMappings><Mapping Name=""/><Mapping Name="solid"/><Mapping Name="wall"/>
    <Mapping Name="ladder"/><Mapping Name="remove"/></TileMappings>)";

std::string Entity(int32_t id, const std::string& definition, int32_t x, int32_t y)
{
    return "<CustomEntity><Id>" + std::to_string(id) + "</Id><Name>e" + std::to_string(id) +
           "</Name><Definition>" + definition + "</Definition><Position>" + std::to_string(x) + " " +
           std::to_string(y) + "</Position></CustomEntity>";
}

// A tile layer of one mapping index everywhere (1 solid, 2 wall, 3 ladder, 4 remove), or a hollow box of
// solid tiles for `hollow`.
std::string TileLayer(const std::string& name, int32_t w, int32_t h, int32_t x, int32_t y, int32_t tile,
                      const std::string& properties = "", const std::string& entities = "",
                      bool hollow = false)
{
    std::string rows;
    for (int32_t row = 0; row < h; ++row) {
        rows += "<Row>";
        for (int32_t column = 0; column < w; ++column) {
            const bool edge = row == 0 || column == 0 || row == h - 1 || column == w - 1;
            rows += std::to_string(hollow && !edge ? 0 : tile) + (column + 1 < w ? " " : "");
        }
        rows += "</Row>";
    }
    return "<TileLayer><Name>" + name + "</Name><Depth>0</Depth><Properties>" + properties +
           "</Properties><Tileset>Tilesets/drifter.xml</Tileset><TileMapSize>" + std::to_string(w) + " " +
           std::to_string(h) + "</TileMapSize><TileSize>120 60</TileSize><TileOffset>" + std::to_string(x) +
           " " + std::to_string(y) + "</TileOffset>" + kMappings + "<Tiles>" + rows + "</Tiles><Entities>" +
           entities + "</Entities></TileLayer>";
}

std::string Property(const std::string& name, const std::string& value)
{
    return "<Property><Name>" + name + "</Name><Value>" + value + "</Value></Property>";
}

std::string EntityLayer(const std::string& name, const std::string& deck, const std::string& entities)
{
    return "<EntityLayer><Name>" + name + "</Name><Depth>0.5</Depth><Properties>" + Property("Deck", deck) +
           "</Properties><Entities>" + entities + "</Entities></EntityLayer>";
}

// A wall opening of a side portal with its door on the lower tile.
std::string Door(const std::string& portal, int32_t x, int32_t y)
{
    return TileLayer("Door" + portal, 1, 2, x, y, 4, Property("Portal", portal),
                     Entity(20 + std::stoi(portal), "door", x * 120 + 60, (y + 1) * 60 + 30));
}

std::string Area(const std::string& name, const std::string& room, const std::string& layers)
{
    return "<Area><Name>" + name + "</Name><Properties>" + Property("Room", room) + "</Properties><Layers>" +
           layers + "</Layers></Area>";
}

// Patches for the sample templates hall (2 x 2), cabin and filler (1 x 1): the hall's skylight of ladder
// tiles is a portal nothing joins, its crates a deck group; the filler is walls with a marker inside.
std::string TestPatchset()
{
    const std::string info = Entity(1, "room_info", 180, 90);
    const std::string hall =
        Area("hall_a", "hall",
             TileLayer("Skylight", 6, 1, 0, 0, 3, Property("Portal", "a+b")) + Door("1", 0, 4) +
                 Door("2", 6, 4) + EntityLayer("CrateA", "crates", Entity(7, "crate_a", 300, 330)) +
                 EntityLayer("CrateB", "crates", Entity(8, "crate_b", 420, 330)) +
                 TileLayer("Main", 7, 7, 0, 0, 1, "", info, true));
    const std::string cabin =
        Area("cabin_a", "cabin",
             Door("1", 0, 1) + Door("2", 3, 1) + TileLayer("Main", 4, 4, 0, 0, 1, "", info, true));
    const std::string secondCabin =
        Area("cabin_b", "cabin",
             Door("1", 0, 1) + Door("2", 3, 1) +
                 TileLayer("Main", 4, 4, 0, 0, 1, "", info + Entity(2, "cabin_b_mark", 180, 150), true));
    const std::string filler =
        Area("filler_a", "filler", TileLayer("Main", 4, 4, 0, 0, 2, "", Entity(9, "filler_marker", 180, 90)));
    return "<Patchset><Name>rooms</Name><Areas>" + hall + cabin + secondCabin + filler +
           "</Areas></Patchset>";
}

GeneratorDefinition RoomShip(const char* start = "hall",
                             const char* route = "<Room>cabin</Room><Room>hall</Room>")
{
    pugi::xml_document document;
    document.load_string((R"(<GeneratorDefinition>
        <HullType>hull_standard</HullType><PatchsetGroup>test</PatchsetGroup>
        <InnerSize>8 4</InnerSize><OuterSize>8 4</OuterSize>
        <StartRooms><Room>)" +
                          std::string(start) + "</Room></StartRooms><MainRoute Count=\"2\">" + route +
                          "</MainRoute></GeneratorDefinition>")
                             .c_str());
    GeneratorDefinition definition;
    definition.name = "rooms";
    definition.Parse(document.first_child());
    return definition;
}

// The rooms road over patches of the test's own bundle; tables and tile set come from the sample bundle.
class RoomsRoad : public test::SampleGeneration
{
protected:
    RoomsRoad() : SampleGeneration(3)
    {
        m_folder.Write("Bundle/Patchsets/test/rooms.le", TestPatchset());
        FileHandler::Init(m_folder / "Bundle", m_folder / "User");
        ClearPatchsetCache();
    }
    ~RoomsRoad() override { ClearPatchsetCache(); }

    size_t Count(const char* definitionName) const
    {
        return size_t(std::count_if(spawns.begin(), spawns.end(), [&](const SpawnEntity& record) {
            return record.pEntity && record.pEntity->definitionName == const_string_ref(definitionName);
        }));
    }

    size_t CellsOf(const char* tileName) const
    {
        const TileMapLayer& foreground = *map.GetForegroundLayer();
        const int32_t index = foreground.tileset->FindTileIndex(tileName, 0);
        return size_t(std::count_if(foreground.cells.begin(), foreground.cells.end(), [&](uint32_t cell) {
            return int32_t(cell & TileCell::kTileIndexMask) == index;
        }));
    }

private:
    test::TempFolder m_folder;
};

TEST_F(RoomsRoad, PatchesFollowTheirRooms)
{
    LevelGenerator(tilesets).Generate(map, RoomShip(), spawns, Random::GetGlobal());
    // This seed leaves a gap between two rooms: the filler's walls are copied, its marker never spawns.
    EXPECT_GT(CellsOf("wall"), 0u);
    EXPECT_EQ(Count("filler_marker"), 0u);
    // One crate of each hall's deck group, and no skylight: nothing joins a hall from above.
    const size_t halls = size_t(std::count_if(spawns.begin(), spawns.end(), [](const SpawnEntity& record) {
        return record.pEntity && record.pEntity->definitionName == const_string_ref("room_info") &&
               record.source.layer->size.x == 7;
    }));
    ASSERT_GT(halls, 0u);
    EXPECT_EQ(Count("crate_a") + Count("crate_b"), halls);
    EXPECT_EQ(CellsOf("ladder"), 0u);
    // Doors come only with the openings of joined portals, so each stands in a cleared wall.
    ASSERT_GT(Count("door"), 0u);
    for (const SpawnEntity& record : spawns) {
        if (record.pEntity && record.pEntity->definitionName == const_string_ref("door")) {
            EXPECT_EQ(
                map.GetForegroundLayer()->GetCellWord(record.descriptor.tile) & TileCell::kTileIndexMask, 0u);
        }
    }
}

TEST_F(RoomsRoad, RoomsOfOneTemplateTakeEachPatchOnceACycle)
{
    LevelGenerator(tilesets).Generate(map, RoomShip("cabin", "<Room>cabin</Room>"), spawns,
                                      Random::GetGlobal());
    // Three cabins over two patches: the first cycle deals both, so each patch fills one or two of them.
    ASSERT_EQ(Count("room_info"), 3u);
    EXPECT_GE(Count("cabin_b_mark"), 1u);
    EXPECT_LE(Count("cabin_b_mark"), 2u);
}

} // namespace
} // namespace vek
