#pragma once

#include <array>
#include <string_view>

namespace vek {

// The action classes in the order of their registration.
inline constexpr std::array<std::string_view, 19> kActionClassNames = {"Activate",
                                                                       "AddObject",
                                                                       "ChargeBeam",
                                                                       "ChargeHeal",
                                                                       "FreeFire",
                                                                       "Guard",
                                                                       "Heal",
                                                                       "Taunt",
                                                                       "SetModifier",
                                                                       "Roam",
                                                                       "Walk",
                                                                       "Melee",
                                                                       "SpawnReinforcements",
                                                                       "SpawnGroup",
                                                                       "SpawnChildObjects",
                                                                       "ActivateTurret",
                                                                       "Teleport",
                                                                       "SpawnActor",
                                                                       "SelfDestruct"};

// Registers the creator of every action class, once at start-up. A class whose rules do not exist yet makes
// a plain action.
void RegisterActionTypes();

} // namespace vek
