/*
 * Loads the materials table and answers which effect a hit or a bounce plays for a damage material
 * type. Parse fills the plain fields and both effect maps from one row, and the two getters share
 * one lookup over those maps.
 */
#include "game/definitions/objects/MaterialDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

DefinitionTable<MaterialDefinition> g_table("MaterialDefinitions", "Material", "Name",
                                            "Definitions/materials.xml", 3);

// Both attributes are required; a later entry for the same type replaces the earlier one.
void ReadEffects(const pugi::xml_node& row, const char* name, MaterialDefinition::EffectMap& effects)
{
    for (const pugi::xml_node entry : row.children(name)) {
        const const_string_ref type(GetRequiredAttribute(entry, "DamageMaterialType").value());
        effects[type] = const_string_ref(GetRequiredAttribute(entry, "Effect").value());
    }
}

const_string_ref FindEffect(const MaterialDefinition::EffectMap& effects, std::string_view damageMaterialType)
{
    // The types asked for are the damage records' names, already in the pool.
    const auto found = effects.find(const_string_ref(damageMaterialType));
    // Using find keeps the lookup from inserting anything; a type the material doesn't list gives
    // a default-constructed, empty reference.
    return found == effects.end() ? const_string_ref() : found->second;
}

} // namespace

MaterialDefinition::MaterialDefinition()
{
    // At 1.0 a map holds as many entries as it has buckets before it grows, so eight buckets take
    // eight entries.
    hitEffects.max_load_factor(1.0f);
    bounceEffects.max_load_factor(1.0f);
}

DefinitionTable<MaterialDefinition>& MaterialDefinition::GetTable()
{
    return g_table;
}

void MaterialDefinition::Parse(const pugi::xml_node& row)
{
    // Each field is its own fallback, so a row that leaves out a child keeps the value already
    // there, whether the class default or a template's.
    stopsProjectiles = ReadChildBool(row, "StopsProjectiles", stopsProjectiles);
    destroyedEffect = ReadChildName(row, "DestroyedEffect", destroyedEffect);
    walkEffect = ReadChildName(row, "WalkEffect", walkEffect);
    walkSound = ReadChildName(row, "WalkSound", walkSound);
    landEffect = ReadChildName(row, "LandEffect", landEffect);
    ReadEffects(row, "HitEffect", hitEffects);
    ReadEffects(row, "BounceEffect", bounceEffects);
}

const_string_ref MaterialDefinition::GetHitEffect(std::string_view damageMaterialType) const
{
    return FindEffect(hitEffects, damageMaterialType);
}

const_string_ref MaterialDefinition::GetBounceEffect(std::string_view damageMaterialType) const
{
    return FindEffect(bounceEffects, damageMaterialType);
}

} // namespace vek
