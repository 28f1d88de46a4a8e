#pragma once

#include "game/definitions/presentation/MenuDefinition.h"

namespace vek::test {

// For its lifetime one flag of the menus' "default" row has the given value, then its own again; for
// example "LoadoutInventoryOpaque" on, so that the loot, loadout, inventory, experience, buy and summary
// menus cover the battle. Needs the loaded definitions.
class MenuFlagOverride
{
public:
    MenuFlagOverride(bool MenuDefinition::*flag, bool value)
        : m_options(const_cast<MenuDefinition&>(*MenuDefinition::GetDefault())), m_flag(flag),
          m_own(m_options.*flag)
    {
        m_options.*m_flag = value;
    }
    ~MenuFlagOverride() { m_options.*m_flag = m_own; }
    MenuFlagOverride(const MenuFlagOverride&) = delete;
    MenuFlagOverride& operator=(const MenuFlagOverride&) = delete;

private:
    MenuDefinition& m_options;
    bool MenuDefinition::*m_flag;
    bool m_own;
};

} // namespace vek::test
