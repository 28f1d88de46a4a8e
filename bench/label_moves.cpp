// 200 labels of two lines each, updated and drawn every frame with half of them moving, beside their
// yardstick, the same 200 at rest. A move only shifts a label's transform, so the ratio must stay near 1
// (aim: 1.2 or less); a layout per move would multiply it.
#include "../tests/support/FakeFont.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/menus/MenuComponents.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLabels = 200;
constexpr int kCharacters = 40;

class LabelScreen
{
public:
    LabelScreen()
    {
        for (int i = 0; i < kLabels; ++i) {
            auto label = std::make_shared<vek::Label>(&m_context, m_root.get(), vek::MenuItemDesc::Empty(), nullptr,
                                                      vek::MenuItem::kNeverFocusable);
            label->SetFont(m_font.get());
            label->SetText("Label " + std::to_string(i) + " reports the crew's status now");
            label->SetRect(Place(i, 0.0f));
            m_root->AddChild(label);
            m_labels.push_back(label);
        }
    }

    // One frame: half the labels shift by `shift` units, then everything updates and draws.
    void Frame(float shift)
    {
        for (int i = 0; i < kLabels; i += 2)
            m_labels[static_cast<size_t>(i)]->SetRect(Place(i, shift));
        m_root->Update(m_info);
        m_batch.Reset();
        m_root->Draw(m_draw);
        benchmark::DoNotOptimize(m_batch.GetQuadCount());
    }

private:
    static vek::fpRect Place(int i, float shift)
    {
        return vek::fpRect(static_cast<float>(i % 8) * 240.0f + shift, static_cast<float>(i / 8) * 42.0f, 230.0f,
                           40.0f);
    }

    vek::AssetHandler m_assets;
    vek::MenuComponents m_context{&m_assets, nullptr, nullptr, nullptr, "", ""};
    std::shared_ptr<vek::Font> m_font = vek::test::MakeFakeFont(10, 20);
    std::shared_ptr<vek::MenuItem> m_root = std::make_shared<vek::MenuItem>(vek::fpRect(0, 0, 1920, 1080));
    std::vector<std::shared_ptr<vek::Label>> m_labels;
    vek::QuadBatch m_batch{kLabels * kCharacters + 1};
    vek::DrawContext m_draw{0, 0.0f, &m_batch, nullptr};
    vek::UpdateInfo m_info{};
};

void HalfTheLabelsMoving(benchmark::State& state)
{
    LabelScreen screen;
    float shift = 0.0f;
    for (auto _ : state) {
        shift = shift == 0.0f ? 10.0f : 0.0f;
        screen.Frame(shift);
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(HalfTheLabelsMoving)->Unit(benchmark::kMicrosecond);

void AllLabelsAtRest(benchmark::State& state)
{
    LabelScreen screen;
    for (auto _ : state)
        screen.Frame(0.0f);
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(AllLabelsAtRest)->Unit(benchmark::kMicrosecond);

} // namespace
