#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <string_view>

namespace vek {

// How a hit on a named part of a character or object is changed ("Definitions/bodyparts.xml", stage 3).
class BodyPartDefinition : public DefinitionBase_AutoDecl<BodyPartDefinition>
{
public:
    static const DefinitionTable<BodyPartDefinition>& GetTable();

    // The row for a hit part: the part's own row; else, when the name holds '.' or '_' after its first
    // character, the row named by the text before the first of them; else "actor_default" for an actor and
    // "object_default" for any other object. Null when that row is missing too.
    static const BodyPartDefinition* FindForPart(const DefinitionTable<BodyPartDefinition>& table,
                                                 std::string_view part, bool isActor);

    void Parse(const pugi::xml_node& row) override;

    float damageModifier = 1.0f;
    const_string_ref worldText{"damage_actor"}; // a world text definition
    const_string_ref applyModifier;             // a modifier definition
    float applyModifierChance = 0.0f;           // 0 to 1
    float critFactor = 1.0f;
    bool canCrit = true;
};

} // namespace vek
