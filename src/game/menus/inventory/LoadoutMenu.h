#pragma once

#include "game/hud/MenuCard.h"
#include "game/menus/inventory/LoadoutRules.h"

#include <cstdint>
#include <functional>

namespace vek {

class GameSession;

// Who goes on the next mission and what each carries. Until its rows are built, a card of 1 to 16 places:
// accept confirms, cancel cancels, and either closes it.
class LoadoutMenu final : public MenuCard
{
public:
    LoadoutMenu(MenuComponents* context, GameSession&, int32_t rowCount)
        : MenuCard(context, "LoadoutMenu"), rowCount(ClampLoadoutRowCount(rowCount))
    {
    }

    std::function<void()> onConfirmed;
    std::function<void()> onCancelled;
    const int32_t rowCount;

private:
    void OnAccept() override { Run(onConfirmed); }
    void OnCancel() override { Run(onCancelled); }
    void Run(const std::function<void()>& callback)
    {
        if (callback)
            callback();
        Close();
    }
};

} // namespace vek
