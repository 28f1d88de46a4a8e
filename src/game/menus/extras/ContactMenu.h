#pragma once

#include "engine/ui/menus/Menu.h"

#include <functional>
#include <memory>

namespace vek {

class ContactMenuTop;
class MenuDefinition;

// Five link buttons to the game's pages outside it (three social pages, the web site, e-mail) with a back
// bar. The links come from the "default" menu definition when the menu is built and are opened through the
// platform; a button whose link is empty or is no web or mail link is frozen.
class ContactMenu : public Menu
{
public:
    static constexpr const char* kLayoutFile = "Menus/main_menus";
    static constexpr const char* kLayoutName = "menu_contact";
    static constexpr const char* kBarName = "indicatorbar_bot";

    // Under the "default" menu definition.
    explicit ContactMenu(MenuComponents* context);
    // options: null for no links at all.
    ContactMenu(MenuComponents* context, const MenuDefinition* options);
    ~ContactMenu() override;

    // Swallowed while closing; the heading sees it first, then "menu_cancel" goes back.
    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    // The heading on screen 0, then the page on its own screen.
    void Draw(DrawContext& context) override;
    // Plays the cancel cue, then OnBack when set.
    void Back();

    std::function<void()> OnBack;

    const ContactMenuTop& GetTop() const { return *m_top; }

private:
    void BindLinks(const MenuDefinition* options);

    std::unique_ptr<ContactMenuTop> m_top;
};

} // namespace vek
