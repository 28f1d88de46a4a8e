#pragma once

#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceMap.h"
#include "game/space/SpaceWorld.h"

#include "../MapBundle.h"

#include <boost/format.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vek::test {

// A node of a generated map; its name is "n<id>" unless given.
struct GraphNodeSpec
{
    GraphNodeSpec(int32_t id_, fpVector2 position_ = {}, std::string encounter_ = {},
                  int32_t requiredReputation_ = 0, std::string name_ = {})
        : id(id_), position(position_), encounter(std::move(encounter_)),
          requiredReputation(requiredReputation_),
          name(name_.empty() ? "n" + std::to_string(id_) : std::move(name_))
    {
    }

    int32_t id = 0;
    fpVector2 position;
    std::string encounter;
    int32_t requiredReputation = 0;
    std::string name;
};

using EdgeList = std::vector<std::pair<int32_t, int32_t>>;

inline std::string GeneratedMapXml(const std::vector<GraphNodeSpec>& nodes, const EdgeList& edges)
{
    std::string nodeXml, edgeXml;
    for (const GraphNodeSpec& node : nodes)
        nodeXml +=
            (boost::format("<Node><Id>%1%</Id><Name>%6%</Name><Position>%2% %3%</Position>"
                           "<Encounter>%4%</Encounter><RequiredReputation>%5%</RequiredReputation></Node>") %
             node.id % node.position.x % node.position.y % node.encounter % node.requiredReputation %
             node.name)
                .str();
    for (const auto& [first, second] : edges)
        edgeXml += (boost::format("<Edge First='%1%' Second='%2%'/>") % first % second).str();
    return MapXml(nodeXml, edgeXml);
}

// Nodes of the ids, all at the origin.
inline std::vector<GraphNodeSpec> NodesOf(const std::vector<int32_t>& ids)
{
    std::vector<GraphNodeSpec> nodes;
    for (const int32_t id : ids)
        nodes.emplace_back(id);
    return nodes;
}

// A session and world over the sample definitions, whose map a test writes and loads.
class NavigationTest : public ::testing::Test
{
protected:
    // Loads the map into the session; every node starts unblocked, unrevealed and unlocked.
    void LoadMap(const std::vector<GraphNodeSpec>& nodes, const EdgeList& edges)
    {
        const std::string name = "nav" + std::to_string(m_maps++);
        bundle.Write(name + ".ge", GeneratedMapXml(nodes, edges));
        session.spaceMap = LoadedMap(name);
        for (SpaceMapNode& node : session.spaceMap.GetNodes())
            node.blocked = false;
    }

    SpaceMapNode& Node(int32_t id)
    {
        SpaceMapNode* node = session.spaceMap.FindNodeById(id);
        EXPECT_NE(node, nullptr) << "no node " << id;
        return *node;
    }

    // The ids of the path, goal first.
    static std::vector<int32_t> Ids(const std::vector<const SpaceMapNode*>& path)
    {
        std::vector<int32_t> ids;
        for (const SpaceMapNode* node : path)
            ids.push_back(node->id);
        return ids;
    }

    // The ids of the revealed nodes, in list order.
    std::vector<int32_t> RevealedIds() const
    {
        std::vector<int32_t> ids;
        for (const SpaceMapNode& node : session.spaceMap.GetNodes())
            if (node.revealed)
                ids.push_back(node.id);
        return ids;
    }

    MapBundle bundle;
    std::shared_ptr<Persistent> persistent = std::make_shared<Persistent>();
    GameSession session{persistent};
    SpaceWorld world{session};

private:
    int m_maps = 0;
};

} // namespace vek::test
