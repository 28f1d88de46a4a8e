#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vek {

class SpaceMap;
class SpaceWorld;
struct SpaceMapNode;

// Shortest routes over a territory's graph, every edge costing 1, and the flood that marks what the ship can
// reach. Blocked nodes (boarding missions not yet won) may be entered but not crossed towards other blocked
// or unrevealed nodes; quest-locked nodes are never entered. Edges to ids that are not on the map are
// skipped. Main thread.
class SpacePathFinder
{
public:
    explicit SpacePathFinder(SpaceWorld& world);

    // With a goal: whether it was reached; the path then lists the goal first and the first step last, and
    // the start is not in it. Without one (null): floods everything reachable and returns false. The path
    // is cleared first either way.
    bool FindPath(const SpaceMapNode& start, const SpaceMapNode* goal,
                  std::vector<const SpaceMapNode*>& path);
    // Reveals the node, recomputes its blocked flag, then floods from it.
    void RevealFrom(const SpaceMapNode& node);
    // A closed gate keeps its value; a boarding node is blocked until its location is completed; any other
    // node is not blocked.
    void RecomputeBlocked(SpaceMapNode& node);

private:
    SpaceMap& Map() const;
    SpaceMapNode& Mutable(const SpaceMapNode& node) const;

    SpaceWorld& m_world;
    // The open set, in two bands: every node in it costs either the band being taken out or one more, so
    // taking the lowest list place of the current band, and sorting the next band once it is reached, gives
    // exactly the order (cost, list place). List places, not pointers.
    std::vector<uint32_t> m_current;
    std::vector<uint32_t> m_next;
    size_t m_currentAt = 0;
    // Per list place: the node is in the open set.
    std::vector<uint8_t> m_open;
};

} // namespace vek
