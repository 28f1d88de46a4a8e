// One update and one draw of a sprite tree of 1,000 nodes (a root over 999 children each with a moving
// image), into a quad batch on the CPU. Its yardstick: a plain loop writing the same 1,000 quads.
#include "BenchTexture.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteSetReader.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kNodes = 1000;

// Builds the sprite set as XML text and has the reader parse it, so the tree goes through the same
// loading as a set read from a file.
vek::SpritePtr MakeTree()
{
    std::string text = R"(<SpriteSet><Sprite Name="root" Frames="60">)";
    // Starts at 1 because the root is itself one of the kNodes. Children sit 40 to a row, 24
    // apart: i = 85 starts at X 120, Y 48 and reaches X 132 at frame 59.
    for (int i = 1; i < kNodes; ++i)
        text += "<Node Image=\"img\" Pivot=\"16,16\"><Key Frame=\"0\" X=\"" + std::to_string(i % 40 * 24) +
                "\" Y=\"" + std::to_string(i / 40 * 24) + "\"/><Key Frame=\"59\" X=\"" +
                std::to_string(i % 40 * 24 + 12) + "\" Rotation=\"90\" Color=\"1,1,1,0.5\"/></Node>";
    text += "</Sprite></SpriteSet>";
    // Static, so the lambda below can return it without a capture.
    static const vek::Texture texture = vek::bench::MakeUploadedTexture();
    // Parsed on the first call only; later calls build a new sprite from the same set.
    static const vek::SpriteSetData set =
        vek::ReadSpriteSet(text, "bench", [](const std::string&) { return texture; });
    return vek::SpritePtr(new vek::Sprite(set.sprites[0], nullptr, nullptr));
}

void UpdateAndDrawTree(benchmark::State& state)
{
    const vek::SpritePtr tree = MakeTree();
    vek::QuadBatch batch(kNodes);
    for (auto _ : state) {
        tree->Update(1.0f / 60.0f);
        // Without this, each pass would add its quads to those of the pass before, in a batch made
        // for kNodes.
        batch.Reset();
        tree->Draw(batch);
        benchmark::DoNotOptimize(batch.GetQuadCount());
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(UpdateAndDrawTree)->Unit(benchmark::kMicrosecond);

void PlainQuadLoop(benchmark::State& state)
{
    const vek::Texture texture = vek::bench::MakeUploadedTexture();
    vek::QuadBatch batch(kNodes);
    float t = 0.0f;
    for (auto _ : state) {
        batch.Reset();
        // Shifts and turns the quads a little further each pass, so their values keep changing as
        // the tree's do.
        t += 0.01f;
        for (int i = 1; i < kNodes; ++i)
            batch.AddTexture(texture, vek::fpRect(0, 0, 32, 32),
                             vek::fpVector2(i % 40 * 24 + t, i / 40 * 24.0f), 0x80ffffffu,
                             vek::fpVector2(16, 16), vek::fpVector2(1, 1), t, 0.0f);
        benchmark::DoNotOptimize(batch.GetQuadCount());
    }
    // Counted by kNodes as in the tree's run, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(PlainQuadLoop)->Unit(benchmark::kMicrosecond);

} // namespace
