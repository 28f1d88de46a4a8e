#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/runtime/system/StateSurface.h"
#include "engine/runtime/system/SystemMessage.h"
#include "game/menus/frontend/LogoFade.h"
#include "game/menus/frontend/MenuSwitcher.h"

#include <memory>
#include <string>
#include <vector>

namespace vek {

class DynamicBackdrop;
class IMusicPlayer;
class LoadingMenu;
class Menu;
class PopupMenu;
class RigidCharacterFactory;
struct MenuComponents;
struct SystemComponents;

// The front end: loads its content on the worker behind the loading overlay, then shows the logo, one
// front-end menu at a time and the popup menu on top, with the front-end music. Main thread only, except
// the build job.
class Menus : public StateSurface
{
public:
    static constexpr const char* kLogoTexture = "Textures/zarpo_logo";
    // Seconds the music restart timer is armed with after a track of its own has ended.
    static constexpr float kMusicRestartDelay = 3.0f;

    Menus(System::MessageHandler sendMessage, SystemComponents& components);
    ~Menus() override;

    // The debug switch "skipMainMenu": the first entry since start-up goes to the current profile instead
    // of the main menu. Declared with the state, never turned on by the program.
    static bool skipMainMenu;
    // Whether the front end has been entered since start-up (or since a test cleared it).
    static bool enteredOnce;
    static void DeclareDebugOptions();

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // Text ids of the notice that a profile's save cannot be read.
    static constexpr const char* kBrokenProfileTitle = "popup_info_profile_corrupt_title";
    static constexpr const char* kBrokenProfileText = "popup_info_profile_corrupt_text";
    // The value of "Menus.TriggerMenu" with which the game comes back from a save it could not load.
    static constexpr const char* kBrokenProfileTrigger = "profiles_menu_profile_broken";
    // Set by the finale; the ranking's closing takes it.
    static constexpr const char* kEndGameSetting = "Menus.EndGame";
    static constexpr const char* kNewGamePlusTitle = "popup_new_game_plus_menu_title";
    static constexpr const char* kNewGamePlusText = "popup_new_game_plus_menu_text";
    // The cutscene a new campaign opens with.
    static constexpr const char* kOpeningCutscene = "Junker";

    // blur: the menu is modal, and the backdrop and logo are darkened behind it.
    void OpenMenu(std::shared_ptr<Menu> menu, bool blur);
    void OpenMainMenu();
    // Focused on the current profile; the main menu instead on a run without profiles (logged).
    void OpenProfileMenu();
    // Modal, with cancel, focused on the constants' default difficulty.
    void OpenDifficultyMenu();
    // The current profile's road: an unreadable save and one of a newer build stop with their notice;
    // then each bundle introduction the campaign has not shown, one notice at a time, the flow going on
    // when it closes; then the campaign loads, or an empty profile goes on to the difficulty menu.
    void LoadProfile();
    // Shows the start notice of the difficulty; its closing starts the campaign.
    void ConfirmDifficulty(const std::string& name);
    // Writes the difficulty into the current profile's header and leaves for the opening cutscene,
    // which goes on to the in-game state.
    void StartNewGame(const std::string& name);
    void RequestQuit();
    // Modal over the darkened backdrop; its end goes back to the main menu.
    void OpenOptionsMenu();
    void OpenExtrasMenu();
    void OpenContactMenu();
    void OpenCutsceneMenu();
    // At the end of a campaign also starts the credits track once and arms the main menu's to follow.
    void OpenCreditsMenu();
    // The ranking at the end of a campaign, else back to the extras.
    void OnCreditsClosed();
    // Modal: the ranking of the current profile's campaign.
    void OpenRankingMenu();
    // Ends the campaign's return: the new-game-plus notice once, then the main menu.
    void OnRankingClosed();
    // Plays the cutscene in the intro state, which comes back to the front end on the cutscene menu.
    void PlayCutscene(const std::string& name);

    bool IsReady() const { return m_ready; }
    // Null before the entry.
    const DynamicBackdrop* GetBackdrop() const { return m_ready ? m_built->backdrop.get() : nullptr; }
    const MenuSwitcher& GetSwitcher() const { return m_switcher; }
    const LogoFade& GetLogo() const { return m_logo; }

    // Set by the flows that leave the state: all input is swallowed from then on.
    bool inputBlocked = false;
    float musicRestartTimer = 0.0f;

private:
    // The request kind that switches to another state with a fade.
    static constexpr int32_t kSwitchWithFade = 1;

    // Written on the worker, read on the main thread only after Enter.
    struct Built
    {
        Texture logo;
        Texture bottom;
        Texture secondary;
        std::unique_ptr<RigidCharacterFactory> characters;
        std::unique_ptr<DynamicBackdrop> backdrop;
    };

    static void Build(Built& built, SystemComponents& components);

    void Enter();
    void OpenFromTrigger();
    void OpenSkippingMainMenu();
    void ShowBrokenProfileNotice();
    void Leave(int32_t state);
    void StartMusic();
    bool IsEndOfCampaign() const;
    void DrawBackdrop(DrawContext& context) const;
    void DrawLogo(DrawContext& context) const;
    IMusicPlayer* GetMusicPlayer() const;

    System::MessageHandler m_sendMessage;
    SystemComponents& m_components;
    std::unique_ptr<MenuComponents> m_menuComponents;
    std::shared_ptr<LoadingMenu> m_overlay;
    std::unique_ptr<PopupMenu> m_popups;
    std::shared_ptr<Built> m_built;
    // The build job's way back to a state that may be gone by then.
    std::shared_ptr<Menus*> m_alive;
    // The flows' listeners to the popups they wait for; kept while the state lives.
    std::vector<ConnectionHandle> m_popupConnections;
    LogoFade m_logo;
    MenuSwitcher m_switcher;
    int32_t m_backdropScreen = 0;
    int32_t m_secondaryScreen = 0;
    bool m_ready = false;
};

} // namespace vek
