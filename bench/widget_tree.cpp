// A 300-part menu screen: building its widget tree, and one update and draw of it, beside its yardstick,
// the bare sprite tree's own Update and Draw of the same layout. Their ratio is the widgets' own cost
// (aim: 1.5 or less).
#include "WidgetBench.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kParts = 300;

const vek::SpriteSetData& Layout()
{
    static const vek::SpriteSetData set = [] {
        std::string text = R"(<SpriteSet><Sprite Name="screen" Frames="60">)";
        for (int i = 0; i < kParts; ++i)
            text += vek::bench::GridPart("panel_" + std::to_string(i) + "__align$se", i);
        text += "</Sprite></SpriteSet>";
        return vek::bench::ReadLayout(text);
    }();
    return set;
}

void BuildWidgetTree(benchmark::State& state)
{
    for (auto _ : state) {
        const vek::SpritePtr tree = vek::bench::MakeTree(Layout());
        benchmark::DoNotOptimize(vek::bench::MakeWidgets(*tree));
    }
    state.SetItemsProcessed(state.iterations() * kParts);
}
BENCHMARK(BuildWidgetTree)->Unit(benchmark::kMicrosecond);

void UpdateAndDrawWidgets(benchmark::State& state)
{
    const vek::SpritePtr tree = vek::bench::MakeTree(Layout());
    const auto root = vek::bench::MakeWidgets(*tree);
    vek::bench::BenchFrame frame(kParts + 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(frame.Run(*root));
    state.SetItemsProcessed(state.iterations() * kParts);
}
BENCHMARK(UpdateAndDrawWidgets)->Unit(benchmark::kMicrosecond);

void UpdateAndDrawBareTree(benchmark::State& state)
{
    const vek::SpritePtr tree = vek::bench::MakeTree(Layout());
    vek::bench::BenchFrame frame(kParts + 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(frame.Run(*tree));
    state.SetItemsProcessed(state.iterations() * kParts);
}
BENCHMARK(UpdateAndDrawBareTree)->Unit(benchmark::kMicrosecond);

} // namespace
