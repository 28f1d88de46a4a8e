// A whole frame of the battle HUD's main screen: input, update and draw of the tactics screen (action
// bar, crew bar, minimap, money bar, both indicator bars, name label and turn banner) into the recording
// graphics device, over a battle of 8 actors with 4 crew members of 5 actions each and 20 crates on the
// minimap. Its yardstick is the
// bare sprite trees of the same screens (the tactics layout, the banner, the minimap's screen, 4 crew
// icons and 5 action icons) updated and drawn. Their ratio is the HUD's own cost (aim: 1.5 or less, and
// under 0.3 ms of the 2 ms battle frame).
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/device/IGraphicsDevice.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/graphics/text/FontRegistry.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/BlurScreen.h"
#include "engine/ui/menus/MenuItemFactory.h"
#include "game/actions/Action.h"
#include "game/battle/Simulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/hud/ActionsUI.h"
#include "game/hud/UserInterface.h"
#include "game/hud/minimap/MiniMapMenu.h"
#include "game/hud/minimap/MiniMapRenderer.h"
#include "game/hud/tactics/CrewUI.h"
#include "game/hud/tactics/TacticsUI.h"
#include "game/menus/GameWidgetTypes.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/session/game/GameTypeRegistrar.h"
#include "game/space/SpaceGame.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Loot.h"

#include "HudBenchContent.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
// Both lists are looked up by name in the loaded definitions, and their lengths are the icon
// counts WholeHudFrame insists on before it times anything.
const char* const kCrew[] = {"ava", "bosun", "marlow", "crew_gunner"};
const char* const kActions[] = {"guard", "grenade", "overwatch", "field_heal", "quick_patch"};
constexpr int kEnemies = 4;
constexpr int kMiniMapIcons = 20;

// A complete battle with its HUD, drawn into a recording device. Both benchmarks build one: RunHud
// runs the real screens for a frame, while RunBare updates and draws only sprite trees made from
// the same layouts, through the same quad batch, so the two timings can be compared.
class HudScreen
{
public:
    HudScreen()
    {
        // The space game and the HUD are constructed from m_components, so its pointers have to be
        // set before either is made.
        m_components.assetHandler = &m_assets;
        m_components.fontRegistry = &m_fonts;
        m_assets.LoadDefinitions();
        m_fonts.LoadFontList("Fonts", m_assets);
        m_persistent->Difficulty = "Regular";
        m_session = std::make_unique<vek::GameSession>(m_persistent);
        m_world = std::make_unique<vek::World>(m_session.get());
        m_world->HudAlpha = 1.0f;
        m_space = std::make_unique<vek::SpaceGame>(m_components, *m_session);
        // The HUD and the simulator need each other, so this takes two steps: the simulator is
        // constructed on the HUD, then CreateScreens gives the HUD the simulator and the space
        // game.
        m_hud = std::make_unique<vek::UserInterface>(m_components, *m_world);
        m_simulator = std::make_unique<vek::Simulator>(*m_world, *m_hud);
        m_hud->CreateScreens(*m_space, *m_simulator);
        m_session->SetGameState(vek::GameState::Combat);
        // The player's faction sits at index 0 and the current index is 0, so the battle stands in
        // the crew's turn.
        m_world->TurnFactions = {m_world->PlayerFaction, "pirates"};
        m_world->CurrentFactionIndex = 0;
        for (const char* name : kCrew)
            AddActor(name, true);
        for (int i = 0; i < kEnemies; ++i)
            AddActor("pirate_grunt", false);
        m_world->SelectedTurnActor = 0;
        // The camera sits at the centre of its 1920 x 1080 viewport. UpdateTransform comes last,
        // once both values are set.
        m_world->Camera.position = vek::fpVector2(960.0f, 540.0f);
        m_world->Camera.viewport = vek::fpRect(0.0f, 0.0f, 1920.0f, 1080.0f);
        m_world->Camera.UpdateTransform();
        // The minimap finds its icons in the texture cache only.
        m_assets.GetTexture("Icons/Minimap/crate");
        // Two rows of ten crates: x runs from 480 to 1344 in steps of 96, y is 400 or 600. Crate
        // 13 stands at 768, 600.
        for (int i = 0; i < kMiniMapIcons; ++i)
            AddCrate(vek::fpVector2(96.0f * float(i % 10) + 480.0f, 200.0f * float(i / 10) + 400.0f));
        m_hud->SetTurnText("crew");
        m_context.quadBatch = &m_batch;
        m_context.primitiveBatch = &m_primitives;
        m_info.dt = kFrameTime;
    }

    // The HUD goes first because it was given the simulator and the space game; the world and then
    // the session follow, as the objects released earlier were built on them. Plain member
    // destruction would release the simulator before the HUD.
    ~HudScreen()
    {
        m_hud.reset();
        m_simulator.reset();
        m_space.reset();
        m_world.reset();
        m_session.reset();
    }

    // The quads drawn.
    int32_t RunHud()
    {
        vek::UserInput input;
        input.pointer.position = vek::fpVector2(960.0f, 400.0f);
        m_hud->HandleInput(input);
        m_hud->Update(m_info);
        // Cleared after the update and just before drawing, so the count returned covers this
        // frame's quads alone.
        NewFrame();
        m_hud->Draw(m_context);
        return m_batch.GetQuadCount();
    }

    // Makes the yardstick's sprites from the HUD's own sprite managers, so they share its layouts.
    // With a minimap there are 12 trees: status, turn banner, minimap, four crew icons and five
    // action icons. The minimap's sprite comes from that menu's own manager.
    std::vector<vek::SpritePtr> MakeBareTrees() const
    {
        const vek::SpriteManager* ui = m_hud->GetTacticsUI()->GetLayoutNode()->manager;
        std::vector<vek::SpritePtr> trees = {ui->CreateSprite("ui_tactics_status"),
                                             ui->CreateSprite("ui_turn")};
        if (const vek::MiniMapMenu* miniMap = m_hud->GetTacticsUI()->GetMiniMap())
            trees.push_back(miniMap->GetLayoutNode()->manager->CreateSprite("menu_minimap"));
        for (size_t i = 0; i < std::size(kCrew); ++i)
            trees.push_back(ui->CreateSprite("crew_icon_wrapper"));
        for (size_t i = 0; i < std::size(kActions); ++i)
            trees.push_back(ui->CreateSprite("action_wrapper"));
        return trees;
    }

    // One Begin and End pair encloses all the trees, and no input is handled. The trees advance by
    // the same time step as the HUD, so their animations move at an equal pace.
    int32_t RunBare(const std::vector<vek::SpritePtr>& trees)
    {
        NewFrame();
        m_batch.Begin(vek::kBlendAlpha, vek::fpMatrix4::Identity());
        for (const vek::SpritePtr& tree : trees) {
            tree->Update(kFrameTime);
            tree->Draw(m_batch);
        }
        m_batch.End();
        return m_batch.GetQuadCount();
    }

    size_t CrewIcons() const { return m_hud->GetTacticsUI()->GetCrewUI()->GetIcons().size(); }
    size_t ActionIcons() const { return m_hud->GetTacticsUI()->GetActionsUI()->GetEntries().size(); }
    // Counts only entries marked visible, since the map may also hold hidden ones, and gives 0
    // while there is no minimap or map yet.
    size_t MiniMapIcons() const
    {
        const vek::MiniMapMenu* miniMap = m_hud->GetTacticsUI()->GetMiniMap();
        if (!miniMap || !miniMap->GetMap())
            return 0;
        size_t visible = 0;
        for (const auto& [key, entry] : miniMap->GetMap()->GetIcons())
            visible += entry.visible ? 1 : 0;
        return visible;
    }

private:
    // The static makes the content load once per process, however many HudScreens are built. It
    // returns a value only so that a member initialiser can call it.
    static bool LoadContent()
    {
        static const bool loaded = [] {
            vek::bench::LoadHudContent("vek-bench-hud-frame");
            return true;
        }();
        return loaded;
    }

    // The recorder keeps every draw; left to grow, its allocations would be timed instead of the screens.
    void NewFrame()
    {
        m_device.ClearRecords();
        // Quad counts are read straight from the batch, so it must start each frame empty.
        m_batch.Reset();
    }

    void AddCrate(const vek::fpVector2& position)
    {
        auto made =
            std::make_unique<vek::Loot>(vek::GameObjectDefinition::GetTable().Find("cargo_crate"), m_random);
        made->Body.SetPosition(position);
        // Position and id are set while the crate is still owned here; AddEntity then takes it
        // over.
        m_world->AssignEntityId(*made);
        m_world->AddEntity(std::move(made));
    }

    // Adds one actor at full health with one action left. Crew members also join the campaign
    // party and the turn lists, and receive every action in kActions; enemies are only placed in
    // the world.
    void AddActor(const char* name, bool crew)
    {
        auto made = std::make_unique<vek::Actor>(vek::ActorDefinition::GetTable().Find(name), m_random);
        made->Faction = vek::const_string_ref(crew ? m_world->PlayerFaction : std::string("pirates"));
        made->HitPoints = made->ActorDef->hitPoints;
        made->ActionsLeft = 1;
        m_world->AssignEntityId(*made);
        // The pointer is moved away by this call, so the rest of the method works through the
        // returned reference.
        vek::Actor& actor = static_cast<vek::Actor&>(m_world->AddEntity(std::move(made)));
        if (!crew)
            return;
        vek::Persistent& campaign = m_session->GetPersistent();
        campaign.Items.Party.push_back(campaign.Items.AddName(campaign.Items.Crew, name));
        for (const char* action : kActions) {
            // A fresh Action with its own id for each crew member: four members with five actions
            // make 20 separate objects.
            vek::ActionPtr made(new vek::Action(vek::ActionDefinition::GetTable().Find(action)));
            made->Id = m_world->AssignActionId();
            actor.Actions.push_back(made);
        }
        m_world->CrewIds.push_back(actor.Id);
        m_world->TurnActorIds.push_back(actor.Id);
    }

    // Members are initialised in the order declared, so standing first makes the content load
    // before the assets, fonts and session are constructed.
    const bool m_loaded = LoadContent();
    vek::RecordingDevice m_device;
    // Installed right after the device it refers to and ahead of the assets and batches, so it is
    // in place while they are built and outlives them on the way down.
    vek::ScopedGraphicsDevice m_installed{m_device};
    // A fixed seed gives every HudScreen the same random sequence, so runs stay comparable.
    vek::Random m_random{7};
    vek::AssetHandler m_assets;
    vek::FontRegistry m_fonts;
    vek::SystemComponents m_components;
    std::shared_ptr<vek::Persistent> m_persistent = std::make_shared<vek::Persistent>();
    std::unique_ptr<vek::GameSession> m_session;
    std::unique_ptr<vek::World> m_world;
    std::unique_ptr<vek::SpaceGame> m_space;
    std::unique_ptr<vek::UserInterface> m_hud;
    std::unique_ptr<vek::Simulator> m_simulator;
    vek::QuadBatch m_batch{4096};
    vek::PrimitiveBatch m_primitives;
    vek::DrawContext m_context;
    vek::UpdateInfo m_info;
};

void WholeHudFrame(benchmark::State& state)
{
    HudScreen screen;
    // Two untimed frames let the screens build their icons before the check below counts them, and
    // keep first-frame work out of the timing.
    screen.RunHud();
    screen.RunHud();
    // A HUD with missing icons would look faster than it is, so anything but 4 crew icons, 5
    // action icons and 20 visible crates marks the run as failed, and the timed loop is then
    // skipped.
    if (screen.CrewIcons() != std::size(kCrew) || screen.ActionIcons() != std::size(kActions) ||
        screen.MiniMapIcons() != kMiniMapIcons)
        state.SkipWithError(("the bars built " + std::to_string(screen.CrewIcons()) + " crew and " +
                             std::to_string(screen.ActionIcons()) + " action icons, the minimap shows " +
                             std::to_string(screen.MiniMapIcons()))
                                .c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(screen.RunHud());
}
BENCHMARK(WholeHudFrame)->Unit(benchmark::kMicrosecond);

void BareScreenTrees(benchmark::State& state)
{
    HudScreen screen;
    // Made once outside the loop, so only updating and drawing are timed. Being declared after the
    // screen, the trees are released before the HUD whose managers created them.
    const std::vector<vek::SpritePtr> trees = screen.MakeBareTrees();
    for (auto _ : state)
        benchmark::DoNotOptimize(screen.RunBare(trees));
}
BENCHMARK(BareScreenTrees)->Unit(benchmark::kMicrosecond);

} // namespace
