/*
 * Reads how hits on body parts change damage, and finds the row for a hit part by trying ever more
 * general names.
 */
#include "game/definitions/actors/BodyPartDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<BodyPartDefinition> g_table("BodyPartDefinitions", "BodyPart", "Name",
                                            "Definitions/bodyparts.xml", 3);

} // namespace

const DefinitionTable<BodyPartDefinition>& BodyPartDefinition::GetTable()
{
    return g_table;
}

const BodyPartDefinition* BodyPartDefinition::FindForPart(const DefinitionTable<BodyPartDefinition>& table,
                                                          std::string_view part, bool isActor)
{
    if (const auto own = table.Find(part))
        return own.get();
    // The search starts at index 1, so a leading separator never leaves an empty base name:
    // "arm.L_2" tries "arm", while "_arm" goes straight to the default row.
    const size_t separator = part.find_first_of("._", 1);
    if (separator != std::string_view::npos)
        if (const auto base = table.Find(part.substr(0, separator)))
            return base.get();
    return table.Find(isActor ? "actor_default" : "object_default").get();
}

void BodyPartDefinition::Parse(const pugi::xml_node& row)
{
    // Without OnHit this is a null node, which pugixml lets callers query; its attributes are then
    // absent and the four values below keep their current settings.
    const pugi::xml_node hit = row.child("OnHit");
    damageModifier = ReadAttributeFloat(hit, "DamageModifier", damageModifier);
    worldText = ReadAttributeName(hit, "WorldTextDefinition", worldText);
    applyModifier = ReadAttributeName(hit, "ApplyModifier", applyModifier);
    applyModifierChance = ReadAttributeFloat(hit, "ApplyModifierChance", applyModifierChance);
    critFactor = ReadChildFloat(row, "CritFactor", critFactor);
    canCrit = ReadChildBool(row, "CanCrit", canCrit);
}

} // namespace vek
