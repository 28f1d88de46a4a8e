#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"

#include <cstdint>

namespace vek {

class AssetHandler;
class EncounterDefinition;
class MissionObjectiveDefinition;
class TerritoryDefinition;

// What a boarding ("zarpo") encounter offers toward the campaign's most reputation: the reputation of each
// of its objectives the table has, and 1 per master-loot entry. Any other kind offers nothing.
int64_t GetEncounterReputation(const EncounterDefinition& encounter,
                               const DefinitionTable<MissionObjectiveDefinition>& objectives);

// The most reputation a campaign can earn: over every territory's map in table order, what each node's
// encounter offers, once per node. A map that does not load offers nothing (logged once per map name), as
// does a node whose encounter the table lacks (the map's load logs those). Summed in 64 bits and clamped
// to the 32-bit range.
int32_t ComputeMaxReputation(const DefinitionTable<TerritoryDefinition>& territories, AssetHandler& assets);

} // namespace vek
