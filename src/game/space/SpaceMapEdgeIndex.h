#pragma once

#include "game/space/SpaceMapNode.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace vek {

// The edges of each node id, built once per map load, so that a node's edges cost its degree rather than a
// scan of every edge. Ids that name no node are indexed too.
class SpaceMapEdgeIndex
{
public:
    // Replaces the index by one over the edges.
    void Build(std::span<const SpaceMapEdge> edges);
    void Clear();

    // Every edge whose first or second is the id, in list order; an edge from the id to itself once. Valid
    // until the next Build or Clear.
    std::span<const SpaceMapEdge> GetEdgesOf(int32_t id) const;

private:
    // Node id to its slot; a slot's edges are m_edges[m_begins[slot]] up to m_edges[m_begins[slot + 1]].
    std::unordered_map<int32_t, uint32_t> m_slots;
    std::vector<uint32_t> m_begins{0};
    // Each node's edges together, node after node.
    std::vector<SpaceMapEdge> m_edges;
};

} // namespace vek
