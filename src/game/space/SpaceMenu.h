#pragma once

#include "game/hud/MenuCard.h"

namespace vek {

class GameSession;
class SpaceGame;
struct SystemComponents;

// The HUD screen of the space map, drawn while the session shows it. Until it is built, a card that takes
// no input.
class SpaceMenu final : public MenuCard
{
public:
    SpaceMenu(MenuComponents* context, SystemComponents&, GameSession&, SpaceGame&)
        : MenuCard(context, "SpaceMenu")
    {
    }

    bool HandleInput(UserInput&) override { return false; }
};

} // namespace vek
