#pragma once

#include "engine/foundation/math/iVector2.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/world/levels/Patchset.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/TileMapLayer.h"
#include "game/world/generator/SpawnEntity.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

class Random;

// Fills an empty tile map with the layers of a generated ship: one patch per laid-out room, or one named
// patch. Every draw goes to the generator each call is given, in a fixed order, so one seed gives one ship
// whatever else drew before. No state between calls.
class LevelGenerator
{
public:
    // Tile sets by file name: the world's cache.
    using TilesetMap = std::map<std::string, std::shared_ptr<Tileset>>;

    explicit LevelGenerator(const TilesetMap& tilesets) : m_tilesets(tilesets) {}

    // Appends the ship's entities to `spawns`. Throws CheckReleaseError when the hull is unknown or the map
    // ends without a foreground layer, since such a map could be saved but never loaded again; errors of the
    // room layout and of population pass through.
    void Generate(TileMap& map, const GeneratorDefinition& definition, std::vector<SpawnEntity>& spawns,
                  Random& random);

    // Turns the entities of the map layers' sources into spawn records and builds the rooms, door links and
    // locked doors from them. The map must have a foreground layer. Throws CheckReleaseError for a room past
    // the 31 that the cell's room number holds besides the default room.
    void Populate(TileMap& map, const GeneratorDefinition& definition, std::vector<SpawnEntity>& spawns,
                  Random& random) const;
    // Appends the room of a "room_info" record; throws CheckReleaseError for a record without entity.
    static RoomInfo& AddRoomInfo(TileMap& map, const SpawnEntity& spawn);

    // False at the first patch cell outside the map layer; the cells written before it stay. A mapping
    // index past the layer's mappings leaves its cell, logged once per layer.
    static bool CopyLayerTiles(const Patchset::Layer& patchLayer, TileMapLayer& mapLayer, iVector2 offset);
    static bool IsLightLayer(const Patchset::Layer& layer);

private:
    void GenerateFromRooms(TileMap& map, const GeneratorDefinition& definition,
                           std::vector<SpawnEntity>& spawns, Random& random);
    void GenerateFromPatch(TileMap& map, const GeneratorDefinition& definition,
                           std::vector<SpawnEntity>& spawns, Random& random);
    void CopyWholePatch(TileMap& map, const Patchset::Patch& patch) const;
    // Moves every layer so that the foreground layer lies at 0, keeping its old place as the patch origin.
    static void NormaliseToForeground(TileMap& map);
    void PopulateForeground(TileMap& map, const GeneratorDefinition& definition,
                            std::vector<SpawnEntity>& spawns, Random& random) const;
    // For errors: the patch a source layer came from, by its room number.
    std::string PatchOf(const SourceLayer& source) const;
    // Null when the world has no tile set of that name.
    std::shared_ptr<Tileset> FindTileset(std::string_view name) const;
    // The reused or new map layer for a patch layer; null when its tile set is missing.
    TileMapLayer* MapLayerFor(TileMap& map, const Patchset::Layer& patchLayer, iVector2 mapSize) const;

    const TilesetMap& m_tilesets;
    // The patch of each generator room number, of the current call only.
    std::vector<std::string> m_roomPatches;
};

} // namespace vek
