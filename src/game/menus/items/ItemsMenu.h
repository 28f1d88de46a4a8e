#pragma once

#include "game/hud/MenuCard.h"

#include <functional>

namespace vek {

// The chooser between the campaign's items, crew and hats. Until it is built, a card: accept runs the
// items callback, cancel closes it.
class ItemsMenu final : public MenuCard
{
public:
    explicit ItemsMenu(MenuComponents* context) : MenuCard(context, "ItemsMenu") {}

    std::function<void()> onInventory;
    std::function<void()> onCharacter;
    std::function<void()> onHats;

private:
    void OnAccept() override
    {
        if (onInventory)
            onInventory();
    }
};

} // namespace vek
