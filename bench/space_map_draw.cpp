// A frame of the visual space map, its update and its draw over the recording device, on a generated map of
// 2,000 nodes of which the view holds 40. The yardstick, in the same run, is the same frame on a map of
// only those 40 nodes, so the ratio is what the culled nodes cost (aim: 1.5 or less). The sample
// territory's frame should stay under 0.5 ms of CPU.
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/IGraphicsDevice.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/graphics/text/FontRegistry.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetSet.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/system/MainThread.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceActor.h"
#include "game/space/SpaceMapAsset.h"
#include "game/space/SpaceWorld.h"
#include "game/space/TerritoryDefinition.h"
#include "game/space/VisualSpaceMap.h"

#include "LinkedBundle.h"

#include <benchmark/benchmark.h>

#include <boost/format.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr float kFrameTime = 1.0f / 60.0f;
// Grid steps that put 8 by 5 nodes in the view's 1920 x 1080.
constexpr float kStepX = 240.0f;
constexpr float kStepY = 216.0f;
const vek::fpRect kView(0.0f, 0.0f, 1920.0f, 1080.0f);

// A grid of columns by rows, each node joined to its right and lower neighbours, some of them raids and
// bars; the cell (firstColumn, firstRow) is at the view's top left.
std::string GridMap(int columns, int rows, int firstColumn, int firstRow)
{
    std::string nodes, edges;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const int id = row * columns + column;
            const char* encounter = (column + row) % 3 == 0   ? "pirate_raid"
                                    : (column + row) % 5 == 1 ? "rusty_bar"
                                                              : "";
            nodes += (boost::format("<Node><Id>%1%</Id><Name>n%1%</Name><Position>%2% %3%</Position>"
                                    "<Encounter>%4%</Encounter></Node>") %
                      id % (kStepX / 2.0f + float(column - firstColumn) * kStepX) %
                      (kStepY / 2.0f + float(row - firstRow) * kStepY) % encounter)
                         .str();
            if (column + 1 < columns)
                edges += (boost::format("<Edge First=\"%1%\" Second=\"%2%\"/>") % id % (id + 1)).str();
            if (row + 1 < rows)
                edges += (boost::format("<Edge First=\"%1%\" Second=\"%2%\"/>") % id % (id + columns)).str();
        }
    return "<?xml version='1.0'?>\n<SpaceMap><Nodes>" + nodes + "</Nodes><Edges>" + edges +
           "</Edges></SpaceMap>\n";
}

// The built bundle, each file linked, with the generated maps beside the sample ones; its settings, texts,
// fonts, definitions and in-game asset set loaded once.
struct Content
{
    Content()
    {
        const fs::path root = fs::temp_directory_path() / "vek-bench-space-map-draw";
        const fs::path bundle = vek::bench::LinkSampleBundle(root);
        std::ofstream(bundle / "SpaceMaps/bench_large.ge") << GridMap(50, 40, 20, 20);
        std::ofstream(bundle / "SpaceMaps/bench_view.ge") << GridMap(8, 5, 0, 0);

        if (!vek::LogHandler::Instance())
            vek::LogHandler::Create();
        vek::FileHandler::Init(bundle.string(), (root / "user").string());
        vek::FileHandler::ScanBundle();
        vek::RecordMainThreadAndCpuCount();
        vek::RegisterEngineAssetTypes();
        vek::RegisterAssetType<vek::SpaceMapAsset>("SpaceMap");
        vek::Screen::SetScreens({vek::Screen(vek::fpRect(0.0f, 0.0f, 1920.0f, 1080.0f), 1920.0f, 1080.0f)});
        vek::SettingsHandler& settings = vek::SettingsHandler::Create();
        settings.LoadDefinitions("Definitions/settings.xml");
        settings.LoadDefinitions("Definitions/settings_game.xml");
        vek::LocalizationHandler::Create().Load("Language");
        assets.LoadDefinitions();
        fonts.LoadFontList("Fonts", assets);
        vek::DefinitionTableBase::LoadTablesOnce(1);
        vek::LoadFrontEndDefinitions();
        vek::LoadInGameDefinitions();
        vek::Random::InitGlobal(7);
        ingame = assets.Get<vek::AssetSet>(vek::const_string_ref("ingame"));
    }

    vek::AssetHandler assets;
    vek::FontRegistry fonts;
    std::shared_ptr<vek::AssetSet> ingame;
};

Content& GetContent()
{
    static Content content;
    return content;
}

// The visual map over the map, every node revealed and open, the ship resting at the start node (the node
// nearest the view's centre without one) and the camera on the view, moved to centre on the start node.
struct Frame
{
    Frame(const std::string& map, vek::fpRect view, const std::string& startNode)
        : persistent(std::make_shared<vek::Persistent>()), session(persistent), world(session),
          visual(GetContent().assets, world)
    {
        session.spaceMap.Load(map, GetContent().assets);
        vek::SpaceMapNode* start = session.spaceMap.FindNodeByName(startNode);
        if (start) {
            view.x = start->position.x - view.width / 2.0f;
            view.y = start->position.y - view.height / 2.0f;
        }
        const vek::fpVector2 centre(view.x + view.width / 2.0f, view.y + view.height / 2.0f);
        for (vek::SpaceMapNode& node : session.spaceMap.GetNodes()) {
            node.revealed = true;
            node.blocked = false;
            if (startNode.empty() && (!start || (node.position - centre).LengthSquared() <
                                                    (start->position - centre).LengthSquared()))
                start = &node;
        }
        session.spaceMapResetEvent.Emit();
        world.camera.visibleRect = view;
        world.camera.viewport = vek::fpRect(0.0f, 0.0f, 1920.0f, 1080.0f);
        if (start) {
            vek::SpaceActor& ship = world.AddActor("player_ship", start->position);
            world.SetPlayerShip(ship.id);
            ship.node = start;
        }
        visual.InitGraphics();
        primitives.SetOrthoCamera(vek::Screen::Get(0));
        context.quadBatch = &quads;
        context.primitiveBatch = &primitives;
        // Past the markers' wait, as a player mostly sees the map.
        for (int i = 0; i < 60; ++i)
            Run();
    }

    void Run()
    {
        visual.Update(kFrameTime);
        visual.Draw(context);
        device.ClearRecords();
    }

    std::shared_ptr<vek::Persistent> persistent;
    vek::GameSession session;
    vek::SpaceWorld world;
    vek::VisualSpaceMap visual;
    vek::RecordingDevice device;
    // The batches come after it: they take the installed device when they are made.
    vek::ScopedGraphicsDevice installed{device};
    vek::QuadBatch quads{1024};
    vek::PrimitiveBatch primitives;
    vek::DrawContext context;
};

void RunFrames(benchmark::State& state, const std::string& map, const std::string& startNode = "")
{
    GetContent();
    Frame frame(map, kView, startNode);
    for (auto _ : state)
        frame.Run();
    state.counters["nodes"] = double(frame.session.spaceMap.GetNodes().size());
    state.counters["drawn"] = double(frame.visual.GetDrawList().GetEntries().size());
}

void LargeMapFrame(benchmark::State& state)
{
    RunFrames(state, "bench_large");
}
BENCHMARK(LargeMapFrame)->Unit(benchmark::kMicrosecond);

// The yardstick: the view's 40 nodes alone.
void ViewOnlyMapFrame(benchmark::State& state)
{
    RunFrames(state, "bench_view");
}
BENCHMARK(ViewOnlyMapFrame)->Unit(benchmark::kMicrosecond);

// The sample territory's map, the view on its start node.
void SampleTerritoryFrame(benchmark::State& state)
{
    GetContent();
    const vek::TerritoryDefinition* territory = vek::TerritoryDefinition::GetTable().FindRecord("outer_rim");
    if (!territory) {
        state.SkipWithError("no territory outer_rim");
        return;
    }
    RunFrames(state, territory->Map.str(), territory->StartNode.str());
}
BENCHMARK(SampleTerritoryFrame)->Unit(benchmark::kMicrosecond);

} // namespace
