#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/definitions/actors/PerkDefinition.h"
#include "game/definitions/items/UtilityDefinition.h"
#include "game/session/campaign/ModifierFolds.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vek {

struct ItemCollection;
class PersonaStates;

// What the crew assembly reads of an actor in battle.
class CrewAssemblyActor
{
public:
    // The actor's current perks, in its order.
    virtual std::vector<const_string_ref> GetPerkNames() const = 0;
    virtual int32_t CountModifierInstances(const_string_ref modifier) const = 0;

protected:
    ~CrewAssemblyActor() = default;
};

// Where the assembly looks its names up.
struct CrewAssemblyTables
{
    const DefinitionTable<ActorDefinition>* actors = &ActorDefinition::GetTable();
    const DefinitionTable<PerkDefinition>* perks = &PerkDefinition::GetTable();
    const DefinitionTable<UtilityDefinition>* utilities = &UtilityDefinition::GetTable();
    const DefinitionTable<DifficultyDefinition>* difficulties = &DifficultyDefinition::GetTable();
};

// The effective definition of the named actor: a private copy with its perks' and utilities' changes
// appended to `sources`, every source of the list folded in, and the difficulty's hit points applied.
// The list is appended to, never cleared, so a caller that calls again empties it first. Without an actor
// the perks are the persona's unlocked ones. Null, leaving the list alone, for an unknown actor.
std::shared_ptr<ActorDefinition>
BuildCrewActorDefinition(const char* name, const ItemCollection& items, std::string_view difficulty,
                         const PersonaStates& personas, ActorChangeSources& sources,
                         const CrewAssemblyActor* actor, bool leavePerksOut, bool playerSide,
                         const CrewAssemblyTables& tables = {});

} // namespace vek
