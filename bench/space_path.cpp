// Routes over a territory's graph: a generated map of 10,000 nodes (a 100 x 100 lattice with 2,000 random
// shortcuts, 5% boarding and 1% quest-locked nodes), written as a ".ge" file and read by SpaceMap::Load,
// whose time is reported too. What is timed is the search from corner to corner and the flood from a corner.
// The yardstick, in the same run, is Boost's Dijkstra search on a copy of the graph with unit weights (aim:
// a ratio of 2 or less). The sample territory's flood is reported in microseconds.
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/system/MainThread.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceMap.h"
#include "game/space/SpaceMapAsset.h"
#include "game/space/SpaceWorld.h"
#include "game/space/navigation/SpacePathFinder.h"

#include "LinkedBundle.h"

#include <benchmark/benchmark.h>

#include <boost/format.hpp>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSide = 100;
constexpr int kNodes = kSide * kSide;
constexpr int kShortcuts = 2000;
constexpr int kFirstCorner = 0;
constexpr int kLastCorner = kNodes - 1;

bool IsCorner(int id)
{
    return id == kFirstCorner || id == kLastCorner;
}

// Node ids are their lattice places. Boarding nodes name a boarding encounter; the quest-locked ones are
// marked once the map is loaded.
struct GeneratedMap
{
    std::string xml;
    std::vector<std::pair<int, int>> edges;
    std::vector<int> questLocked;
};

GeneratedMap Generate()
{
    std::mt19937 random(9410);
    std::uniform_int_distribution<int> anyNode(0, kNodes - 1);
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    GeneratedMap map;
    std::string nodes, edges;
    for (int id = 0; id < kNodes; ++id) {
        const float roll = chance(random);
        const bool boarding = !IsCorner(id) && roll < 0.05f;
        if (!IsCorner(id) && roll >= 0.05f && roll < 0.06f)
            map.questLocked.push_back(id);
        nodes +=
            (boost::format("<Node><Id>%1%</Id><Position>%2% %3%</Position>%4%</Node>") % id %
             (id % kSide * 200) % (id / kSide * 200) % (boarding ? "<Encounter>pirate_raid</Encounter>" : ""))
                .str();
        if (id % kSide + 1 < kSide)
            map.edges.emplace_back(id, id + 1);
        if (id / kSide + 1 < kSide)
            map.edges.emplace_back(id, id + kSide);
    }
    for (int i = 0; i < kShortcuts; ++i)
        map.edges.emplace_back(anyNode(random), anyNode(random));
    for (const auto& [first, second] : map.edges)
        edges += (boost::format("<Edge First=\"%1%\" Second=\"%2%\"/>") % first % second).str();
    map.xml = "<?xml version='1.0'?>\n<SpaceMap><Nodes>" + nodes + "</Nodes><Edges>" + edges +
              "</Edges></SpaceMap>\n";
    return map;
}

// The built bundle, each file linked, with the generated map beside the sample ones; settings, texts and
// definitions loaded once.
struct Content
{
    Content() : map(Generate())
    {
        const fs::path root = fs::temp_directory_path() / "vek-bench-space-path";
        const fs::path bundle = vek::bench::LinkSampleBundle(root);
        std::ofstream(bundle / "SpaceMaps/bench_paths.ge") << map.xml;

        if (!vek::LogHandler::Instance())
            vek::LogHandler::Create();
        vek::FileHandler::Init(bundle.string(), (root / "user").string());
        vek::FileHandler::ScanBundle();
        vek::RecordMainThreadAndCpuCount();
        vek::RegisterEngineAssetTypes();
        vek::RegisterAssetType<vek::SpaceMapAsset>("SpaceMap");
        vek::SettingsHandler& settings = vek::SettingsHandler::Create();
        settings.LoadDefinitions("Definitions/settings.xml");
        settings.LoadDefinitions("Definitions/settings_game.xml");
        vek::LocalizationHandler::Create().Load("Language");
        vek::DefinitionTableBase::LoadTablesOnce(1);
        vek::LoadFrontEndDefinitions();
        vek::LoadInGameDefinitions();
    }

    GeneratedMap map;
};

Content& GetContent()
{
    static Content content;
    return content;
}

// A session holding the loaded map, its quest-locked nodes marked.
struct Territory
{
    explicit Territory(const std::string& name)
    {
        vek::AssetHandler assets;
        session.spaceMap.Load(name, assets);
        for (const int id : GetContent().map.questLocked)
            if (vek::SpaceMapNode* node = session.spaceMap.FindNodeById(id))
                node->questLocked = true;
    }

    std::shared_ptr<vek::Persistent> persistent = std::make_shared<vek::Persistent>();
    vek::GameSession session{persistent};
    vek::SpaceWorld world{session};
    vek::SpacePathFinder finder{world};
};

void SpaceMapParse(benchmark::State& state)
{
    GetContent();
    for (auto _ : state) {
        // A cache of its own each time, so that the files are read and parsed.
        vek::AssetHandler assets;
        vek::SpaceMap map;
        map.Load("bench_paths", assets);
        benchmark::DoNotOptimize(map.GetNodes().size());
    }
}
BENCHMARK(SpaceMapParse)->Unit(benchmark::kMillisecond);

void FindPathCornerToCorner(benchmark::State& state)
{
    GetContent();
    Territory territory("bench_paths");
    const vek::SpaceMapNode& start = *territory.session.spaceMap.FindNodeById(kFirstCorner);
    const vek::SpaceMapNode& goal = *territory.session.spaceMap.FindNodeById(kLastCorner);
    // As in the game, the map was flooded before the ship travels, which settles the blocked flags.
    territory.finder.RevealFrom(start);
    std::vector<const vek::SpaceMapNode*> path;
    for (auto _ : state)
        benchmark::DoNotOptimize(territory.finder.FindPath(start, &goal, path));
    state.counters["steps"] = double(path.size());
}
BENCHMARK(FindPathCornerToCorner)->Unit(benchmark::kMicrosecond);

void RevealFromCorner(benchmark::State& state)
{
    GetContent();
    Territory territory("bench_paths");
    const vek::SpaceMapNode& start = *territory.session.spaceMap.FindNodeById(kFirstCorner);
    for (auto _ : state)
        territory.finder.RevealFrom(start);
}
BENCHMARK(RevealFromCorner)->Unit(benchmark::kMicrosecond);

// The yardstick: the same graph, nothing blocked or locked, every edge of weight 1.
void DijkstraCornerToCorner(benchmark::State& state)
{
    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                        boost::property<boost::edge_weight_t, int>>;
    Graph graph(kNodes);
    for (const auto& [first, second] : GetContent().map.edges)
        boost::add_edge(size_t(first), size_t(second), 1, graph);
    std::vector<size_t> predecessors(kNodes);
    std::vector<int> distances(kNodes);
    for (auto _ : state) {
        boost::dijkstra_shortest_paths(
            graph, boost::vertex(kFirstCorner, graph),
            boost::predecessor_map(predecessors.data()).distance_map(distances.data()));
        benchmark::DoNotOptimize(distances[kLastCorner]);
    }
    state.counters["steps"] = double(distances[kLastCorner]);
}
BENCHMARK(DijkstraCornerToCorner)->Unit(benchmark::kMicrosecond);

// The sample territory's flood from its start node.
void SampleTerritoryFlood(benchmark::State& state)
{
    GetContent();
    Territory territory("outer_rim");
    const vek::SpaceMapNode& start = *territory.session.spaceMap.FindNodeByName("home_dock");
    for (auto _ : state)
        territory.finder.RevealFrom(start);
}
BENCHMARK(SampleTerritoryFlood)->Unit(benchmark::kMicrosecond);

} // namespace
