#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"

#include <string>

namespace vek {

class ProfileList;
class TerritoryDefinition;

// The backdrop behind the front end: the "Backdrop" of the territory the current profile's campaign is in,
// when that territory is in the table; otherwise defaultBackdrop (also without a profile list).
std::string ChooseMenuBackdrop(const ProfileList* profiles, const std::string& defaultBackdrop,
                               const DefinitionTable<TerritoryDefinition>& territories);

} // namespace vek
