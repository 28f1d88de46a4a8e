/*
 * Builds a ship's tile map from patches, either by copying one named patch whole or by laying out
 * rooms and stamping a drawn patch for each. Both routes append layers to the map, record which
 * patch layers they came from, and must leave a foreground layer index before PopulateForeground
 * hands over to Populate, or generation throws. Room numbers in the source layers index
 * m_roomPatches: 0 is the whole patch and a laid-out room uses its index plus one. All choices
 * draw from the one generator passed in, so the order of the draws is part of the result.
 */
#include "game/world/generator/LevelGenerator.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/math/Random.h"
#include "game/definitions/encounters/HullDefinition.h"
#include "game/definitions/encounters/RoomTemplate.h"
#include "game/world/levels/PatchsetCache.h"
#include "game/world/generator/PatchCellWord.h"
#include "game/world/generator/RoomGenerator.h"
#include "game/world/generator/ShuffleDeck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vek {
namespace {

constexpr int32_t kCompartmentTiles = 3;
// Depths closer than this share one map layer.
constexpr float kDepthTolerance = 1e-5f;
const fpVector2 kTilePixels{120.0f, 60.0f};

// The last depth-0 layer that is not a light layer places the patch on the grid.
iVector2 PatchAnchor(const Patchset::Patch& patch)
{
    for (auto it = patch.layers.rbegin(); it != patch.layers.rend(); ++it)
        if ((*it)->depth == 0.0f && !LevelGenerator::IsLightLayer(**it))
            return (*it)->tileOffset;
    // A patch without such a layer is placed by its own origin.
    return {};
}

// The layers left out because another member of their deck group was drawn. Groups draw in name order.
std::vector<const Patchset::Layer*> UndrawnDeckLayers(const Patchset::Patch& patch, Random& random)
{
    std::map<std::string_view, std::vector<const Patchset::Layer*>> groups;
    for (const auto& layer : patch.layers)
        if (!layer->deck.empty())
            groups[layer->deck].push_back(layer.get());
    std::vector<const Patchset::Layer*> undrawn;
    for (auto& [name, members] : groups) {
        // A group of one leaves nothing out but still asks for a draw, so adding or removing a
        // deck name shifts all later random choices.
        const int drawn = random.NextInt(static_cast<int>(members.size()));
        members.erase(members.begin() + drawn);
        undrawn.insert(undrawn.end(), members.begin(), members.end());
    }
    return undrawn;
}

std::string PatchName(const Patchset::Patch& patch)
{
    return (patch.owner ? patch.owner->GetName() + "/" : std::string()) + patch.name;
}

} // namespace

void LevelGenerator::Generate(TileMap& map, const GeneratorDefinition& definition,
                              std::vector<SpawnEntity>& spawns, Random& random)
{
    // Cleared before anything can throw, so PatchOf cannot report names from an earlier run.
    m_roomPatches.clear();
    map.hull = HullDefinition::Find(definition.hullType.view());
    if (!map.hull)
        throw CheckReleaseError("Encounter " + definition.name +
                                " names an unknown hull: " + std::string(definition.hullType.view()));
    // A named patchset takes precedence; the patch group is used only when none is given.
    if (!definition.specificPatchset.empty())
        GenerateFromPatch(map, definition, spawns, random);
    else
        GenerateFromRooms(map, definition, spawns, random);
}

void LevelGenerator::PopulateForeground(TileMap& map, const GeneratorDefinition& definition,
                                        std::vector<SpawnEntity>& spawns, Random& random) const
{
    // The index stays negative when no layer with tiles at depth 0 was added, for instance because
    // the patch was not found or its tile set is not loaded.
    if (map.foregroundLayerIndex < 0) {
        const std::string source = definition.specificPatchset.empty()
                                       ? "patch group " + std::string(definition.patchsetGroup.view())
                                       : "patch " + std::string(definition.specificPatchset.view()) + "/" +
                                             std::string(definition.specificPatch.view());
        throw CheckReleaseError("Encounter " + definition.name + " has no foreground layer (" + source + ")");
    }
    Populate(map, definition, spawns, random);
}

std::string LevelGenerator::PatchOf(const SourceLayer& source) const
{
    // A negative room number becomes a huge index here and falls through to the layer's name, as
    // does a room that was given no patch.
    const auto room = static_cast<size_t>(source.roomNumber);
    if (room < m_roomPatches.size() && !m_roomPatches[room].empty())
        return m_roomPatches[room];
    return "of layer " + (source.layer ? source.layer->name : std::string());
}

bool LevelGenerator::IsLightLayer(const Patchset::Layer& layer)
{
    return layer.name.starts_with("Light");
}

// Returns false at the first cell outside the map layer, leaving the cells already written in
// place. Skipped tiles do not count as failure.
bool LevelGenerator::CopyLayerTiles(const Patchset::Layer& patchLayer, TileMapLayer& mapLayer,
                                    iVector2 offset)
{
    bool loggedBadMapping = false;
    for (int32_t y = 0; y < patchLayer.size.y; ++y) {
        for (int32_t x = 0; x < patchLayer.size.x; ++x) {
            const iVector2 cell{x + offset.x, y + offset.y};
            if (cell.x < 0 || cell.y < 0 || cell.x >= mapLayer.width || cell.y >= mapLayer.height)
                return false;
            const uint8_t mappingIndex = patchLayer.tiles[static_cast<size_t>(x + y * patchLayer.size.x)];
            if (mappingIndex >= patchLayer.mappings.size()) {
                // Logged once per layer, since a bad mapping index usually repeats over many
                // cells.
                if (!loggedBadMapping)
                    LogHandler::Log(LogChannel::kAssets, LogHandler::kWarning,
                                    "Patch layer " + patchLayer.name + " uses tile mapping " +
                                        std::to_string(mappingIndex) + " of " +
                                        std::to_string(patchLayer.mappings.size()));
                loggedBadMapping = true;
                continue;
            }
            const Patchset::TileMapping& mapping = patchLayer.mappings[mappingIndex];
            int32_t tileIndex = 0;
            // An unknown tile or tile 0 leaves the cell untouched, so a gap in one patch does not
            // wipe what another patch already put there.
            if (!mapLayer.tileset->FindTile(mapping.tileName, tileIndex) || tileIndex == 0)
                continue;
            const Tileset::Tile& tile = mapLayer.tileset->GetTiles()[static_cast<size_t>(tileIndex)];
            mapLayer.cells[static_cast<size_t>(cell.x + cell.y * mapLayer.width)] =
                PatchCellWord(tile, tileIndex, mapping, TileStopsProjectiles(tile));
        }
    }
    return true;
}

std::shared_ptr<Tileset> LevelGenerator::FindTileset(std::string_view name) const
{
    const auto found = m_tilesets.find(std::string(name));
    return found == m_tilesets.end() ? nullptr : found->second;
}

// Finds the map layer a patch layer is merged into, or appends a new one. Light layers are never
// shared. The map owns the result; null means the tile set is unknown, and nothing has been
// appended then.
TileMapLayer* LevelGenerator::MapLayerFor(TileMap& map, const Patchset::Layer& patchLayer,
                                          iVector2 mapSize) const
{
    const bool light = IsLightLayer(patchLayer);
    if (!light) {
        for (const auto& layer : map.layers) {
            // A map layer without a tile set matches only patch layers that name none, which keeps
            // entity-only layers apart from tiled ones.
            const bool sameTileset = layer->tileset ? layer->tileset == FindTileset(patchLayer.tilesetName)
                                                    : patchLayer.tilesetName.empty();
            if (!layer->light && std::fabs(layer->depth - patchLayer.depth) < kDepthTolerance && sameTileset)
                return layer.get();
        }
    }
    auto layer = std::make_shared<TileMapLayer>();
    layer->depth = patchLayer.depth;
    layer->light = light;
    if (!patchLayer.tiles.empty()) {
        layer->tileset = FindTileset(patchLayer.tilesetName);
        if (!layer->tileset)
            return nullptr;
        layer->width = mapSize.x;
        layer->height = mapSize.y;
        layer->cells.assign(static_cast<size_t>(mapSize.x) * static_cast<size_t>(mapSize.y), 0);
        // Taken before the push below, so the current size is the index this layer is about to
        // get. The first depth-0 layer with tiles wins, and later rooms do not change it.
        if (layer->depth == 0.0f && map.foregroundLayerIndex < 0)
            map.foregroundLayerIndex = static_cast<int32_t>(map.layers.size());
    }
    map.layers.push_back(layer);
    return layer.get();
}

void LevelGenerator::GenerateFromRooms(TileMap& map, const GeneratorDefinition& definition,
                                       std::vector<SpawnEntity>& spawns, Random& random)
{
    std::vector<GeneratedRoom> rooms;
    RoomGenerator(definition, random).Generate(rooms);
    // One tile more than the compartments cover: an outer size of 8 by 4 gives a map of 25 by 13
    // tiles.
    const iVector2 mapSize{definition.outerSize.x * kCompartmentTiles + 1,
                           definition.outerSize.y * kCompartmentTiles + 1};

    std::vector<const GeneratedRoom*> order;
    // These point into rooms, which must not grow or be reordered from here on.
    for (const GeneratedRoom& room : rooms)
        order.push_back(&room);
    // Patches are stamped in rising priority, so where rooms overlap in a layer the higher
    // priority overwrites the lower. The stable sort keeps equal rooms in their generated order,
    // which also fixes the order of the random draws.
    std::stable_sort(order.begin(), order.end(), [](const GeneratedRoom* a, const GeneratedRoom* b) {
        return a->roomTemplate->Priority < b->roomTemplate->Priority;
    });

    std::unordered_map<std::string, ShuffleDeck<PatchRef>> decks;
    // Slot 0 stays empty because room numbers start at 1 on this route.
    m_roomPatches.assign(rooms.size() + 1, std::string());
    for (const GeneratedRoom* room : order) {
        const std::string templateName(room->roomTemplate->GetName().view());
        auto deck = decks.find(templateName);
        if (deck == decks.end()) {
            const auto patches =
                GetPatchAreasForRoom(std::string(definition.patchsetGroup.view()), templateName);
            // A room whose template has no patches is left blank, and its entry in m_roomPatches
            // stays empty.
            if (!patches || patches->empty())
                continue;
            // One deck per template name, kept across the loop, so rooms of the same template draw
            // from the same deck.
            deck = decks.try_emplace(templateName, *patches, random, "the patches of room " + templateName)
                       .first;
        }
        const Patchset::Patch& patch = *deck->second.Draw(random);
        m_roomPatches[static_cast<size_t>(room->index) + 1] = PatchName(patch);
        const iVector2 anchor = PatchAnchor(patch);
        // Shifts the patch so that its anchor layer lands on the room's compartment corner. A room
        // at (4, 2) with anchor (1, 0) has origin (11, 6), and adding the layer's own offset gives
        // tile (12, 6).
        const iVector2 origin{room->position.x * kCompartmentTiles - anchor.x,
                              room->position.y * kCompartmentTiles - anchor.y};
        const auto undrawn = UndrawnDeckLayers(patch, random);
        // Walked from last to first, so new map layers are appended in that order, and where two
        // layers of a patch share a map layer the earlier one is written last and shows.
        for (auto it = patch.layers.rbegin(); it != patch.layers.rend(); ++it) {
            const Patchset::Layer& patchLayer = **it;
            if (std::find(undrawn.begin(), undrawn.end(), &patchLayer) != undrawn.end())
                continue;
            // Comes before the portal test, so even an unused portal's layer can create its map
            // layer and thereby affect layer order and the foreground index.
            TileMapLayer* mapLayer = MapLayerFor(map, patchLayer, mapSize);
            if (!mapLayer)
                continue;
            // Needs the exact portal id among the connected ones; sharing a slot, which satisfies
            // IsUsed, is not enough.
            if (patchLayer.portal != 0 && room->usedPortalIds.count(patchLayer.portal) == 0)
                continue;
            const iVector2 offset{origin.x + patchLayer.tileOffset.x, origin.y + patchLayer.tileOffset.y};
            // A layer of entities only has no cell to miss the map; a layer of tiles needs the tile set.
            const bool copied = patchLayer.tiles.empty() ||
                                (mapLayer->tileset && CopyLayerTiles(patchLayer, *mapLayer, offset));
            // Filler rooms contribute their tiles but leave no source layer behind.
            if (copied && room->type != RoomType::Filler)
                mapLayer->sourceLayers.push_back({*it, room->index + 1, offset, room->type, ""});
        }
    }
    PopulateForeground(map, definition, spawns, random);
}

void LevelGenerator::GenerateFromPatch(TileMap& map, const GeneratorDefinition& definition,
                                       std::vector<SpawnEntity>& spawns, Random& random)
{
    const PatchRef patch = GetPatchsetPatch(std::string(definition.specificPatchset.view()),
                                            std::string(definition.specificPatch.view()));
    // With an unknown patch nothing is copied, and PopulateForeground then throws for a map that
    // came in without a foreground layer.
    if (patch) {
        m_roomPatches.assign(1, PatchName(*patch));
        CopyWholePatch(map, *patch);
    }
    PopulateForeground(map, definition, spawns, random);
    // Has to follow PopulateForeground, whose check guarantees a valid foreground index. Populate
    // therefore still sees the patch's own offsets.
    NormaliseToForeground(map);
}

// Gives each patch layer a map layer of its own size, in patch order, without merging equal depths
// as MapLayerFor does.
void LevelGenerator::CopyWholePatch(TileMap& map, const Patchset::Patch& patch) const
{
    for (const auto& patchLayer : patch.layers) {
        auto layer = std::make_shared<TileMapLayer>();
        layer->depth = patchLayer->depth;
        // The tile offset in pixels: (2, -1) becomes (240, -60).
        layer->pixelOffset = {patchLayer->tileOffset.x * kTilePixels.x,
                              patchLayer->tileOffset.y * kTilePixels.y};
        layer->tileOffset = patchLayer->tileOffset;
        layer->sourceLayers.push_back({patchLayer, 0, {}, RoomType::MainRoute, ""});
        layer->light = IsLightLayer(*patchLayer);
        if (!patchLayer->tiles.empty()) {
            layer->tileset = FindTileset(patchLayer->tilesetName);
            // A layer with an unknown tile set is dropped whole, along with its source layer
            // entry.
            if (!layer->tileset)
                continue;
            layer->width = patchLayer->size.x;
            layer->height = patchLayer->size.y;
            layer->cells.assign(static_cast<size_t>(layer->width) * static_cast<size_t>(layer->height), 0);
            // The result can be ignored: the target has the patch layer's own size, so no cell
            // falls outside.
            CopyLayerTiles(*patchLayer, *layer, {});
            // Unlike in MapLayerFor, the last depth-0 layer with tiles becomes the foreground.
            if (layer->depth == 0.0f)
                map.foregroundLayerIndex = static_cast<int32_t>(map.layers.size());
        }
        map.layers.push_back(layer);
    }
}

void LevelGenerator::NormaliseToForeground(TileMap& map)
{
    const TileMapLayer& foreground = *map.layers[static_cast<size_t>(map.foregroundLayerIndex)];
    // Copies, not references: the loop also rewrites the foreground layer, and layers after it
    // would otherwise be shifted by zero.
    const fpVector2 pixels = foreground.pixelOffset;
    const iVector2 tiles = foreground.tileOffset;
    map.patchOrigin = pixels;
    for (const auto& layer : map.layers) {
        // Makes the foreground the origin. With it at (240, 60), a layer at (360, 0) moves to
        // (120, -60); patchOrigin keeps the amount removed.
        layer->pixelOffset = {layer->pixelOffset.x - pixels.x, layer->pixelOffset.y - pixels.y};
        layer->tileOffset = {layer->tileOffset.x - tiles.x, layer->tileOffset.y - tiles.y};
    }
}

} // namespace vek
