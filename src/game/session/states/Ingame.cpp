/*
 * Runs a play session as an application state, split between the main thread and the worker.
 * StartGame posts the build job, whose result comes back through the pumped queue to
 * OnGameCreated; from then on Update goes through the loading phases first and reaches the Game
 * only when they let it. Jobs hold the shared block instead of the state, so a result that arrives
 * after destruction is dropped. m_running is 1 only from a successful build until the next
 * restart, and the busy test, input and drawing depend on it.
 */
#include "game/session/states/Ingame.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/containers/PooledObjectThreadSafe.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/system/SystemStates.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/work/WorkQueues.h"
#include "game/menus/frontend/LoadingMenu.h"
#include "game/menus/frontend/ScreenFill.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/Game.h"
#include "game/session/game/GameSession.h"
#include "game/session/saves/ProfileList.h"
#include "game/session/states/DefinitionStages.h"
#include "game/world/levels/PatchsetCache.h"

#include <atomic>
#include <utility>

namespace vek {

// Each lambda that needs it keeps its own shared_ptr copy, so the block can outlast the state; the
// raw pointer is tested before each use.
struct Ingame::Shared
{
    // Set on the worker, where the failed load raises its event.
    std::atomic<bool> loadFailed{false};
    // Main thread only: null once the state is gone.
    Ingame* state = nullptr;
};

namespace {

constexpr int32_t kSwitchWithFade = 1;
constexpr int32_t kFadeIn = 0;
constexpr int32_t kFadeToColour = 1;
constexpr int32_t kAchievementSpanProfile = 1;
constexpr float kNoTimeLimit = -1.0f;

// A new campaign record carrying the current slot's summary.
std::shared_ptr<Persistent> RecordForCurrentSlot(SystemComponents& components)
{
    auto record = std::make_shared<Persistent>();
    if (components.profileList)
        record->Header() = components.profileList->GetCurrentSlot().header;
    return record;
}

} // namespace

Ingame::Ingame(System::MessageHandler sendMessage, SystemComponents& components)
    : m_components(components), m_shared(std::make_shared<Shared>()), m_sendMessage(std::move(sendMessage))
{
    m_fade.Start(Color4Black(), kFadeIn, kFadeTime);
    m_fade.SetScreen(-1);
    m_shared->state = this;
    // The flag is set at once on the raising thread, which makes Update, Draw, PreDraw and
    // HandleInput leave the Game alone. The request for the menus waits for the main thread,
    // because the state pointer is read only there.
    m_connections.push_back(LoadFailedEvent.Connect([shared = m_shared] {
        shared->loadFailed = true;
        GetPumpedWorkQueue()->Post([shared] {
            if (shared->state)
                shared->state->m_sendMessage({kSwitchWithFade, System::kStateMenus});
        });
    }));
    m_connections.push_back(RestartGameEvent.Connect(this, &Ingame::OnRestartRequested));
    m_connections.push_back(QuitGameEvent.Connect(this, &Ingame::OnQuit));
    m_connections.push_back(FinaleEvent.Connect(this, &Ingame::OnFinale));
    m_loadingMenu = MakeLoadingMenu(components);
    m_loadingMenu->StartLoading();
    // Here rather than on the worker: the store and the user defaults are the main thread's alone.
    if (SettingsHandler* settings = SettingsHandler::Instance())
        settings->SaveToUserDefaults();
    if (AssetHandler* assets = components.assetHandler) {
        assets->LoadAssetSetAsync(const_string_ref("common"), {}, *GetPumpedWorkQueue());
        assets->LoadAssetSetAsync(const_string_ref("ingame"), {}, *GetPumpedWorkQueue());
    }
    // Queued ahead of the build job that StartGame posts below, as building a Game comes after the
    // definitions are loaded.
    GetThreadedWorkQueue()->Post(&LoadDefinitionStage3);
    AchievementProgress::Instance().ResetCounters(kAchievementSpanProfile);
    StartGame();
}

Ingame::~Ingame()
{
    m_shared->state = nullptr;
    // With the state pointer cleared, a build still under way will no longer reach OnGameCreated,
    // which otherwise turns this setting off again, so it is done here.
    if (m_running != 1)
        SetMainThreadSleepsForWorker(false);
    m_game.reset();
    ClearPatchsetCache();
    PooledObjectThreadSafe::TrimPools();
}

void Ingame::StartGame()
{
    // Zero keeps IsBusy true until OnGameCreated sets 1, which holds Update in the loading phases
    // while m_game is null. The old Game is destroyed before the flush, so its hold on assets has
    // ended by then.
    m_running = 0;
    m_game.reset();
    if (m_components.assetHandler)
        m_components.assetHandler->Flush(0);
    // The job reaches the state only through the main-thread queue: the state may be gone by the time the
    // Game is built, and only the main thread touches it. What the build needs of the settings and of the
    // global generator is taken here, on the main thread.
    GetThreadedWorkQueue()->Post([shared = m_shared, &components = m_components,
                                  carried = std::exchange(m_carriedPersistent, nullptr),
                                  start = GameStart::Take()] {
        const std::shared_ptr<Persistent> record = carried ? carried : RecordForCurrentSlot(components);
        // The extra shared_ptr keeps the posted lambda copyable, which a captured unique_ptr would
        // not. If the state is gone, the Game is destroyed with the last copy.
        auto game = std::make_shared<std::unique_ptr<Game>>();
        bool built = true;
        try {
            *game = std::make_unique<Game>(components, record, start);
        } catch (const std::exception& error) {
            LogHandler::Log(LogChannel::kSystem, LogHandler::kError,
                            std::string("Ingame: the game could not be started: ") + error.what());
            built = false;
        }
        GetPumpedWorkQueue()->Post([shared, game, built] {
            if (shared->state)
                shared->state->OnGameCreated(std::move(*game), built);
        });
    });
    SetMainThreadSleepsForWorker(true);
}

void Ingame::OnGameCreated(std::unique_ptr<Game> game, bool built)
{
    // Done before the result is looked at, so a failed build ends the setting made by StartGame
    // too.
    SetMainThreadSleepsForWorker(false);
    m_game = std::move(game);
    // On failure m_running stays 0, so IsBusy remains true and the overlay stays up until the
    // state is replaced.
    if (!built) {
        ShowPopupOk(LocalizationHandler::LineOrKey("popup_game_start_failed_title"),
                    LocalizationHandler::LineOrKey("popup_game_start_failed_text"), kNoTimeLimit);
        m_sendMessage({kSwitchWithFade, System::kStateMenus});
        return;
    }
    m_running = 1;
    m_game->InitGraphics();
    // Until the crew's ship leads there between missions.
    const SettingsHandler* settings = SettingsHandler::Instance();
    if (settings && settings->Has(kStartOnSpaceMapSetting) && settings->GetBool(kStartOnSpaceMapSetting) &&
        !m_game->HasLoadFailed())
        m_game->GetSession().EnterSpaceMap();
    m_fade.Restart(kFadeIn);
}

bool Ingame::IsBusy() const
{
    return m_running != 1 || (m_game && m_game->IsLoading());
}

// Phase 0 is idle, 1 waits out the fade to black, 2 has the overlay up; the loop lets a phase
// change take effect within the same update. With updates of 0.1 s, an encounter load moves 0 to 1
// and returns; the 0.25 s fade is over at the third update after that, which goes on to phase 2.
// Once nothing is busy and the overlay is hidden, phase 0 returns.
bool Ingame::UpdateLoading(float dt)
{
    const bool busy = IsBusy();
    for (;;) {
        if (m_loadingPhase == 0) {
            if (!busy)
                return true;
            m_loadingMenu->Show(m_game ? m_game->GetLoadingText() : std::string());
            // While a Game is being built m_game is null, so there is nothing to fade out and
            // phase 1 is skipped, as it is for a bar visit.
            if (m_game && !m_game->IsLoadingBarVisit()) {
                m_fade.Restart(kFadeToColour);
                m_loadingPhase = 1;
                m_loadingMenu->Update(dt);
                return false;
            }
            m_loadingPhase = 2;
        } else if (m_loadingPhase == 1) {
            if (!m_fade.IsDone()) {
                m_loadingMenu->Update(dt);
                return false;
            }
            m_loadingPhase = 2;
        } else {
            // Hide only starts the end of this phase: it lasts until IsHidden agrees, and the
            // overlay keeps being updated meanwhile.
            if (!busy)
                m_loadingMenu->Hide();
            if (m_loadingMenu->IsHidden()) {
                m_loadingPhase = 0;
                m_fade.Restart(kFadeIn);
                return true;
            }
            m_loadingMenu->Update(dt);
            return false;
        }
    }
}

void Ingame::Update(const UpdateInfo& info)
{
    if (m_shared->loadFailed)
        return;
    m_fade.Update(info.dt);
    if (!UpdateLoading(info.dt))
        return;
    // The record is fetched before StartGame destroys the Game that hands it out; the shared
    // pointer keeps it alive until the build job takes it over.
    if (m_restartRequested) {
        m_restartRequested = false;
        m_carriedPersistent = m_game->GetSession().GetSharedPersistent();
        StartGame();
        return;
    }
    m_game->Update(info);
}

// Phase 2 counts as not shown even when loading is over, so Draw keeps the overlay on screen until
// it has hidden.
bool Ingame::IsGameShown() const
{
    return m_running == 1 && m_game && !m_game->IsLoading() && m_loadingPhase != 2;
}

void Ingame::Draw(DrawContext& context)
{
    if (m_shared->loadFailed)
        return;
    if (IsGameShown()) {
        m_game->Render(context);
        if (context.primitiveBatch)
            m_fade.Draw(*context.primitiveBatch, context.screenIndex);
        return;
    }
    // In single display mode only the draw for screen 0 fills, so draws for other screens leave
    // what is already there.
    if (context.screenIndex == 0 || !Screen::IsSingleDisplayMode())
        FillScreen(context, ColorBlack());
    m_loadingMenu->Draw(context);
}

void Ingame::PreDraw(DrawContext& context)
{
    // Unlike IsGameShown, this ignores the loading phase, so the Game's pre-draw already runs
    // while the overlay is still hiding.
    if (!m_shared->loadFailed && m_running == 1 && m_game && !m_game->IsLoading())
        m_game->PreDraw(context);
}

bool Ingame::HandleInput(UserInput& input)
{
    // The Game goes on updating and drawing after a quit or finale request; m_leaving only keeps
    // further input from it during the switch.
    if (!m_game || m_shared->loadFailed || m_leaving || m_running != 1 || m_game->IsLoading())
        return false;
    return m_game->HandleInput(input);
}

void Ingame::OnRestartRequested()
{
    // Only noted here and acted on in the next Update that gets past loading: StartGame destroys
    // the Game, which may still be on the call stack when the event is raised.
    m_restartRequested = true;
}

void Ingame::OnQuit()
{
    m_leaving = true;
    m_sendMessage({kSwitchWithFade, System::kStateMenus});
}

void Ingame::OnFinale()
{
    m_leaving = true;
    m_sendMessage({kSwitchWithFade, System::kStateIntro});
}

} // namespace vek
