// A territory's edges by node: the index built at load against the linear scan it replaced, on maps of
// four edges per node up to the caps of a territory.
#include "game/space/SpaceMapAsset.h"
#include "game/space/SpaceMapEdgeIndex.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

std::vector<vek::SpaceMapEdge> RandomEdges(int32_t nodes)
{
    std::mt19937 random(91);
    std::uniform_int_distribution<int32_t> id(0, nodes - 1);
    std::vector<vek::SpaceMapEdge> edges(size_t(nodes) * 4);
    for (vek::SpaceMapEdge& edge : edges)
        edge = {id(random), id(random)};
    return edges;
}

void EdgesOfIndexed(benchmark::State& state)
{
    const int32_t nodes = int32_t(state.range(0));
    const std::vector<vek::SpaceMapEdge> edges = RandomEdges(nodes);
    vek::SpaceMapEdgeIndex index;
    index.Build(edges);
    int32_t node = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.GetEdgesOf(node).size());
        node = (node + 7919) % nodes;
    }
}

// The yardstick: every edge looked at, the node's edges copied out.
void EdgesOfScan(benchmark::State& state)
{
    const int32_t nodes = int32_t(state.range(0));
    const std::vector<vek::SpaceMapEdge> edges = RandomEdges(nodes);
    int32_t node = 0;
    for (auto _ : state) {
        std::vector<vek::SpaceMapEdge> found;
        for (const vek::SpaceMapEdge& edge : edges)
            if (edge.first == node || edge.second == node)
                found.push_back(edge);
        benchmark::DoNotOptimize(found.size());
        node = (node + 7919) % nodes;
    }
}

// What the index costs once per map load.
void EdgeIndexBuild(benchmark::State& state)
{
    const std::vector<vek::SpaceMapEdge> edges = RandomEdges(int32_t(state.range(0)));
    vek::SpaceMapEdgeIndex index;
    for (auto _ : state) {
        index.Build(edges);
        benchmark::DoNotOptimize(index.GetEdgesOf(0).size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(edges.size()));
}

constexpr int64_t kMaxNodes = int64_t(vek::SpaceMapLimits::kMaxNodes);

} // namespace

BENCHMARK(EdgesOfIndexed)->Arg(64)->Arg(4096)->Arg(kMaxNodes);
BENCHMARK(EdgesOfScan)->Arg(64)->Arg(4096)->Arg(kMaxNodes);
BENCHMARK(EdgeIndexBuild)->Arg(64)->Arg(4096)->Arg(kMaxNodes);
