#include "game/space/SpaceMapEdgeIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vek {
namespace {

// What the index stands in for: every edge that touches the id, in list order.
std::vector<SpaceMapEdge> Scan(const std::vector<SpaceMapEdge>& edges, int32_t id)
{
    std::vector<SpaceMapEdge> found;
    for (const SpaceMapEdge& edge : edges)
        if (edge.first == id || edge.second == id)
            found.push_back(edge);
    return found;
}

TEST(SpaceMapEdgeIndex, GivesALinearScansListsOnRandomMaps)
{
    std::mt19937 random(91);
    SpaceMapEdgeIndex index;
    for (int map = 0; map < 100; ++map) {
        // Few ids for many edges: repeated edges, edges to themselves and negative ids all occur.
        const int32_t ids = 1 + int32_t(random() % 40);
        std::uniform_int_distribution<int32_t> id(-ids / 4, ids);
        std::vector<SpaceMapEdge> edges(random() % 120);
        for (SpaceMapEdge& edge : edges)
            edge = {id(random), id(random)};
        index.Build(edges);
        for (int32_t node = -ids / 4 - 1; node <= ids + 1; ++node) {
            const std::span<const SpaceMapEdge> indexed = index.GetEdgesOf(node);
            ASSERT_EQ(std::vector<SpaceMapEdge>(indexed.begin(), indexed.end()), Scan(edges, node))
                << "map " << map << ", node " << node;
        }
    }
    index.Clear();
    EXPECT_TRUE(index.GetEdgesOf(0).empty());
}

} // namespace
} // namespace vek
