#pragma once

#include "game/hud/MenuCard.h"

#include <functional>
#include <string>

namespace vek {

// The choice of the campaign's difficulty. Until it is built, a card: accept chooses the initial difficulty,
// cancel goes back where cancelling is allowed. The callbacks close it.
class DifficultyMenu final : public MenuCard
{
public:
    DifficultyMenu(MenuComponents* context, bool cancelAllowed, std::string initialDifficulty)
        : MenuCard(context, "DifficultyMenu"), cancelAllowed(cancelAllowed),
          initialDifficulty(std::move(initialDifficulty))
    {
    }

    // The chosen difficulty's name.
    std::function<void(const std::string&)> onSelect;
    std::function<void()> onBack;
    const bool cancelAllowed;
    const std::string initialDifficulty;

private:
    void OnAccept() override
    {
        if (onSelect)
            onSelect(initialDifficulty);
    }
    void OnCancel() override
    {
        if (cancelAllowed && onBack)
            onBack();
    }
};

} // namespace vek
