#pragma once

#include "engine/foundation/math/Polygon.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "game/visual/tiles/HullVisual.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vek {

class HullDecalDefinition;
class Random;
class TextureHandler;
class TileMap;

// The hull decal kinds by single direction bit and by priority, built once and kept.
class HullDecalIndex
{
public:
    using List = std::vector<const HullDecalDefinition*>;

    // Built from the hull decal table while it holds no priority yet, so an empty table is read again.
    HullDecalIndex& Get();
    // Fills an empty index from these definitions, in their order.
    void Build(const List& definitions);

    // Empty for a bit no definition allows.
    const List& ByDirection(uint32_t bit) const;
    const List& ByPriority(int32_t priority) const;
    // From high to low.
    const std::vector<int32_t>& Priorities() const { return m_priorities; }

private:
    std::unordered_map<uint32_t, List> m_byDirection;
    std::unordered_map<int32_t, List> m_byPriority;
    std::vector<int32_t> m_priorities;
};

// A stretch of outline a decal may sit on, facing outwards into open space.
struct EdgeCandidate
{
    fpVector2 a;
    fpVector2 b;
    fpVector2 normal;
    uint32_t direction = 0;
    // Points into the tile map's rooms, which outlive the placement.
    std::string_view environment;
    // 1 for a whole outline segment, one more for every split.
    int32_t level = 1;
    float free = 0.0f;
};

// Lists kept between placements so that a ship's arrival allocates nothing once they have grown.
struct HullDecalScratch
{
    std::vector<fpRect> rooms;
    std::vector<EdgeCandidate> candidates;
    HullDecalIndex::List kinds;
    std::vector<std::pair<const HullDecalDefinition*, int32_t>> placed;
};

// What one placement reads and fills; nothing is owned.
struct HullDecalRequest
{
    const TileMap* map = nullptr;
    // The outlines' offset contours, open chains with one normal per segment.
    const std::vector<Polygon>* outlines = nullptr;
    HullVisual* hull = nullptr;
    TextureHandler* textures = nullptr;
    HullDecalIndex* index = nullptr;
    // Per foreground cell, row-major: its horizontal and vertical place within the hull, each in 0..1.
    const std::vector<fpVector2>* relativePositions = nullptr;
    Random* random = nullptr;
    HullDecalScratch* scratch = nullptr;
};

// Picks one of the options added, each weighted 1 / (1 + decals of its kind placed so far).
class DecalDeck
{
public:
    void Clear();
    void Add(int32_t placedSoFar);
    // The first option whose running weight reaches a draw in [0, total); the first when rounding leaves
    // none.
    size_t Draw(Random& random) const;

private:
    std::vector<float> m_weights;
};

// A hull stops taking decals at this many; placement then ends with a log line.
constexpr size_t kMaxHullDecals = 1024;

// Appends the chosen decals to the hull's back list (SortBack) and front list. Chance comes only from the
// request's generator, so the same state and inputs give the same decals.
void PlaceHullDecals(const HullDecalRequest& request);

// The direction bit of an outward normal, its angle snapped to a multiple of pi/4; 0 for none.
uint32_t HullDirectionOf(const fpVector2& normal);

} // namespace vek
