// The battle's action bar with eight actions of one crew member, updated and drawn every frame once its
// icons are built (the path that only keeps them in step with their actions), beside its yardstick, the
// bare sprite trees of the same eight icons updated and drawn. Their ratio is the bar's own cost
// (aim: 1.5 or less).
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/graphics/text/FontRegistry.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/BlurScreen.h"
#include "engine/ui/menus/Menu.h"
#include "engine/ui/menus/MenuItemFactory.h"
#include "game/actions/Action.h"
#include "game/battle/Simulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/hud/ActionsUI.h"
#include "game/hud/GameUIComponents.h"
#include "game/hud/UserInterface.h"
#include "game/menus/GameWidgetTypes.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/session/game/GameTypeRegistrar.h"
#include "game/space/SpaceGame.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include "HudBenchContent.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Used for both the bar and the bare icons, so that the two advance by equal steps.
constexpr float kFrameTime = 1.0f / 60.0f;
// Sample actions, twice over, so that the row holds eight icons.
const char* const kActions[] = {"guard", "grenade", "overwatch", "field_heal"};
// Has to match what AddActor gives the crew member; the benchmark fails if the bar shows another
// number.
constexpr int kIcons = 8;

// The sample bundle's battle screen over a world in the tactics state on the player's turn.
class BarScreen
{
public:
    // Builds the objects from the bottom up: assets and fonts, session, world, HUD, simulator,
    // then the component set the screen is made from. Turn state is set before the screen is
    // created, and the actor is added last.
    BarScreen()
    {
        // The components hold plain pointers to these two members, and are filled in before any
        // object below receives them.
        m_components.assetHandler = &m_assets;
        m_components.fontRegistry = &m_fonts;
        m_assets.LoadDefinitions();
        m_fonts.LoadFontList("Fonts", m_assets);
        // Set before the session is made from this campaign state.
        m_persistent->Difficulty = "Regular";
        m_session = std::make_unique<vek::GameSession>(m_persistent);
        m_world = std::make_unique<vek::World>(m_session.get());
        m_space = std::make_unique<vek::SpaceGame>(m_components, *m_session);
        m_hud = std::make_unique<vek::UserInterface>(m_components, *m_world);
        m_simulator = std::make_unique<vek::Simulator>(*m_world, *m_hud);
        m_game = std::make_unique<vek::GameUIComponents>(m_components, *m_world, *m_simulator, *m_hud);
        m_session->SetGameState(vek::GameState::Combat);
        // Index 0 picks the first entry, the player's own faction, so it is the player's turn.
        m_world->TurnFactions = {m_world->PlayerFaction, "pirates"};
        m_world->CurrentFactionIndex = 0;
        m_screen = std::make_shared<vek::Menu>(m_game.get(), "UI/ui", "ui_tactics_status");
        // The bar belongs to the screen's widget tree; this is only a borrowed pointer to it, and
        // the run methods use it without a check.
        m_bar = m_screen->FindChild<vek::ActionsUI>("actionsui_actionsarea");
        AddActor();
        m_batch.Reset();
        m_context.quadBatch = &m_batch;
        m_info.dt = kFrameTime;
    }

    // The screen goes first, since it was made from m_game, and the world and session go last,
    // after the objects built on them.
    ~BarScreen()
    {
        m_screen.reset();
        m_game.reset();
        m_hud.reset();
        m_simulator.reset();
        m_space.reset();
        m_world.reset();
        m_session.reset();
    }

    // The quads drawn.
    int32_t RunBar()
    {
        // Updating comes first: the first update after the actor is added builds the icons, later
        // ones keep them in step.
        m_bar->Update(m_info);
        // Emptied between update and draw, so the count covers this frame alone and quads do not
        // pile up over the iterations.
        m_batch.Reset();
        m_bar->Draw(m_context);
        return m_batch.GetQuadCount();
    }

    // The eight icons' own trees from the same layout.
    std::vector<vek::SpritePtr> MakeBareIcons() const
    {
        // The trees come from the sprite manager behind the bar's own layout node, so both
        // benchmarks draw the same artwork. They are new sprites, separate from those in the bar.
        std::vector<vek::SpritePtr> trees;
        for (int i = 0; i < kIcons; ++i)
            trees.push_back(m_bar->GetLayoutNode()->manager->CreateSprite("action_wrapper"));
        return trees;
    }

    // The yardstick does the same sprite work with the same time step and batch, but without
    // widgets or actions. What RunBar costs beyond this is the bar's own share.
    int32_t RunBare(const std::vector<vek::SpritePtr>& trees)
    {
        m_batch.Reset();
        for (const vek::SpritePtr& tree : trees) {
            tree->Update(kFrameTime);
            tree->Draw(m_batch);
        }
        return m_batch.GetQuadCount();
    }

    // Meaningful after a first RunBar, which builds the entries.
    size_t IconCount() const { return m_bar->GetEntries().size(); }

private:
    // Before any member: the campaign state reads the definitions when it is made.
    static bool LoadContent()
    {
        // Returns a value only so that it can initialise m_loaded; the static keeps the content
        // from being loaded again for the next BarScreen.
        static const bool loaded = [] {
            vek::bench::LoadHudContent("vek-bench-action-bar");
            return true;
        }();
        return loaded;
    }

    // Adds one crew member who is on turn and selected.
    void AddActor()
    {
        auto made = std::make_unique<vek::Actor>(std::make_shared<vek::ActorDefinition>(), m_random);
        // The same faction as the one on turn, so that the actor counts as the player's.
        made->Faction = vek::const_string_ref(m_world->PlayerFaction);
        made->ActionsLeft = 1;
        // The id is needed below for the turn list, and must be given before the pointer is moved
        // into the world.
        m_world->AssignEntityId(*made);
        vek::Actor& actor = static_cast<vek::Actor&>(m_world->AddEntity(std::move(made)));
        for (int i = 0; i < kIcons; ++i) {
            // The index wraps round the four names: icon 5 is 5 % 4 = 1, "grenade" again. Repeats
            // share a definition but are separate actions.
            vek::ActionPtr action(new vek::Action(vek::ActionDefinition::GetTable().Find(kActions[i % 4])));
            // An id for each action, so that two with the same definition can still be told apart.
            action->Id = m_world->AssignActionId();
            actor.Actions.push_back(action);
        }
        m_world->TurnActorIds = {actor.Id};
        // An index into TurnActorIds, not an actor id: 0 is the one actor listed.
        m_world->SelectedTurnActor = 0;
    }

    // Must stay the first member. Members are initialised in declaration order, and the default
    // value of m_persistent further down already needs the definitions.
    const bool m_loaded = LoadContent();
    vek::Random m_random{7};
    // Declared above everything that reaches them through m_components, so they are destroyed
    // after it.
    vek::AssetHandler m_assets;
    vek::FontRegistry m_fonts;
    vek::SystemComponents m_components;
    std::shared_ptr<vek::Persistent> m_persistent = std::make_shared<vek::Persistent>();
    std::unique_ptr<vek::GameSession> m_session;
    std::unique_ptr<vek::World> m_world;
    std::unique_ptr<vek::SpaceGame> m_space;
    std::unique_ptr<vek::UserInterface> m_hud;
    std::unique_ptr<vek::Simulator> m_simulator;
    std::unique_ptr<vek::GameUIComponents> m_game;
    std::shared_ptr<vek::Menu> m_screen;
    vek::ActionsUI* m_bar = nullptr;
    vek::QuadBatch m_batch{4096};
    vek::DrawContext m_context;
    vek::UpdateInfo m_info;
};

// The library may call this several times to settle the iteration count, and each call builds a
// new screen outside the timed loop.
void UpdateAndDrawActionBar(benchmark::State& state)
{
    BarScreen screen;
    // One untimed frame builds the icons, so the loop measures only the steady state.
    screen.RunBar();
    // After SkipWithError the loop below does not run, so a bar with missing icons reports an
    // error rather than a flattering time.
    if (screen.IconCount() != kIcons)
        state.SkipWithError("the bar did not build its eight icons");
    for (auto _ : state)
        benchmark::DoNotOptimize(screen.RunBar());
    // Counts icons rather than frames: 1000 iterations are 8000 items.
    state.SetItemsProcessed(state.iterations() * kIcons);
}
BENCHMARK(UpdateAndDrawActionBar)->Unit(benchmark::kMicrosecond);

// Makes the full screen as well, because the trees are created from its bar's layout; neither step
// is timed.
void UpdateAndDrawBareIcons(benchmark::State& state)
{
    BarScreen screen;
    // Declared after the screen, so the trees are destroyed before it.
    const std::vector<vek::SpritePtr> trees = screen.MakeBareIcons();
    for (auto _ : state)
        benchmark::DoNotOptimize(screen.RunBare(trees));
    // The same item count as for the bar, which keeps the two rates comparable.
    state.SetItemsProcessed(state.iterations() * kIcons);
}
BENCHMARK(UpdateAndDrawBareIcons)->Unit(benchmark::kMicrosecond);

} // namespace
