// Arbitrary bytes as a territory's main ".ge" file and one variant (split at the first NUL byte; without
// one, the variant holds an empty map), over the sample encounters: the load must fill a map within the caps
// or throw AssetLoadError, and every lookup on the result must stay in bounds.
#include "../tests/support/TempFolder.h"
#include "SampleStages.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetLoadError.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "game/space/SpaceMap.h"
#include "game/space/SpaceMapAsset.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string_view>

namespace {

// The sample tables, read before the bundle becomes the two fuzzed files.
struct Fixture
{
    Fixture()
    {
        vek::RegisterAssetType<vek::SpaceMapAsset>("SpaceMap");
        Write("x", "x");
        vek::FileHandler::Init(folder / "Bundle", folder / "user");
    }

    void Write(std::string_view main, std::string_view variant)
    {
        folder.Write("Bundle/SpaceMaps/fuzz.ge", main);
        folder.Write("Bundle/SpaceMaps/fuzz_v.ge", variant);
    }

    SampleStages stages;
    vek::test::TempFolder folder;
};

void CheckLookups(const vek::SpaceMap& map)
{
    const auto nodes = map.GetNodes();
    const auto edges = map.GetEdges();
    if (nodes.size() > vek::SpaceMapLimits::kMaxNodes || edges.size() > vek::SpaceMapLimits::kMaxEdges)
        std::abort();
    const auto onMap = [&](const vek::SpaceMapNode* node) {
        return node == nullptr || (node >= nodes.data() && node < nodes.data() + nodes.size());
    };
    for (const vek::SpaceMapNode& node : nodes) {
        const vek::SpaceMapNode* byId = map.FindNodeById(node.id);
        if (!byId || byId->id != node.id || !onMap(byId) || !onMap(map.FindNodeByName(node.name)))
            std::abort();
        if (node.encounter != node.fileEncounter)
            std::abort();
    }
    // Each edge is listed under each of its ends (once for an edge to itself), and nowhere else.
    std::set<int32_t> ids;
    size_t ends = 0;
    for (const vek::SpaceMapEdge& edge : edges) {
        ends += edge.first == edge.second ? 1 : 2;
        for (const int32_t id : {edge.first, edge.second}) {
            ids.insert(id);
            const auto touching = map.GetEdgesOf(id);
            if (std::find(touching.begin(), touching.end(), edge) == touching.end())
                std::abort();
            if (const vek::SpaceMapNode* node = map.FindNodeById(id))
                if (!onMap(map.GetOtherEnd(*node, edge)))
                    std::abort();
        }
    }
    size_t listed = 0;
    for (const int32_t id : ids)
        listed += map.GetEdgesOf(id).size();
    if (listed != ends)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fixture;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t split = bytes.find('\0');
    if (split == std::string_view::npos)
        fixture.Write(bytes, "<SpaceMap/>");
    else
        fixture.Write(bytes.substr(0, split), bytes.substr(split + 1));
    vek::AssetHandler assets;
    vek::SpaceMap map;
    try {
        map.Load("fuzz", assets);
    } catch (const vek::AssetLoadError&) {
        if (!map.GetNodes().empty() || !map.GetEdges().empty())
            std::abort();
        return 0;
    }
    CheckLookups(map);
    const vek::ExitDestination exits[] = {
        {vek::const_string_ref("0"), {}, vek::const_string_ref("rim"), false}};
    map.SetExits(exits);
    const vek::SpaceMapNode* named = map.FindNodeByName("0");
    const vek::SpaceMapNode* exit = map.FindExitNodeToTerritory("elsewhere", true);
    if ((named == nullptr) != (exit == nullptr) || (exit && exit->id != named->id))
        std::abort();
    return 0;
}
