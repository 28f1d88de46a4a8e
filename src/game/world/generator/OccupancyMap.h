#pragma once

#include "engine/foundation/math/iVector2.h"
#include "engine/foundation/math/iVector2Hash.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vek {

// Which spawn record holds a tile, per occupancy layer (bit 1 actors, 2 pickups, 4 objects; the
// SpawnDescriptor's layer bits). Records are indices into the generator's spawn list.
class OccupancyMap
{
public:
    static constexpr int kLayerCount = 3;

    // Whether any layer of the mask holds the tile.
    bool IsOccupied(iVector2 tile, int32_t mask) const;
    // Appends the records found at the tile, layer by layer.
    void Collect(iVector2 tile, int32_t mask, std::vector<int32_t>& out) const;
    // Every layer of the mask maps the tile to the record.
    void Set(iVector2 tile, int32_t record, int32_t mask);

private:
    std::array<std::unordered_map<iVector2, int32_t>, kLayerCount> m_layers;
};

} // namespace vek
