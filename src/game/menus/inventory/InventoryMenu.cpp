#include "game/menus/inventory/InventoryMenu.h"

#include "game/session/game/GameSession.h"

namespace vek {

std::shared_ptr<InventoryMenu> InventoryMenu::Create(MenuComponents* context, GameSession& session,
                                                     std::shared_ptr<InfoScreen> info, int32_t mode,
                                                     int32_t openingContext, uint32_t crewId)
{
    InventoryListing listing = BuildInventoryListing(session.GetPersistent(), mode, openingContext, crewId);
    return std::make_shared<InventoryMenu>(context, std::move(info), mode, openingContext,
                                           std::move(listing));
}

InventoryMenu::InventoryMenu(MenuComponents* context, std::shared_ptr<InfoScreen>, int32_t mode,
                             int32_t openingContext, InventoryListing listing)
    : MenuCard(context, "InventoryMenu"), mode(mode), openingContext(openingContext),
      listing(std::move(listing))
{
}

} // namespace vek
