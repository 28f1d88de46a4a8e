// One frame of the battle renderer on the null device, beside bench/battle_frame.cpp's whole battle frame:
// Visualizer::Update, Render and RenderOverlay for the generated "pirate_raid" ship with eight actors, their
// effects and thirty more, and ten trails, in combat with the markers over it (health bars, an aim preview
// and its blast ring, a reachable area with a walk then run path and its destination marker, a zone and the
// aim gizmo). The yardstick writes as many quads as the frame drew; the frame should take under 1 ms of
// CPU, half of what a whole battle frame with eight actors may take.
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/batches/QuadBuilder.h"
#include "engine/graphics/device/NullGraphicsDevice.h"
#include "engine/runtime/system/SystemComponents.h"
#include "game/session/game/GameGraphics.h"

#include "BattleMarkers.h"
#include "VisualScene.h"

#include <benchmark/benchmark.h>

namespace {

// Counts the quads the frame hands the device.
class CountingDevice : public vek::NullGraphicsDevice
{
public:
    void Draw(const vek::DrawCommand& command) override { quads += command.vertexCount / 4; }
    int64_t quads = 0;
};

// The light target and lookup before the scene's visualizer takes them.
struct Graphics
{
    Graphics()
    {
        vek::bench::TheContent();
        vek::GameGraphics::Init(components);
    }
    ~Graphics() { vek::GameGraphics::Shutdown(); }
    vek::SystemComponents components;
};

struct FrameScene
{
    FrameScene()
    {
        marked = vek::bench::AddBattleMarkers(scene);
        scene.visualizer->RecreateRenderTargets();
        context.quadBatch = &quads;
        context.primitiveBatch = &primitives;
    }
    void DrawFrame()
    {
        scene.visualizer->Update(vek::UpdateInfo{vek::bench::kFrameTime, 0.0, false});
        scene.visualizer->Render(context);
        scene.visualizer->RenderOverlay(context);
    }

    Graphics graphics;
    vek::bench::Scene scene;
    vek::QuadBatch quads{2047};
    vek::PrimitiveBatch primitives;
    vek::DrawContext context;
    bool marked = false;
};

void VisualizerFrame(benchmark::State& state)
{
    FrameScene frame;
    if (!frame.marked)
        state.SkipWithError("no floor for the path markers");
    CountingDevice device;
    vek::ScopedGraphicsDevice installed(device);
    for (auto _ : state)
        frame.DrawFrame();
    state.counters["quads"] = benchmark::Counter(double(device.quads), benchmark::Counter::kAvgIterations);
}
BENCHMARK(VisualizerFrame)->Unit(benchmark::kMicrosecond);

// The yardstick: as many quads as one frame draws, each written with WriteQuad.
void WriteAFramesQuads(benchmark::State& state)
{
    FrameScene frame;
    CountingDevice device;
    {
        vek::ScopedGraphicsDevice installed(device);
        frame.DrawFrame();
    }
    const int64_t count = device.quads;
    vek::QuadBatch batch(8191);
    const vek::Texture texture = frame.scene.content.assets.FindTexture("Tiles/special/black_soft");
    for (auto _ : state) {
        batch.Begin(vek::kBlendAlpha, vek::fpMatrix4::Identity());
        for (int64_t q = 0; q < count; ++q)
            vek::WriteQuad(batch.AllocateQuad(texture), vek::fpRect(0, 0, 1, 1),
                           vek::fpVector2(float(q), 0.0f), vek::fpVector2(float(q) + 64.0f, 64.0f), 0.0f);
        batch.End();
    }
    state.counters["quads"] = double(count);
}
BENCHMARK(WriteAFramesQuads)->Unit(benchmark::kMicrosecond);

} // namespace
