// Random graphs with nothing blocked or locked: the search must agree with a plain breadth-first search.
#include "game/space/navigation/SpacePathFinder.h"

#include "NavigationFixture.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/breadth_first_search.hpp>
#include <boost/graph/visitors.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace vek {
namespace {

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS>;
// Cannot clash with a real distance: with at most 24 nodes, the longest shortest path has 23
// edges.
constexpr int kUnreached = std::numeric_limits<int>::max();

class SpacePathFinderPropertyTest : public test::NavigationTest
{
protected:
    SpacePathFinder finder{world};
};

// Edge distances from the start; kUnreached for nodes it cannot reach.
std::vector<int> BreadthFirstDistances(const Graph& graph, int start)
{
    // Vertices of a vecS graph are plain indexes, so the vector's storage can serve directly as
    // the distance map. The visitor sets each newly found vertex to its parent's distance plus
    // one, so only the start needs a 0 beforehand, and vertices the search never finds keep
    // kUnreached.
    std::vector<int> distances(boost::num_vertices(graph), kUnreached);
    distances[size_t(start)] = 0;
    boost::breadth_first_search(graph, boost::vertex(size_t(start), graph),
                                boost::visitor(boost::make_bfs_visitor(
                                    boost::record_distances(distances.data(), boost::on_tree_edge()))));
    return distances;
}

TEST_F(SpacePathFinderPropertyTest, PathsAreShortestChainsAndTheFloodRevealsTheReachableSet)
{
    // The fixed seed repeats the same graphs on each run, so the graph number in the trace is
    // enough to find a failing one again.
    std::mt19937 random(94);
    for (int graphIndex = 0; graphIndex < 200; ++graphIndex) {
        SCOPED_TRACE("graph " + std::to_string(graphIndex));
        const int nodeCount = std::uniform_int_distribution<int>(1, 24)(random);
        const int edgeCount = std::uniform_int_distribution<int>(0, nodeCount * 2)(random);
        std::uniform_int_distribution<int> anyNode(0, nodeCount - 1);
        // Ids are shuffled so that the list place and the id differ.
        std::vector<int32_t> ids(static_cast<size_t>(nodeCount));
        for (int i = 0; i < nodeCount; ++i)
            ids[size_t(i)] = 100 + i * 3;
        std::shuffle(ids.begin(), ids.end(), random);
        Graph graph(static_cast<size_t>(nodeCount));
        test::EdgeList edges;
        for (int e = 0; e < edgeCount; ++e) {
            // Both ends are drawn independently, so self-loops and repeated edges occur and the
            // search has to cope with them. The map gets the edge by id, the reference graph by
            // list place.
            const int a = anyNode(random), b = anyNode(random);
            edges.push_back({ids[size_t(a)], ids[size_t(b)]});
            boost::add_edge(size_t(a), size_t(b), graph);
        }
        LoadMap(test::NodesOf(ids), edges);

        const int start = anyNode(random);
        const std::vector<int> distances = BreadthFirstDistances(graph, start);
        const SpaceMapNode& startNode = Node(ids[size_t(start)]);
        // The goals include the start itself, which must be found with an empty path at distance
        // 0.
        for (int goal = 0; goal < nodeCount; ++goal) {
            std::vector<const SpaceMapNode*> path;
            const bool found = finder.FindPath(startNode, &Node(ids[size_t(goal)]), path);
            ASSERT_EQ(found, distances[size_t(goal)] != kUnreached) << "goal " << goal;
            if (!found)
                continue;
            // The path leaves out the start, so its size equals the number of edges crossed.
            ASSERT_EQ(int(path.size()), distances[size_t(goal)]) << "goal " << goal;
            // Each step, from the start, crosses an edge of the map.
            const SpaceMapNode* from = &startNode;
            // The path is stored goal first, so it is walked backwards to go from the start to the
            // goal.
            for (auto step = path.rbegin(); step != path.rend(); ++step) {
                const auto its = session.spaceMap.GetEdgesOf(from->id);
                const bool joined = std::any_of(its.begin(), its.end(), [&](const SpaceMapEdge& edge) {
                    return session.spaceMap.GetOtherEnd(*from, edge) == *step;
                });
                ASSERT_TRUE(joined) << "goal " << goal << ": no edge " << from->id << "-" << (*step)->id;
                from = *step;
            }
            // An empty path has no front, and then the goal can only be the start.
            EXPECT_EQ(path.empty() ? &startNode : path.front(), &Node(ids[size_t(goal)]));
        }

        // The flags are cleared so that what is revealed afterwards comes from the flood alone.
        // The start, at distance 0, must be among it.
        for (SpaceMapNode& node : session.spaceMap.GetNodes())
            node.revealed = false;
        finder.RevealFrom(startNode);
        for (int i = 0; i < nodeCount; ++i)
            EXPECT_EQ(Node(ids[size_t(i)]).revealed, distances[size_t(i)] != kUnreached) << "node " << i;
    }
}

} // namespace
} // namespace vek
