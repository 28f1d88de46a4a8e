#pragma once

#include "game/hud/MenuCard.h"

#include <functional>

namespace vek {

struct DrawContext;

// The pause menu of a battle. Until it is built, a card: accept runs the loadout callback, cancel closes it.
class PauseMenu final : public MenuCard
{
public:
    // subMenu: the side panel is the pause sub-menu, else the mission objectives.
    PauseMenu(MenuComponents* context, bool subMenu) : MenuCard(context, "PauseMenu"), subMenu(subMenu) {}

    // Plays "intro" again, on the side panel too.
    void RestartIntro()
    {
        ++introRestarts;
        if (HasAnimation("intro"))
            PlayAnimation("intro", false);
    }
    // The side panel; the card has none.
    void DrawSubMenus(DrawContext&) { ++subMenuDraws; }

    std::function<void()> onLoadout;
    std::function<void()> onOptions;
    std::function<void()> onHelp;
    const bool subMenu;
    // What the card was asked to do, for tests.
    int introRestarts = 0;
    int subMenuDraws = 0;

private:
    void OnAccept() override
    {
        if (onLoadout)
            onLoadout();
    }
};

} // namespace vek
