// A scroll area of 1,000 parts scrolled to a new offset, updated and drawn every frame, beside its
// yardstick: the bare sprite tree of the same parts moved by the same offset, updated and drawn. Their
// ratio is what the list adds (aim: 1.5 or less).
#include "WidgetBench.h"
#include "engine/graphics/view/Screen.h"
#include "engine/ui/menus/MenuItemFactory.h"
#include "engine/ui/widgets/ScrollArea.h"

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
        for (int i = 0; i < kParts; ++i)
            text += vek::bench::GridPart("row" + std::to_string(i), i);
        text += "</Node></Sprite></SpriteSet>";
        return vek::bench::ReadLayout(text);
    }();
    return set;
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
    const vek::SpritePtr tree = vek::bench::MakeTree(Layout());
    const auto root = vek::bench::MakeWidgets(*tree);
    auto* area = root->FindChild<vek::ScrollArea>("scrollarea_list");
    vek::bench::BenchFrame frame(kParts + 1);
    int64_t index = 0;
    for (auto _ : state) {
        area->target = vek::fpVector2(0.0f, Offset(index++));
        area->ResetScroll();
        benchmark::DoNotOptimize(frame.Run(*root));
    }
    state.SetItemsProcessed(state.iterations() * kParts);
}
BENCHMARK(ScrollingArea)->Unit(benchmark::kMicrosecond);

void MovedBareTree(benchmark::State& state)
{
    const vek::SpritePtr tree = vek::bench::MakeTree(Layout());
    vek::Sprite& list = *tree->children.front();
    vek::bench::BenchFrame frame(kParts + 1);
    int64_t index = 0;
    for (auto _ : state) {
        list.placement = vek::fpVector2(0.0f, -Offset(index++));
        benchmark::DoNotOptimize(frame.Run(*tree));
    }
    state.SetItemsProcessed(state.iterations() * kParts);
}
BENCHMARK(MovedBareTree)->Unit(benchmark::kMicrosecond);

} // namespace
