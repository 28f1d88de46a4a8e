#pragma once

#include <string>

namespace vek {

class ItemDefinition;

// The item a crew member can carry or wear by that name: a weapon, utility, treasure or hat; null for none.
const ItemDefinition* FindCarriedItem(const std::string& name);
// A carried item, else a loot item, by that name; null for none.
const ItemDefinition* FindAnyItem(const std::string& name);

} // namespace vek
