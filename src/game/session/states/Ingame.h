#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/graphics/view/ScreenFade.h"
#include "engine/runtime/system/StateSurface.h"
#include "engine/runtime/system/SystemMessage.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vek {

class Game;
class LoadingMenu;
struct Persistent;
struct SystemComponents;

// Application state 5: builds the Game of the current profile on the worker behind the loading overlay,
// then runs it, shows the overlay again while an encounter loads (after a 0.25 s fade to black unless it
// is a bar visit) and fades the game in once the overlay is gone. A restart builds a new Game over the
// same campaign record. The game's quit, finale and load-failed events become state requests; a Game
// whose construction throws is reported in a popup and the menus are asked for. Main thread, except the
// build job and the load-failed handler.
class Ingame : public StateSurface
{
public:
    static constexpr float kFadeTime = 0.25f;
    // While set, a campaign shows the space map as soon as it has started.
    static constexpr const char* kStartOnSpaceMapSetting = "Debug.StartOnSpaceMap";

    Ingame(System::MessageHandler sendMessage, SystemComponents& components);
    ~Ingame() override;

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;
    void PreDraw(DrawContext& context) override;

    // Null until the first Game arrives, and from each restart until the next one.
    Game* GetGame() const { return m_game.get(); }
    int32_t GetLoadingPhase() const { return m_loadingPhase; }
    bool IsRunning() const { return m_running == 1; }
    const ScreenFade& GetFade() const { return m_fade; }
    const LoadingMenu& GetLoadingMenu() const { return *m_loadingMenu; }

private:
    // What the worker's jobs and the load-failed handler reach instead of the state, which may be gone.
    struct Shared;

    void StartGame();
    void OnGameCreated(std::unique_ptr<Game> game, bool built);
    void OnRestartRequested();
    void OnQuit();
    void OnFinale();
    bool IsBusy() const;
    // The loading phases; false when the update ends there.
    bool UpdateLoading(float dt);
    bool IsGameShown() const;

    // Released in reverse: the Game (first, by the destructor), the sender, the carried record, the
    // loading overlay, then the connections.
    SystemComponents& m_components;
    std::shared_ptr<Shared> m_shared;
    std::vector<ConnectionHandle> m_connections;
    std::shared_ptr<LoadingMenu> m_loadingMenu;
    std::shared_ptr<Persistent> m_carriedPersistent;
    System::MessageHandler m_sendMessage;
    std::unique_ptr<Game> m_game;
    ScreenFade m_fade;
    bool m_restartRequested = false;
    int32_t m_running = 0;
    int32_t m_loadingPhase = 0;
    bool m_leaving = false;
};

} // namespace vek
