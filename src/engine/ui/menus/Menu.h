#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/ui/menus/MenuItem.h"
#include "engine/ui/menus/MenuNavigation.h"

#include <functional>
#include <memory>
#include <string>

namespace vek {

class SpriteManager;

// The root widget of a screen: a layout sprite's widget tree fitted to the screen's visible area minus the
// safe-area margin, with focus navigation over its direct children and the layout's "intro", "idle" and
// "outro" segments. Main thread only.
class Menu : public MenuItem
{
public:
    // A layout from the sprite set `file`; a missing set or sprite gives an empty menu on screen 0.
    Menu(MenuComponents* context, const std::string& file, const std::string& spriteName);
    // An empty screen; code adds the children.
    Menu(MenuComponents* context, int32_t screenIndex);

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;
    void OnAnimationFinished(const std::string& name) override;

    // Plays "outro" when the layout has it, else finishes at once.
    virtual void Close();
    // The current segment is "outro"; stays true once it has ended.
    virtual bool IsClosing() const;
    virtual void ApplySafeArea();
    virtual void Finish();

    // The layout sprite the menu was made from; empty for a menu code fills.
    const std::string& GetSpriteName() const { return m_spriteName; }

    std::function<void()> onClosed;
    bool closed = false;
    int32_t screen = 0;
    std::unique_ptr<MenuNavigation> navigation;

private:
    struct Layout;
    Menu(MenuComponents* context, Layout layout);
    void Init();

    std::string m_spriteName;
    float m_safeAreaScale = 0.0f;
    ConnectionHandle m_safeAreaConnection;
    // The layout's sprite set lives as long as the menu: its nodes and the widgets that make sprites from it
    // hold only plain pointers, and a flush of the asset cache would otherwise free it under them.
    std::shared_ptr<const SpriteManager> m_layoutSet;
};

// The screen's visible rectangle in virtual units.
fpRect GetScreenRect(int32_t screenIndex);

// For its scope, hides the pointer from a menu that is not on the touch screen.
class ScreenInputFilter
{
public:
    ScreenInputFilter(const Menu& menu, UserInput& input);
    ~ScreenInputFilter();
    ScreenInputFilter(const ScreenInputFilter&) = delete;
    ScreenInputFilter& operator=(const ScreenInputFilter&) = delete;

private:
    UserInput* m_input = nullptr;
    bool m_pressed = false;
    bool m_released = false;
    bool m_tap = false;
    bool m_present = false;
    bool m_slide = false;
};

} // namespace vek
