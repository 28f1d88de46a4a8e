/*
 * Answers which nodes a finished search reached, at what cost and by which way. The constructor
 * builds a hash table over the entries, which stay in cost order. Lookups by tile first ask the
 * graph for the node and then go through Find; paths come from following predecessors back to the
 * start.
 */
#include "game/world/paths/PathTree.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace vek {
namespace {

size_t SlotOf(const GraphNode* node, size_t slotMask)
{
    // Fibonacci hashing: node addresses differ in their middle bits.
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(node)) * 0x9E3779B97F4A7C15ull) >> 32) & slotMask;
}

} // namespace

// The table has at least twice as many slots as entries, so a probe always meets a free one. 20
// entries ask for 40 slots and get 64, with mask 63. m_slots is sized from m_entries, which must
// stay declared before it.
PathTree::PathTree(const PathQuery& query, IGraphMap& graph, std::vector<PathTreeEntry> entriesByCost)
    : m_query(query), m_graph(&graph), m_entries(std::move(entriesByCost)),
      m_slots(std::bit_ceil(std::max<size_t>(16, m_entries.size() * 2)), 0)
{
    const size_t slotMask = m_slots.size() - 1;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        size_t slot = SlotOf(m_entries[i].node, slotMask);
        while (m_slots[slot] != 0)
            slot = (slot + 1) & slotMask;
        m_slots[slot] = uint32_t(i + 1);
    }
}

const PathTreeEntry* PathTree::Find(const GraphNode* node) const
{
    const size_t slotMask = m_slots.size() - 1;
    // Nothing is ever removed, so the first free slot proves that the node is absent.
    for (size_t slot = SlotOf(node, slotMask); m_slots[slot] != 0; slot = (slot + 1) & slotMask) {
        const PathTreeEntry& entry = m_entries[m_slots[slot] - 1];
        if (entry.node == node)
            return &entry;
    }
    return nullptr;
}

const PathTreeEntry* PathTree::FindTile(iVector2 tile) const
{
    const GraphNode* node = m_graph->GetNode(tile);
    return node ? Find(node) : nullptr;
}

bool PathTree::ExtractPath(iVector2 targetTile, TilePath& path) const
{
    // The path is emptied even when the target turns out to be unreached.
    path.Reset(m_query);
    const PathTreeEntry* entry = FindTile(targetTile);
    if (!entry)
        return false;
    // The start's empty predecessor ends the walk, so a target equal to the start gives true and
    // no steps.
    while (entry && !entry->predecessor.IsEmpty()) {
        path.AppendStep(entry->predecessor);
        entry = Find(entry->predecessor.node);
    }
    return true;
}

bool PathTree::GetPathToNode(const GraphNode* node, PathTreeEntry& out) const
{
    const PathTreeEntry* entry = Find(node);
    if (entry)
        out = *entry;
    return entry != nullptr;
}

bool PathTree::GetPathToPosition(iVector2 tile, PathTreeEntry& out) const
{
    const PathTreeEntry* entry = FindTile(tile);
    if (entry)
        out = *entry;
    return entry != nullptr;
}

bool PathTree::IsReachable(iVector2 tile) const
{
    return FindTile(tile) != nullptr;
}

void PathTree::CollectReachableTiles(std::vector<iVector2>& worldTiles) const
{
    for (const PathTreeEntry& entry : m_entries)
        worldTiles.push_back(entry.node->worldTile);
}

void PathTree::CollectReachableNodes(std::vector<PathTreeEntry>& list) const
{
    list.insert(list.end(), m_entries.begin(), m_entries.end());
}

// emplace keeps an entry already in the map, even if this tree reaches the node at a lower cost.
void PathTree::AddReachableTo(std::unordered_map<const GraphNode*, PathTreeEntry>& map) const
{
    for (const PathTreeEntry& entry : m_entries)
        map.emplace(entry.node, entry);
}

} // namespace vek
