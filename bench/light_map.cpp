// The light map of a full ship on the null device: an 85 x 43 foreground, its left half revealed, a light
// layer of 40 cones and 10 light effects, the whole ship in view. The yardstick writes as many quads with
// WriteQuad into the same batch; the pass should stay within 2 of it.
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/batches/QuadBuilder.h"
#include "engine/graphics/device/NullGraphicsDevice.h"
#include "engine/runtime/system/SystemComponents.h"
#include "game/session/game/GameGraphics.h"
#include "game/world/tilemap/TileCell.h"

#include "../tests/support/GridTileMap.h"
#include "VisualScene.h"

#include <benchmark/benchmark.h>

namespace {

// Times one call to the visualizer's Render on a prepared scene and compares it with a plain loop
// of WriteQuad calls. LightScene does the costly work once, in its constructor: it builds the map,
// spawns the effects, updates the visualizer and gathers the world, so the timed loop holds the
// drawing alone. CountingDevice sits under the batches and turns draw commands into a quad count.
// The yardstick first renders one frame to learn that count, then writes as many quads itself.
constexpr int32_t kColumns = 85;
constexpr int32_t kRows = 43;
constexpr int kCones = 40;
constexpr int kLights = 10;

// Counts the quads the pass hands the device.
class CountingDevice : public vek::NullGraphicsDevice
{
public:
    // Four vertices make a quad, so a command of 400 vertices adds 100. The sum runs on across
    // frames until a reader divides it.
    void Draw(const vek::DrawCommand& command) override { quads += command.vertexCount / 4; }
    int64_t quads = 0;
};

// Members initialise in declaration order, and the order matters: the session takes the persistent
// state and the world takes the session's address.
struct LightScene
{
    LightScene()
        : content(vek::bench::TheContent()), persistent(std::make_shared<vek::Persistent>()),
          session(persistent), world(&session)
    {
        vek::GameGraphics::Init(components);
        world.Characters = std::make_unique<vek::RigidCharacterSimulator>();
        visualizer = vek::Visualizer::Create(&content.assets, world);
        auto map = vek::test::GridTileMap(std::vector<std::string>(kRows, std::string(kColumns, '#')),
                                          content.tilesets["Tilesets/drifter.xml"]);
        vek::TileMapLayer& cells = *map->layers[0];
        // Columns 0 to 41 get the flag, since 85 / 2 rounds down to 42, and the other 43 stay as
        // they were. The OR keeps the wall bits already in the cell.
        for (int32_t y = 0; y < kRows; ++y)
            for (int32_t x = 0; x < kColumns / 2; ++x)
                cells.cells[size_t(x + y * kColumns)] |= vek::TileCell::kHoleOrNoFog;
        auto group = std::make_shared<vek::Patchset::Layer>();
        for (int i = 0; i < kCones; ++i) {
            vek::Patchset::Decal cone;
            cone.kind = vek::Patchset::Decal::KindType::Texture;
            cone.assetName = vek::const_string_ref("Textures/Lights/cone");
            // Ten cones to a row and four rows: cone 37 lands at x 7000, y 1800.
            cone.position = vek::fpVector2(float(i % 10) * 1000.0f, float(i / 10) * 600.0f);
            group->decals.push_back(cone);
        }
        auto light = std::make_shared<vek::TileMapLayer>();
        light->light = true;
        vek::SourceLayer source;
        source.layer = group;
        light->sourceLayers.push_back(source);
        map->layers.push_back(light);
        vek::TileMap& ship = vek::bench::Add(world, std::move(map));
        // Raised only once the light layer is in the map and the visualizer exists, so a listener
        // meets the finished ship.
        world.TileMapBuilt.Emit(ship);
        for (int i = 0; i < kLights; ++i) {
            auto definition = std::make_shared<vek::EffectDefinition>();
            definition->particleEffects.push_back({vek::const_string_ref("spacegame_node_glow"),
                                                   vek::EffectParticle::kInFront,
                                                   vek::EffectParticle::kIsLight});
            auto made = std::make_unique<vek::Effect>(definition, vek::Random::GetGlobal());
            made->Body.SetPosition(vek::fpVector2(float(i) * 1000.0f + 500.0f, 1200.0f));
            vek::bench::Add(world, std::move(made));
        }
        // 85 columns of 120 units make a view 10200 wide, and the 16:9 shape makes it 5737.5 high.
        world.Camera.visibleRect =
            vek::fpRect(0.0f, 0.0f, kColumns * 120.0f, kColumns * 120.0f * 9.0f / 16.0f);
        // The effects age through sixty updates before the single gather, so every timed frame
        // draws the same gathered state.
        for (int frame = 0; frame < 60; ++frame)
            visualizer->Update(vek::UpdateInfo{vek::bench::kFrameTime, 0.0, false});
        visualizer->GatherWorld();
        context.quadBatch = &quads;
        context.primitiveBatch = &primitives;
    }
    ~LightScene()
    {
        // The visualizer goes before the shared graphics it was created after; left to the member
        // destructors, it would outlive them.
        visualizer.reset();
        vek::GameGraphics::Shutdown();
    }

    vek::bench::Content& content;
    vek::SystemComponents components;
    std::shared_ptr<vek::Persistent> persistent;
    vek::GameSession session;
    vek::World world;
    std::unique_ptr<vek::Visualizer> visualizer;
    vek::QuadBatch quads{2047};
    vek::PrimitiveBatch primitives;
    vek::DrawContext context;
};

void RenderLightMap(benchmark::State& state)
{
    LightScene scene;
    CountingDevice device;
    // Installed after the scene is built, so drawing during setup cannot enter the count.
    vek::ScopedGraphicsDevice installed(device);
    for (auto _ : state)
        scene.visualizer->Render(scene.context);
    // The device holds the total of all iterations; kAvgIterations divides it down to quads per
    // frame.
    state.counters["quads"] = benchmark::Counter(double(device.quads), benchmark::Counter::kAvgIterations);
}
BENCHMARK(RenderLightMap)->Unit(benchmark::kMicrosecond);

// The yardstick: as many quads as the pass draws, each written with WriteQuad.
void WriteAsManyQuads(benchmark::State& state)
{
    LightScene scene;
    CountingDevice device;
    {
        vek::ScopedGraphicsDevice installed(device);
        scene.visualizer->Render(scene.context);
    }
    // Read after the counting device's scope has closed, so the timed writes below go elsewhere
    // and the loop's bound stays fixed.
    const int64_t count = device.quads;
    vek::QuadBatch batch(8191);
    const vek::Texture texture = scene.content.assets.FindTexture("Tiles/special/black_soft");
    for (auto _ : state) {
        batch.Begin(vek::kBlendMaxAlpha, vek::fpMatrix4::Identity());
        for (int64_t q = 0; q < count; ++q)
            vek::WriteQuad(batch.AllocateQuad(texture), vek::fpRect(0, 0, 1, 1),
                           vek::fpVector2(float(q), 0.0f), vek::fpVector2(float(q) + 180.0f, 120.0f), 0.0f);
        batch.End();
    }
    state.counters["quads"] = double(count);
}
BENCHMARK(WriteAsManyQuads)->Unit(benchmark::kMicrosecond);

} // namespace
