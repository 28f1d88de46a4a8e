// A scroll area of 1,000 parts scrolled to a new offset, updated and drawn every frame, beside its
// yardstick: the bare sprite tree of the same parts moved by the same offset, updated and drawn. Their
// ratio is what the list adds (aim: 1.5 or less).
#include "BenchTexture.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/QuadBatch.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteSetReader.h"
#include "engine/runtime/UpdateInfo.h"
#include "engine/ui/MenuItemFactory.h"
#include "engine/ui/ScrollArea.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr int kParts = 1000;

const vek::SpriteSetData& Layout()
{
    static const vek::SpriteSetData set = [] {
        std::string text = R"(<SpriteSet><Sprite Name="screen"><Node Name="scrollarea_list">)"
                           R"(<Shape Name="bounds" Rect="0,0,1920,1080"/>)";
        for (int i = 0; i < kParts; ++i) {
            const std::string x = std::to_string(i % 20 * 90), y = std::to_string(i / 20 * 70);
            text += "<Node Name=\"row" + std::to_string(i) + "\" Image=\"img\"><Key Frame=\"0\" X=\"" + x + "\" Y=\"" +
                    y + "\"/><Shape Name=\"bounds\" Rect=\"0,0,80,60\"/></Node>";
        }
        text += "</Node></Sprite></SpriteSet>";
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

// The scroll offset of frame i: back and forth over the list's 2,400 units of overflow.
float Offset(int64_t frame)
{
    return 1200.0f + 1200.0f * std::sin(static_cast<float>(frame) * 0.05f);
}

void ScrollingArea(benchmark::State& state)
{
    vek::MenuItemFactory::RegisterBuiltins();
    // The area clips on screen 0.
    vek::Screen::SetScreens({vek::Screen(vek::fpRect(0, 0, 1920, 1080), 1920, 1080)});
    const vek::SpritePtr tree = MakeTree();
    const auto root = std::make_shared<vek::MenuItem>(nullptr, nullptr, vek::MenuItemDesc::Empty(), tree.get(), 0,
                                                      vek::fpRect(0, 0, 1920, 1080));
    auto* area = root->FindChild<vek::ScrollArea>("scrollarea_list");
    vek::QuadBatch batch(kParts + 1);
    vek::DrawContext context;
    context.quadBatch = &batch;
    vek::UpdateInfo info;
    info.dt = 1.0f / 60.0f;
    int64_t frame = 0;
    for (auto _ : state) {
        area->target = vek::fpVector2(0.0f, Offset(frame++));
        area->ResetScroll();
        root->Update(info);
        batch.Reset();
        root->Draw(context);
        benchmark::DoNotOptimize(batch.GetQuadCount());
    }
    state.SetItemsProcessed(state.iterations() * kParts);
}
BENCHMARK(ScrollingArea)->Unit(benchmark::kMicrosecond);

void MovedBareTree(benchmark::State& state)
{
    const vek::SpritePtr tree = MakeTree();
    vek::Sprite& list = *tree->children.front();
    vek::QuadBatch batch(kParts + 1);
    int64_t frame = 0;
    for (auto _ : state) {
        list.placement = vek::fpVector2(0.0f, -Offset(frame++));
        tree->Update(1.0f / 60.0f);
        batch.Reset();
        tree->Draw(batch);
        benchmark::DoNotOptimize(batch.GetQuadCount());
    }
    state.SetItemsProcessed(state.iterations() * kParts);
}
BENCHMARK(MovedBareTree)->Unit(benchmark::kMicrosecond);

} // namespace
