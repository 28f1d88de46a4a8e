/*
 * Loads perks from their XML rows into a table that other code gets read-only. Most members fall
 * back to the value they already hold, but the two text ids fall back to names built from the row.
 * The order of the first two reads matters, as the second id is derived from the first.
 */
#include "game/definitions/actors/PerkDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<PerkDefinition> g_table("PerkDefinitions", "Perk", "Name", "Definitions/perks.xml", 3);

} // namespace

const DefinitionTable<PerkDefinition>& PerkDefinition::GetTable()
{
    return g_table;
}

void PerkDefinition::Parse(const pugi::xml_node& row)
{
    localizedNameId = ReadChildName(row, "LocalizedNameId", const_string_ref("perk_" + GetName().str()));
    // Uses the name id just read, not the row's name: a row "dodge" without ids gets
    // "perk_dodge_desc", while one with the name id "quick" gets "quick_desc".
    localizedDescriptionId =
        ReadChildName(row, "LocalizedDescId", const_string_ref(localizedNameId.str() + "_desc"));
    icon = ReadChildName(row, "Icon", icon);
    perkClass = ReadChildName(row, "Class", perkClass);
    obsolete = ReadChildName(row, "Obsolete", obsolete);
    worldTextDefinition = ReadChildName(row, "WorldTextDefinition", worldTextDefinition);
    tickTutorial = ReadChildName(row, "TickTutorial", tickTutorial);
    sound = ReadChildName(row, "Sound", sound);
    applyEffect = ReadChildName(row, "ApplyEffect", applyEffect);
    applyEffectBone = ReadAttributeName(row.child("ApplyEffect"), "Bone", applyEffectBone);
    achievementCounter = ReadChildName(row, "AchievementCounter", achievementCounter);
    disableForTemporaryWeapons = ReadChildBool(row, "DisableForTemporaryWeapons", disableForTemporaryWeapons);
    manual = ReadChildBool(row, "Manual", manual);
    useModifier = ReadChildName(row, "UseModifier", useModifier);
    changes.Parse(row, GetName().view());
    properties.ReadXml(row, "Property");
}

} // namespace vek
