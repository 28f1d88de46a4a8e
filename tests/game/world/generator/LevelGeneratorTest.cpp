/*
 * Runs LevelGenerator from a definition to a finished TileMap and checks its hull, layers and
 * spawn records. A definition either names one patch that becomes the whole map, or describes
 * rooms that are laid out on a grid and then receive patches. The tests pass in the tilesets, the
 * map, the spawn list and a Random, so each of these can be swapped or emptied to see what the
 * result depends on. Failures are read as text through ErrorOf.
 */
#include "game/world/generator/LevelGenerator.h"

#include "engine/foundation/math/Random.h"
#include "game/definitions/encounters/HullDefinition.h"
#include "game/world/tilemap/TileCell.h"

#include "../../../support/ErrorOf.h"
#include "SampleGeneration.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <memory>
#include <string>

namespace vek {
namespace {

class LevelGeneratorSample : public test::SampleGeneration
{
protected:
    LevelGeneratorSample() : SampleGeneration(7) {}

    void Generate(const char* patchset, const char* patch, const char* hull)
    {
        Generate(map, patchset, patch, hull);
    }
    // Takes the map as a parameter so that a test can generate into a fresh one, while `tilesets`
    // and `spawns` stay those of the fixture. The name "boarding" is what the error messages
    // quote.
    void Generate(TileMap& into, const char* patchset, const char* patch, const char* hull)
    {
        LevelGenerator(tilesets).Generate(into, GeneratorDefinition("boarding", patchset, patch, hull, false),
                                          spawns, Random::GetGlobal());
    }
};

TEST_F(LevelGeneratorSample, OnePatchBecomesTheWholeMap)
{
    Generate("ships/sample_ship", "whole_ship", "hull_standard");
    EXPECT_EQ(map.hull, HullDefinition::Find("hull_standard"));
    ASSERT_EQ(map.foregroundLayerIndex, 0);
    const TileMapLayer& foreground = *map.layers[0];
    ASSERT_EQ(foreground.sourceLayers.size(), 1u);
    const Patchset::Layer& source = *foreground.sourceLayers[0].layer;
    EXPECT_EQ(foreground.width, source.size.x);
    EXPECT_EQ(foreground.height, source.size.y);
    EXPECT_EQ(foreground.tileOffset, iVector2{});
    // One patch for the whole map involves no room grid, so its source carries room number 0;
    // rooms of a grid count from 1.
    EXPECT_EQ(foreground.sourceLayers[0].roomNumber, 0);
    // The sizes would also match a layer whose cells were never filled, so at least one cell must
    // have the solid bit.
    EXPECT_TRUE(std::any_of(foreground.cells.begin(), foreground.cells.end(),
                            [](uint32_t cell) { return (cell & TileCell::kSolid) != 0; }));
}

TEST_F(LevelGeneratorSample, MapsThatCouldNotBeLoadedAgainFail)
{
    struct Case
    {
        const char* patch;
        const char* hull;
        const char* error;
    };
    const Case cases[] = {
        {"whole_ship", "no_hull", "Encounter boarding names an unknown hull: no_hull"},
        {"no_patch", "hull_standard",
         "Encounter boarding has no foreground layer (patch ships/sample_ship/no_patch)"},
    };
    for (const Case& c : cases) {
        // Each case gets its own map, so nothing a failed generation left behind reaches the next
        // case.
        TileMap fresh(Random::GetGlobal());
        EXPECT_EQ(test::ErrorOf([&] { Generate(fresh, "ships/sample_ship", c.patch, c.hull); }), c.error)
            << c.patch;
    }
}

TEST_F(LevelGeneratorSample, MissingTilesetLeavesTheLayerOut)
{
    // Without tilesets the patch is found but its layer cannot be built, so generation ends in the
    // same error as for an unknown patch, and no half-made layer stays in the map.
    tilesets.clear();
    EXPECT_TRUE(test::ErrorOf([&] {
                    Generate("ships/sample_ship", "whole_ship", "hull_standard");
                }).starts_with("Encounter boarding has no foreground layer"));
    EXPECT_TRUE(map.layers.empty());
}

const char* const kRoomShip = R"(<GeneratorDefinition>
    <HullType>hull_standard</HullType><PatchsetGroup>sample</PatchsetGroup>
    <InnerSize>10 8</InnerSize><OuterSize>14 10</OuterSize>
    <StartRooms><Room>corridor</Room></StartRooms>
    <MainRoute Count="3"><Room>hall</Room><Room>cabin</Room></MainRoute>
    <Annexes Count="2"><Room>bay</Room></Annexes>
</GeneratorDefinition>)";

// The name is set by hand because the XML holds none, and it shows up in errors as "Encounter
// rooms". Returning by value lets a test change its own copy.
GeneratorDefinition RoomShip()
{
    pugi::xml_document document;
    document.load_string(kRoomShip);
    GeneratorDefinition definition;
    definition.name = "rooms";
    definition.Parse(document.first_child());
    return definition;
}

TEST_F(LevelGeneratorSample, RoomsWithoutPatchesLeaveNoForeground)
{
    GeneratorDefinition definition = RoomShip();
    // The room layout still succeeds; what fails is finding patches for it, so the error names the
    // patch group instead of a single patch.
    definition.patchsetGroup = const_string_ref("nowhere");
    EXPECT_EQ(test::ErrorOf(
                  [&] { LevelGenerator(tilesets).Generate(map, definition, spawns, Random::GetGlobal()); }),
              "Encounter rooms has no foreground layer (patch group nowhere)");
}

TEST_F(LevelGeneratorSample, RoomsGetPatchesOnOneMapOfTheGrid)
{
    const GeneratorDefinition definition = RoomShip();
    LevelGenerator(tilesets).Generate(map, definition, spawns, Random::GetGlobal());
    ASSERT_GE(map.foregroundLayerIndex, 0);
    size_t sources = 0;
    for (const auto& layer : map.layers) {
        if (layer->tileset) {
            // A grid cell is 3 tiles wide and high, and one more column and row close the grid: 14
            // x 10 cells give 43 x 31 tiles.
            EXPECT_EQ(layer->width, 14 * 3 + 1);
            EXPECT_EQ(layer->height, 10 * 3 + 1);
        }
        for (const SourceLayer& source : layer->sourceLayers) {
            EXPECT_GE(source.roomNumber, 1);
            EXPECT_NE(source.roomType, RoomType::Filler);
        }
        sources += layer->sourceLayers.size();
    }
    // The checks inside the loop would pass on a map without sources, so at least one is required.
    EXPECT_GE(sources, 1u);
}

// The ship comes from its generator alone: what else is made or drawn from the global one, before or
// between two generations, changes nothing.
TEST_F(LevelGeneratorSample, OneSeedGivesOneShipWhateverWasMadeBefore)
{
    const GeneratorDefinition definition = RoomShip();
    Random seeded(7);
    LevelGenerator(tilesets).Generate(map, definition, spawns, seeded);
    // Making a map and drawing a number both move the global generator on. If generation read from
    // it instead of from `seeded` and `again`, the second ship would differ from the first.
    const TileMap madeBetween(Random::GetGlobal());
    Random::GetGlobal().NextUInt32();
    Random again(7);
    TileMap second(Random::GetGlobal());
    std::vector<SpawnEntity> secondSpawns;
    LevelGenerator(tilesets).Generate(second, definition, secondSpawns, again);
    // The sizes must agree before the loop, which uses one index for both maps.
    ASSERT_EQ(second.layers.size(), map.layers.size());
    for (size_t i = 0; i < map.layers.size(); ++i)
        EXPECT_EQ(second.layers[i]->cells, map.layers[i]->cells) << i;
    ASSERT_EQ(secondSpawns.size(), spawns.size());
    for (size_t i = 0; i < spawns.size(); ++i) {
        EXPECT_EQ(secondSpawns[i].descriptor.tile, spawns[i].descriptor.tile) << i;
        EXPECT_EQ(secondSpawns[i].locked, spawns[i].locked) << i;
    }
}

} // namespace
} // namespace vek
