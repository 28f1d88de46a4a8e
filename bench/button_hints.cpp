// Four input hints sent to the hint panel every frame, as a simulator keeps its prompts shown, beside their
// yardstick: the same panel holding the same hints without being sent them. An equal list costs one
// comparison per hint, so the ratio must stay near 1 (aim: 1.1 or less); a copy or a rebuild per call would
// multiply it.
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/text/FontRegistry.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuItemFactory.h"
#include "game/battle/Simulator.h"
#include "game/hud/ButtonsUI.h"
#include "game/hud/GameUIComponents.h"
#include "game/hud/UserInterface.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
// Style 0 never times out, so the yardstick's hints stay without calls.
constexpr int32_t kStyle = 0;

void LoadContent()
{
    static const bool loaded = [] {
        const std::string user = (std::filesystem::temp_directory_path() / "vek-bench-hints").string();
        vek::FileHandler::Init(VEK_BUNDLE_DIR, user);
        vek::FileHandler::ScanBundle();
        vek::RecordMainThreadAndCpuCount();
        vek::RegisterEngineAssetTypes();
        vek::MenuItemFactory::RegisterBuiltins();
        vek::Screen::SetScreens({vek::Screen(vek::fpRect(0.0f, 0.0f, 1920.0f, 1080.0f), 1920.0f, 1080.0f)});
        vek::SettingsHandler& settings = vek::SettingsHandler::Create();
        settings.LoadDefinitions("Definitions/settings.xml");
        settings.LoadDefinitions("Definitions/settings_game.xml");
        vek::LocalizationHandler::Create().Load("Language");
        vek::LoadFrontEndDefinitions();
        vek::LoadInGameDefinitions();
        return true;
    }();
    (void)loaded;
}

// The bundle's assets and fonts behind the HUD.
struct Services
{
    Services()
    {
        assets.LoadDefinitions();
        fonts.LoadFontList("Fonts", assets);
        components.assetHandler = &assets;
        components.fontRegistry = &fonts;
    }

    vek::AssetHandler assets;
    vek::FontRegistry fonts;
    vek::SystemComponents components;
};

// The hint panel of a battle HUD showing four hints in a row.
struct HintPanel
{
    HintPanel()
        : persistent(std::make_shared<vek::Persistent>()), session(persistent), world(&session),
          hud(services.components, world), simulator(world, hud),
          context(services.components, world, simulator, hud), buttons(&context)
    {
        for (const char* action : {"skip", "activate", "cancel", "end_turn"}) {
            vek::ButtonHint hint;
            hint.label = std::string("Hint for ") + action;
            hint.action = action;
            hints.push_back(hint);
        }
        buttons.SetHintsWithStyle(hints, vek::ButtonsUI::kRow, kStyle);
        Frame();
    }

    void Frame()
    {
        time += kFrameTime;
        buttons.Update(vek::UpdateInfo{kFrameTime, time, false});
    }

    Services services;
    std::shared_ptr<vek::Persistent> persistent;
    vek::GameSession session;
    vek::World world;
    vek::UserInterface hud;
    vek::Simulator simulator;
    vek::GameUIComponents context;
    vek::ButtonsUI buttons;
    std::vector<vek::ButtonHint> hints;
    double time = 0.0;
};

void HintsSentEveryFrame(benchmark::State& state)
{
    LoadContent();
    HintPanel panel;
    // An equal list, not the one the panel keeps, as callers build theirs.
    const std::vector<vek::ButtonHint> sent = panel.hints;
    for (auto _ : state) {
        panel.buttons.SetHintsWithStyle(sent, vek::ButtonsUI::kRow, kStyle);
        panel.Frame();
    }
    state.counters["rebuilds"] = double(panel.buttons.GetRebuilds());
}
BENCHMARK(HintsSentEveryFrame)->Unit(benchmark::kMicrosecond);

// The yardstick: the same frames with nothing sent.
void HintsHeldWithoutCalls(benchmark::State& state)
{
    LoadContent();
    HintPanel panel;
    for (auto _ : state)
        panel.Frame();
    state.counters["rebuilds"] = double(panel.buttons.GetRebuilds());
}
BENCHMARK(HintsHeldWithoutCalls)->Unit(benchmark::kMicrosecond);

} // namespace
