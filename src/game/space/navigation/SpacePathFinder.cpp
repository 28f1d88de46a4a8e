/*
 * Searches the session's map breadth first, writing predecessor, cost, visited and revealed into
 * the map's own nodes. RevealFrom runs the same search without a goal, for the sake of the
 * revealed flags it leaves behind. A search resets its working fields but not revealed or blocked,
 * so marks from earlier floods influence the next one. The band lists and open flags are members,
 * so one finder can run one search at a time.
 */
#include "game/space/navigation/SpacePathFinder.h"

#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceMap.h"
#include "game/space/SpaceWorld.h"

#include <algorithm>

namespace vek {

SpacePathFinder::SpacePathFinder(SpaceWorld& world) : m_world(world) {}

SpaceMap& SpacePathFinder::Map() const
{
    return m_world.GetSession().spaceMap;
}

// Finds the list place by pointer subtraction, so the node must be an element of the current map's
// list; a copy would give a meaningless index.
SpaceMapNode& SpacePathFinder::Mutable(const SpaceMapNode& node) const
{
    return Map().GetNodes()[size_t(&node - Map().GetNodes().data())];
}

bool SpacePathFinder::FindPath(const SpaceMapNode& startNode, const SpaceMapNode* goal,
                               std::vector<const SpaceMapNode*>& path)
{
    path.clear();
    SpaceMap& map = Map();
    const std::span<SpaceMapNode> nodes = map.GetNodes();
    for (SpaceMapNode& node : nodes) {
        node.predecessor = nullptr;
        node.cost = 0.0f;
        node.visited = false;
    }
    m_open.assign(nodes.size(), 0);
    m_current.clear();
    m_next.clear();
    m_currentAt = 0;

    SpaceMapNode& start = Mutable(startNode);
    const auto place = [&](const SpaceMapNode& node) { return uint32_t(&node - nodes.data()); };
    m_current.push_back(place(start));
    m_open[place(start)] = 1;

    for (;;) {
        if (m_currentAt == m_current.size()) {
            if (m_next.empty())
                return false;
            std::sort(m_next.begin(), m_next.end());
            m_current.swap(m_next);
            m_next.clear();
            m_currentAt = 0;
        }
        const uint32_t taken = m_current[m_currentAt++];
        m_open[taken] = 0;
        SpaceMapNode& s = nodes[taken];
        // Tested before the node is marked, so reaching the goal does not reveal it. If the start
        // is the goal, the path stays empty and the result is true.
        if (&s == goal) {
            for (const SpaceMapNode* step = &s; step && step != &start; step = step->predecessor)
                path.push_back(step);
            return true;
        }
        s.visited = true;
        // Quest-locked neighbours are not opened below, so this can be false for the start alone,
        // where it overrides the flag RevealFrom has just set.
        s.revealed = !s.questLocked;
        for (const SpaceMapEdge& edge : map.GetEdgesOf(s.id)) {
            SpaceMapNode* n = map.GetOtherEnd(s, edge);
            if (!n || n->visited)
                continue;
            if (s.blocked) {
                if (n->blocked || !n->revealed)
                    continue;
            } else if (n->blocked) {
                // Refreshed on contact, so a location completed since the last flood lets this one
                // pass through. The node is entered whichever way the flag comes out.
                RecomputeBlocked(*n);
            }
            if (n->questLocked)
                continue;
            // Every open node costs s.cost or s.cost + 1, so a node already open is never improved.
            if (m_open[place(*n)])
                continue;
            n->predecessor = &s;
            n->cost = s.cost + 1.0f;
            m_next.push_back(place(*n));
            m_open[place(*n)] = 1;
        }
    }
}

void SpacePathFinder::RevealFrom(const SpaceMapNode& node)
{
    SpaceMapNode& start = Mutable(node);
    start.revealed = true;
    // Has to precede the flood: a stale blocked flag on the start would restrict the neighbours it
    // can open.
    RecomputeBlocked(start);
    std::vector<const SpaceMapNode*> unused;
    FindPath(start, nullptr, unused);
}

void SpacePathFinder::RecomputeBlocked(SpaceMapNode& node)
{
    if (node.gateLocked)
        return;
    const EncounterDefinition* encounter = node.boarding && !node.encounter.empty()
                                               ? EncounterDefinition::GetTable().FindRecord(node.encounter)
                                               : nullptr;
    if (!encounter) {
        node.blocked = false;
        return;
    }
    Persistent& campaign = m_world.GetSession().GetPersistent();
    node.blocked = !campaign.Encounters[encounter->sharedLocationName.str()].Completed;
}

} // namespace vek
