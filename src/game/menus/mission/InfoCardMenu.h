#pragma once

#include "game/hud/MenuCard.h"

#include <string>

namespace vek {

// The slides that explain a part of the game, always present in the HUD and shown on request. Until it is
// built, a card that accept and cancel hide.
class InfoCardMenu final : public MenuCard
{
public:
    explicit InfoCardMenu(MenuComponents* context) : MenuCard(context, "InfoCardMenu") {}

    void ShowCards(const std::string& setName)
    {
        shownSet = setName;
        visible = true;
    }

    bool visible = false;
    // The set last asked for.
    std::string shownSet;

private:
    void OnAccept() override { visible = false; }
    void OnCancel() override { visible = false; }
};

} // namespace vek
