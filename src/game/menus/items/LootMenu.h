#pragma once

#include "game/hud/MenuCard.h"

#include <memory>

namespace vek {

struct LootList;

// What a mission yielded, opened entry by entry. Until it is built, a card that accept and cancel close.
class LootMenu final : public MenuCard
{
public:
    LootMenu(MenuComponents* context, std::shared_ptr<const LootList> loot)
        : MenuCard(context, "LootMenu"), loot(std::move(loot))
    {
    }

    const std::shared_ptr<const LootList> loot;
};

} // namespace vek
