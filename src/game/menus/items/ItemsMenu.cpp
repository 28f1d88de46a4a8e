#include "game/menus/items/ItemsMenu.h"

#include "engine/runtime/input/UserInput.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/indicators/IndicatorBarEntry.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/widgets/CompoundButton.h"

#include <string>

namespace vek {

ItemsMenu::ItemsMenu(MenuComponents* context) : DynamicMenu(context, kLayoutFile, kLayoutName)
{
    AddCallbackButton("menu_items_inventory", onInventory);
    AddCallbackButton("menu_items_character", onCharacter);
    AddCallbackButton("menu_items_hats", onHats);
    if (IndicatorBar* bar = FindChild<IndicatorBar>(kBarName)) {
        // The cancel callback plays the cue itself, so that key and entry sound the same, once.
        IndicatorBarEntry cancel = IndicatorBarEntry::MakeCancel([this] { Cancel(); });
        cancel.clickCue = std::string();
        bar->SetEntries(cancel);
    }
    LayoutButtons();
}

void ItemsMenu::AddCallbackButton(const char* textId, const std::function<void()>& callback)
{
    // Read at the press: the opener sets the callbacks after construction.
    buttons.push_back(AddButton(textId, [&callback] {
        if (callback)
            callback();
    }));
}

void ItemsMenu::Cancel()
{
    if (IsClosing())
        return;
    if (const MenuComponents* context = GetContext())
        context->PlayCancelCue();
    Close();
}

bool ItemsMenu::HandleInput(UserInput& input)
{
    if (closed || IsClosing())
        return true;
    if (input.ConsumePressed("menu_cancel")) {
        Cancel();
        return true;
    }
    return Menu::HandleInput(input);
}

} // namespace vek
