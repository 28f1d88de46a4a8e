#pragma once

#include "game/definitions/presentation/MenuDefinition.h"

namespace vek::test {

// For its lifetime the menus' "default" row has "LoadoutInventoryOpaque" on: the loot, loadout, inventory,
// experience, buy and summary menus then cover the battle. Needs the loaded definitions.
class OpaqueMenus
{
public:
    OpaqueMenus() : m_options(const_cast<MenuDefinition&>(*MenuDefinition::GetDefault()))
    {
        m_options.LoadoutInventoryOpaque = true;
    }
    ~OpaqueMenus() { m_options.LoadoutInventoryOpaque = false; }
    OpaqueMenus(const OpaqueMenus&) = delete;
    OpaqueMenus& operator=(const OpaqueMenus&) = delete;

private:
    MenuDefinition& m_options;
};

} // namespace vek::test
