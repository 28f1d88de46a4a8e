#pragma once

#include "game/hud/MenuCard.h"
#include "game/menus/inventory/InventoryListing.h"

#include <cstdint>
#include <memory>

namespace vek {

class GameSession;
class InfoScreen;

// The lists of the campaign's items, crew and hats. Until its grid is built, a card that accept and
// cancel close, holding what it would list and allow.
class InventoryMenu final : public MenuCard
{
public:
    static constexpr int32_t kCrewMembers = InventoryListing::kCrewMembers;
    static constexpr int32_t kHats = InventoryListing::kHats;
    static constexpr int32_t kAllItems = InventoryListing::kAllItems;
    static constexpr int32_t kOpenedToSell = InventoryListing::kOpenedToSell;
    static constexpr int32_t kOpenedToView = InventoryListing::kOpenedToView;
    static constexpr int32_t kOpenedByLootFlow = InventoryListing::kOpenedByLootFlow;

    // Without an info screen of its own when `info` is empty. crewId: the crew member a slot is chosen
    // for, 0 for none.
    static std::shared_ptr<InventoryMenu> Create(MenuComponents* context, GameSession& session,
                                                 std::shared_ptr<InfoScreen> info, int32_t mode,
                                                 int32_t openingContext, uint32_t crewId = 0);

    InventoryMenu(MenuComponents* context, std::shared_ptr<InfoScreen>, int32_t mode, int32_t openingContext,
                  InventoryListing listing);

    const int32_t mode;
    const int32_t openingContext;
    const InventoryListing listing;
};

} // namespace vek
