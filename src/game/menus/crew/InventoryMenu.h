#pragma once

#include "game/hud/MenuCard.h"

#include <cstdint>
#include <memory>

namespace vek {

class GameSession;
class InfoScreen;

// The lists of the campaign's items, crew and hats. Until it is built, a card that accept and cancel close.
class InventoryMenu final : public MenuCard
{
public:
    // Inventory modes, the list shown.
    static constexpr int32_t kCrewMembers = 0;
    static constexpr int32_t kHats = 4;
    static constexpr int32_t kAllItems = 5;
    // Opening contexts: selling allowed, looking only, the loot flow's capacity check.
    static constexpr int32_t kOpenedToSell = 0;
    static constexpr int32_t kOpenedToView = 2;
    static constexpr int32_t kOpenedByLootFlow = 3;

    // Without an info screen of its own when `info` is empty.
    static std::shared_ptr<InventoryMenu> Create(MenuComponents* context, GameSession& session,
                                                 std::shared_ptr<InfoScreen> info, int32_t mode,
                                                 int32_t openingContext)
    {
        return std::make_shared<InventoryMenu>(context, session, std::move(info), mode, openingContext);
    }

    InventoryMenu(MenuComponents* context, GameSession&, std::shared_ptr<InfoScreen>, int32_t mode,
                  int32_t openingContext)
        : MenuCard(context, "InventoryMenu"), mode(mode), openingContext(openingContext)
    {
    }

    const int32_t mode;
    const int32_t openingContext;
};

} // namespace vek
