#pragma once

#include "engine/graphics/Texture.h"
#include "engine/runtime/StateSurface.h"
#include "engine/runtime/SystemMessage.h"
#include "game/menus/LogoFade.h"
#include "game/menus/MenuSwitcher.h"

#include <memory>

namespace vek {

class IMusicPlayer;
class LoadingMenu;
class Menu;
class PopupMenu;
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

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // The caller sets the switcher's pendingBlur first.
    void OpenMenu(std::shared_ptr<Menu> menu);
    void OpenMainMenu();
    void RequestQuit();

    bool IsReady() const { return m_ready; }
    const MenuSwitcher& GetSwitcher() const { return m_switcher; }

    // Set by the flows that leave the state: all input is swallowed from then on.
    bool inputBlocked = false;
    float musicRestartTimer = 0.0f;

private:
    // Written on the worker, read on the main thread only after Enter.
    struct Built
    {
        Texture logo;
        Texture bottom;
        Texture secondary;
    };

    void Enter();
    void OpenFromTrigger();
    void StartMusic();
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
    LogoFade m_logo;
    MenuSwitcher m_switcher;
    int32_t m_backdropScreen = 0;
    int32_t m_secondaryScreen = 0;
    bool m_ready = false;
};

} // namespace vek
