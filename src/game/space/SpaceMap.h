#pragma once

#include "game/space/SpaceMapEdgeIndex.h"
#include "game/space/SpaceMapNode.h"
#include "game/space/TerritoryDefinition.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vek {

class AssetHandler;

// A territory's node graph: the nodes and edges of its map files, the territory's exits and the lookups
// the space map uses. Node pointers stay valid until the next Load. Main thread, or the worker while it
// builds the game.
class SpaceMap
{
public:
    // Replaces the nodes and edges by those of the map (the main file, then its variants), read through the
    // asset cache, at once on this thread when not cached yet. A node whose encounter no definition has is
    // treated as having none, logged once per load. The exits stay until SetExits. Throws AssetLoadError
    // when the files cannot be read; the map is then empty.
    void Load(const std::string& name, AssetHandler& assets);
    // Leaves no nodes and no edges, as a failed load does; the exits stay.
    void Clear();

    // The map name last loaded.
    const std::string& GetName() const { return m_name; }
    // Grows with every Load, failed ones included, so that a holder of node pointers can tell they went
    // stale even when nobody told it.
    uint32_t GetLoadCount() const { return m_loadCount; }
    std::span<SpaceMapNode> GetNodes() { return m_nodes; }
    std::span<const SpaceMapNode> GetNodes() const { return m_nodes; }
    std::span<const SpaceMapEdge> GetEdges() const { return m_edges; }

    // The node read last with that id, or null.
    const SpaceMapNode* FindNodeById(int32_t id) const;
    SpaceMapNode* FindNodeById(int32_t id);
    // The first node, in list order, of exactly that name, or null.
    const SpaceMapNode* FindNodeByName(std::string_view name) const;
    SpaceMapNode* FindNodeByName(std::string_view name);
    // Every edge whose first or second is the id, in list order; valid until the next Load. An edge's other
    // end may name no node: GetOtherEnd is then null.
    std::span<const SpaceMapEdge> GetEdgesOf(int32_t id) const { return m_edgeIndex.GetEdgesOf(id); }
    const SpaceMapNode* GetOtherEnd(const SpaceMapNode& node, const SpaceMapEdge& edge) const;
    SpaceMapNode* GetOtherEnd(const SpaceMapNode& node, const SpaceMapEdge& edge);

    // The exit that leads out of the node, or null.
    const ExitDestination* FindExit(int32_t nodeId) const;
    // The node of the first exit, in the order SetExits was given them, that leads to the territory; with
    // the fallback and no such exit, the node of the first exit. Null when that node is not on the map.
    const SpaceMapNode* FindExitNodeToTerritory(std::string_view territory, bool fallback) const;
    // Replaces the exits by those whose fromNode names a node of the map, in order; a later exit of the
    // same node replaces an earlier one in its place.
    void SetExits(std::span<const ExitDestination> exits);

private:
    std::string m_name;
    uint32_t m_loadCount = 0;
    std::vector<SpaceMapNode> m_nodes;
    std::vector<SpaceMapEdge> m_edges;
    // Node id and exit, in the exits' order.
    std::vector<std::pair<int32_t, ExitDestination>> m_exits;
    // Node id to its position in m_nodes.
    std::unordered_map<int32_t, size_t> m_idIndex;
    SpaceMapEdgeIndex m_edgeIndex;
};

} // namespace vek
