#pragma once

#include "game/hud/MenuCard.h"

namespace vek {

// The settings. Until it is built, a card that accept and cancel close.
class OptionsMenu final : public MenuCard
{
public:
    // The flag changes nothing.
    OptionsMenu(MenuComponents* context, bool inGame) : MenuCard(context, "OptionsMenu"), inGame(inGame) {}

    const bool inGame;
};

} // namespace vek
