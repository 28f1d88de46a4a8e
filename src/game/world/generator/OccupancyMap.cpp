/*
 * Keeps one hash map per occupancy layer from tile to spawn record, where bit n of a mask selects
 * layer n, so mask 5 reaches layers 0 and 2.
 */
#include "game/world/generator/OccupancyMap.h"

namespace vek {

bool OccupancyMap::IsOccupied(iVector2 tile, int32_t mask) const
{
    for (int layer = 0; layer < kLayerCount; ++layer)
        if ((mask & (1 << layer)) != 0 && m_layers[size_t(layer)].contains(tile))
            return true;
    return false;
}

// A record set on two layers of the mask is appended twice.
void OccupancyMap::Collect(iVector2 tile, int32_t mask, std::vector<int32_t>& out) const
{
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if ((mask & (1 << layer)) == 0)
            continue;
        const auto found = m_layers[size_t(layer)].find(tile);
        if (found != m_layers[size_t(layer)].end())
            out.push_back(found->second);
    }
}

// A later record replaces the earlier one on the same tile and layer.
void OccupancyMap::Set(iVector2 tile, int32_t record, int32_t mask)
{
    for (int layer = 0; layer < kLayerCount; ++layer)
        if ((mask & (1 << layer)) != 0)
            m_layers[size_t(layer)][tile] = record;
}

} // namespace vek
