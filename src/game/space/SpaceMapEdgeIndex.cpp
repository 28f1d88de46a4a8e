/*
 * Builds an adjacency table in two passes: the first gives each id a slot and counts its edges,
 * the second copies each edge into the range of each of its ends. GetEdgesOf then returns a view
 * into that one array without copying.
 */
#include "game/space/SpaceMapEdgeIndex.h"

namespace vek {

void SpaceMapEdgeIndex::Build(std::span<const SpaceMapEdge> edges)
{
    Clear();
    // Each end's slot, so that the second pass looks nothing up.
    std::vector<uint32_t> endSlots;
    endSlots.reserve(edges.size() * 2);
    std::vector<uint32_t> counts;
    const auto addEnd = [&](int32_t id) {
        const auto [slot, added] = m_slots.try_emplace(id, uint32_t(counts.size()));
        if (added)
            counts.push_back(0);
        ++counts[slot->second];
        endSlots.push_back(slot->second);
    };
    for (const SpaceMapEdge& edge : edges) {
        addEnd(edge.first);
        if (edge.second != edge.first)
            addEnd(edge.second);
    }
    m_begins.resize(counts.size() + 1);
    // Counts of 2, 1 and 3 give begins of 0, 2, 3 and 6, the last being the total.
    for (size_t slot = 0; slot < counts.size(); ++slot)
        m_begins[slot + 1] = m_begins[slot] + counts[slot];
    m_edges.resize(endSlots.size());
    // The next free place of each slot. The second pass must visit the ends in the first pass's
    // order, because it reads endSlots by a running index.
    std::vector<uint32_t> next(m_begins.begin(), m_begins.end() - 1);
    size_t end = 0;
    for (const SpaceMapEdge& edge : edges) {
        m_edges[next[endSlots[end++]]++] = edge;
        if (edge.second != edge.first)
            m_edges[next[endSlots[end++]]++] = edge;
    }
}

void SpaceMapEdgeIndex::Clear()
{
    m_slots.clear();
    m_begins.assign(1, 0);
    m_edges.clear();
}

std::span<const SpaceMapEdge> SpaceMapEdgeIndex::GetEdgesOf(int32_t id) const
{
    const auto found = m_slots.find(id);
    if (found == m_slots.end())
        return {};
    const uint32_t begin = m_begins[found->second];
    return std::span<const SpaceMapEdge>(m_edges).subspan(begin, m_begins[found->second + 1] - begin);
}

} // namespace vek
