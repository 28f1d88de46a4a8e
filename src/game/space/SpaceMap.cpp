/*
 * Keeps one territory's graph and answers lookups by id, name, edge and exit. Load copies nodes
 * and edges out of the cached asset, settles each node's encounter against the definitions and
 * then builds the two indexes. Exits are kept apart from the graph as pairs of node id and exit;
 * SetExits resolves their node names against the nodes present at that moment, so it has to follow
 * the Load it belongs to.
 */
#include "game/space/SpaceMap.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/space/SpaceMapAsset.h"

#include <boost/format.hpp>

#include <algorithm>

namespace vek {
namespace {

// Sets whether each node boards. A node whose encounter no definition has keeps none, so that nothing
// downstream looks the name up again; one line names the first of them.
void ApplyEncounters(const std::string& mapName, std::vector<SpaceMapNode>& nodes)
{
    const DefinitionTable<EncounterDefinition>& encounters = EncounterDefinition::GetTable();
    size_t unknown = 0;
    std::string first;
    for (SpaceMapNode& node : nodes) {
        if (node.encounter.empty())
            continue;
        if (const EncounterDefinition* encounter = encounters.FindRecord(node.encounter)) {
            // Set only for a known encounter; other nodes keep the value they were read with.
            node.boarding = encounter->missionType == EncounterKind::Zarpo;
            continue;
        }
        // The count before the increment is 0 only for the first unknown name, which is the one
        // the log line quotes.
        if (unknown++ == 0)
            first = node.encounter;
        node.encounter.clear();
        node.fileEncounter.clear();
    }
    if (unknown > 0)
        LogHandler::Log(
            LogChannel::kAssets, LogHandler::kWarning,
            (boost::format("Space map '%1%': %2% nodes name an encounter no definition has (the first "
                           "'%3%'); they have none") %
             mapName % unknown % first)
                .str());
}

} // namespace

void SpaceMap::Clear()
{
    // Counted here rather than at the end of Load, so a load that throws still marks older node
    // pointers as stale.
    ++m_loadCount;
    m_name.clear();
    m_idIndex.clear();
    m_nodes.clear();
    m_edges.clear();
    m_edgeIndex.Clear();
}

void SpaceMap::Load(const std::string& name, AssetHandler& assets)
{
    // Emptying first means that a throw further down leaves no nodes or edges of the former map.
    Clear();
    m_name = name;
    // Held for the load only; the cache keeps it afterwards.
    const std::shared_ptr<SpaceMapAsset> asset = assets.Get<SpaceMapAsset>(const_string_ref(name));
    VEK_CHECK(asset != nullptr, "The asset type \"SpaceMap\" is not registered");
    asset->CheckLoaded();
    // A copy, because the encounters are changed below and the cached asset has to keep what the
    // files said.
    m_nodes = asset->GetNodes();
    m_edges = asset->GetEdges();
    ApplyEncounters(m_name, m_nodes);
    m_idIndex.reserve(m_nodes.size());
    // The index stores positions, so m_nodes must not be reordered or shortened afterwards. Of two
    // nodes sharing an id the later overwrites the earlier: with id 5 at positions 2 and 9, the
    // lookup gives 9.
    for (size_t i = 0; i < m_nodes.size(); ++i)
        m_idIndex[m_nodes[i].id] = i;
    m_edgeIndex.Build(m_edges);
}

const SpaceMapNode* SpaceMap::FindNodeById(int32_t id) const
{
    const auto found = m_idIndex.find(id);
    return found == m_idIndex.end() ? nullptr : &m_nodes[found->second];
}

SpaceMapNode* SpaceMap::FindNodeById(int32_t id)
{
    // Casting const away is allowed here because this overload runs on a non-const map, whose
    // nodes are not const either.
    return const_cast<SpaceMapNode*>(std::as_const(*this).FindNodeById(id));
}

const SpaceMapNode* SpaceMap::FindNodeByName(std::string_view name) const
{
    const auto found = std::find_if(m_nodes.begin(), m_nodes.end(),
                                    [name](const SpaceMapNode& node) { return node.name == name; });
    return found == m_nodes.end() ? nullptr : &*found;
}

SpaceMapNode* SpaceMap::FindNodeByName(std::string_view name)
{
    return const_cast<SpaceMapNode*>(std::as_const(*this).FindNodeByName(name));
}

const SpaceMapNode* SpaceMap::GetOtherEnd(const SpaceMapNode& node, const SpaceMapEdge& edge) const
{
    // For the edge 3 to 7, node 3 gives 7 and node 7 gives 3. The node must be one of the two
    // ends, since any other id would simply yield the first.
    return FindNodeById(edge.first == node.id ? edge.second : edge.first);
}

SpaceMapNode* SpaceMap::GetOtherEnd(const SpaceMapNode& node, const SpaceMapEdge& edge)
{
    return const_cast<SpaceMapNode*>(std::as_const(*this).GetOtherEnd(node, edge));
}

const ExitDestination* SpaceMap::FindExit(int32_t nodeId) const
{
    const auto found = std::find_if(m_exits.begin(), m_exits.end(),
                                    [nodeId](const auto& exit) { return exit.first == nodeId; });
    return found == m_exits.end() ? nullptr : &found->second;
}

const SpaceMapNode* SpaceMap::FindExitNodeToTerritory(std::string_view territory, bool fallback) const
{
    const auto found = std::find_if(m_exits.begin(), m_exits.end(), [territory](const auto& exit) {
        return exit.second.toTerritory.view() == territory;
    });
    // The fallback covers a missing exit only: when the exit exists but its node id is not on the
    // map, the result is null even with the fallback.
    if (found != m_exits.end())
        return FindNodeById(found->first);
    if (fallback && !m_exits.empty())
        return FindNodeById(m_exits.front().first);
    return nullptr;
}

void SpaceMap::SetExits(std::span<const ExitDestination> exits)
{
    m_exits.clear();
    for (const ExitDestination& exit : exits) {
        // Exits whose name matches no node are dropped, not kept for a later map.
        const SpaceMapNode* node = FindNodeByName(exit.fromNode.view());
        if (!node)
            continue;
        const auto same = std::find_if(m_exits.begin(), m_exits.end(),
                                       [node](const auto& kept) { return kept.first == node->id; });
        // Assigning in place keeps the first one's rank, which decides searches by territory.
        // Exits from A, B and A again end as the second A exit, then B.
        if (same != m_exits.end())
            same->second = exit;
        else
            m_exits.emplace_back(node->id, exit);
    }
}

} // namespace vek
