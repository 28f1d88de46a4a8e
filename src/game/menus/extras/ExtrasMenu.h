#pragma once

#include "game/menus/extras/ExtrasColumnMenu.h"

namespace vek {

// The extras, reached from the main menu: the cutscene list, the contact page and the credits.
class ExtrasMenu : public ExtrasColumnMenu
{
public:
    static constexpr const char* kLayoutName = "menu_extras";

    // Under the "default" menu definition.
    explicit ExtrasMenu(MenuComponents* context);
    // options: null for every option's default.
    ExtrasMenu(MenuComponents* context, const MenuDefinition* options);

    // The column, then the bar's back entry hidden off the touch screen, where nothing can tap it.
    void LayoutButtons() override;

    std::function<void()> OnCutscenes;
    std::function<void()> OnContact;
    std::function<void()> OnCredits;
};

} // namespace vek
