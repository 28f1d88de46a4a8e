#pragma once

#include "game/world/paths/Graph.h"
#include "game/world/paths/PathFinder.h"
#include "game/world/paths/PathStep.h"
#include "game/world/paths/TilePath.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <cstddef>
#include <limits>
#include <vector>

namespace vek::test {

// A copy of one Graph for Boost's Dijkstra: vertex i is node i, and only the edges a search with the
// query's mask and height limit may take, weighted by their step costs.
class BoostWalkGraph
{
public:
    using Adjacency = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                            boost::property<boost::edge_weight_t, float>>;

    BoostWalkGraph(Graph& graph, const PathQuery& query)
        : m_graph(graph), m_adjacency(graph.GetNodes().size())
    {
        std::vector<GraphNode>& nodes = graph.GetNodes();
        for (size_t i = 0; i < nodes.size(); ++i) {
            for (const GraphEdge& edge : nodes[i].edges) {
                if ((edge.flags & query.blockingMask) != 0) {
                    if ((edge.flags & GraphEdgeFlag::kAir) != 0)
                        break;
                    continue;
                }
                if (edge.kind == GraphEdgeKind::JumpUp &&
                    PathStep::VerticalDistance(edge) > query.heightLimit)
                    continue;
                if ((edge.to->blockingFlags & query.blockingMask) != 0)
                    continue;
                boost::add_edge(i, size_t(edge.to - nodes.data()), PathFinder::StepCost(edge, query),
                                m_adjacency);
            }
        }
        m_distances.resize(nodes.size());
        m_predecessors.resize(nodes.size());
    }

    // Per node: the cost from the start, infinity where unreached.
    const std::vector<float>& Distances(iVector2 start)
    {
        const size_t source = size_t(m_graph.GetNode(start) - m_graph.GetNodes().data());
        boost::dijkstra_shortest_paths(m_adjacency, source,
                                       boost::predecessor_map(m_predecessors.data())
                                           .distance_map(m_distances.data())
                                           .distance_inf(std::numeric_limits<float>::infinity()));
        return m_distances;
    }

private:
    Graph& m_graph;
    Adjacency m_adjacency;
    std::vector<float> m_distances;
    std::vector<size_t> m_predecessors;
};

} // namespace vek::test
