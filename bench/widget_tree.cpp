// A 300-part menu screen: building its widget tree, and one update and draw of it, beside its yardstick,
// the bare sprite tree's own Update and Draw of the same layout. Their ratio is the widgets' own cost
// (aim: 1.5 or less).
#include "engine/graphics/DrawContext.h"
#include "BenchTexture.h"
#include "engine/graphics/QuadBatch.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteSetReader.h"
#include "engine/runtime/UpdateInfo.h"
#include "engine/ui/MenuItem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kParts = 300;

const vek::SpriteSetData& Layout()
{
    static const vek::SpriteSetData set = [] {
        std::string text = R"(<SpriteSet><Sprite Name="screen" Frames="60">)";
        for (int i = 0; i < kParts; ++i) {
            const std::string x = std::to_string(i % 20 * 90), y = std::to_string(i / 20 * 70);
            text += "<Node Name=\"panel_" + std::to_string(i) + "__align$se\" Image=\"img\"><Key Frame=\"0\" X=\"" +
                    x + "\" Y=\"" + y + "\"/><Shape Name=\"bounds\" Rect=\"0,0,80,60\"/></Node>";
        }
        text += "</Sprite></SpriteSet>";
        static const vek::Texture texture = vek::bench::MakeUploadedTexture();
        return vek::ReadSpriteSet(text, "bench", [](const std::string&) { return texture; });
    }();
    return set;
}

vek::SpritePtr MakeTree()
{
    vek::SpritePtr tree(new vek::Sprite(Layout().sprites[0], nullptr, nullptr));
    tree->Update(0.0f);
    return tree;
}

std::shared_ptr<vek::MenuItem> MakeWidgets(const vek::SpritePtr& tree)
{
    return std::make_shared<vek::MenuItem>(nullptr, nullptr, vek::MenuItemDesc::Empty(), tree.get(), 0,
                                           vek::fpRect(0, 0, 1920, 1080));
}

void BuildWidgetTree(benchmark::State& state)
{
    for (auto _ : state) {
        const vek::SpritePtr tree = MakeTree();
        benchmark::DoNotOptimize(MakeWidgets(tree));
    }
    state.SetItemsProcessed(state.iterations() * kParts);
}
BENCHMARK(BuildWidgetTree)->Unit(benchmark::kMicrosecond);

void UpdateAndDrawWidgets(benchmark::State& state)
{
    const vek::SpritePtr tree = MakeTree();
    const auto root = MakeWidgets(tree);
    vek::QuadBatch batch(kParts + 1);
    vek::DrawContext context;
    context.quadBatch = &batch;
    vek::UpdateInfo info;
    info.dt = 1.0f / 60.0f;
    for (auto _ : state) {
        root->Update(info);
        batch.Reset();
        root->Draw(context);
        benchmark::DoNotOptimize(batch.GetQuadCount());
    }
    state.SetItemsProcessed(state.iterations() * kParts);
}
BENCHMARK(UpdateAndDrawWidgets)->Unit(benchmark::kMicrosecond);

void UpdateAndDrawBareTree(benchmark::State& state)
{
    const vek::SpritePtr tree = MakeTree();
    vek::QuadBatch batch(kParts + 1);
    for (auto _ : state) {
        tree->Update(1.0f / 60.0f);
        batch.Reset();
        tree->Draw(batch);
        benchmark::DoNotOptimize(batch.GetQuadCount());
    }
    state.SetItemsProcessed(state.iterations() * kParts);
}
BENCHMARK(UpdateAndDrawBareTree)->Unit(benchmark::kMicrosecond);

} // namespace
