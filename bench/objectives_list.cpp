// The HUD's objective list at rest with 8 rows, updated and drawn each frame, beside its yardstick, the
// bare sprite trees of the same 8 rows updated and drawn. A still list lays nothing out and slides nothing,
// so its own cost over the trees is the widgets' walk and the rows' alphas (aim: 1.3 or less). Labels draw
// no text here (no fonts), so the ratio is the list's, not the text's.
#include "HudBenchContent.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/IGraphicsDevice.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/Menu.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/menus/mission/ObjectiveEntryItem.h"
#include "game/menus/mission/ObjectivesList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 8;
constexpr float kDt = 1.0f / 60.0f;

class ObjectivesScreen
{
public:
    ObjectivesScreen()
    {
        m_assets.LoadDefinitions();
        m_status = std::make_unique<vek::Menu>(&m_context, "UI/ui", "ui_status");
        m_list = m_status->FindChild<vek::ObjectivesList>("objectives_ui_status");
        if (m_list == nullptr)
            return;
        for (int i = 0; i < kRows; ++i)
            m_list->SetObjective(i, "objective_" + std::to_string(i), "objective_clear_the_deck", "", i, 9);
        const auto sprites = m_assets.Get<vek::SpriteManager>(vek::const_string_ref("UI/ui"));
        for (int i = 0; i < kRows; ++i)
            m_trees.push_back(sprites->CreateSprite(vek::ObjectiveEntryItem::kSpriteName));
        m_draw.quadBatch = &m_batch;
        m_info.dt = kDt;
        // Slid in and faded in: from here on the list stands still.
        for (int i = 0; i < 60; ++i)
            ListFrame();
    }

    bool IsReady() const { return m_list != nullptr && int(m_list->GetEntries().size()) == kRows; }
    int32_t Layouts() const { return m_list->GetLayoutCount(); }

    void ListFrame()
    {
        m_list->Update(m_info);
        m_batch.Reset();
        m_list->Draw(m_draw);
        benchmark::DoNotOptimize(m_batch.GetQuadCount());
    }
    void TreeFrame()
    {
        m_batch.Reset();
        for (const vek::SpritePtr& tree : m_trees) {
            tree->Update(kDt);
            tree->Draw(m_batch);
        }
        benchmark::DoNotOptimize(m_batch.GetQuadCount());
    }

private:
    static bool LoadContent()
    {
        static const bool loaded = [] {
            vek::bench::LoadHudContent("vek-bench-objectives-list");
            return true;
        }();
        return loaded;
    }

    const bool m_loaded = LoadContent();
    vek::RecordingDevice m_device;
    vek::ScopedGraphicsDevice m_installed{m_device};
    vek::AssetHandler m_assets;
    vek::MenuComponents m_context{&m_assets, nullptr, nullptr, nullptr, "", ""};
    std::unique_ptr<vek::Menu> m_status;
    vek::ObjectivesList* m_list = nullptr;
    std::vector<vek::SpritePtr> m_trees;
    vek::QuadBatch m_batch{256};
    vek::DrawContext m_draw;
    vek::UpdateInfo m_info;
};

void StillObjectivesList(benchmark::State& state)
{
    ObjectivesScreen screen;
    if (!screen.IsReady()) {
        state.SkipWithError("the status layout has no objective list");
        return;
    }
    const int32_t layouts = screen.Layouts();
    for (auto _ : state)
        screen.ListFrame();
    if (screen.Layouts() != layouts)
        state.SkipWithError("a still list laid its rows out again");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(StillObjectivesList)->Unit(benchmark::kMicrosecond);

void BareRowTrees(benchmark::State& state)
{
    ObjectivesScreen screen;
    for (auto _ : state)
        screen.TreeFrame();
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BareRowTrees)->Unit(benchmark::kMicrosecond);

} // namespace
