/*
 * Loads battle modifiers from their XML rows into a table that other code gets read-only. Parse
 * hands each reader the member's present value as the fallback, so what a row leaves out keeps the
 * template's value or the default. Lists and property maps are instead added to or filled by their
 * own readers.
 */
#include "game/definitions/actors/ModifierDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<ModifierDefinition> g_table("ModifierDefinitions", "Modifier", "Name",
                                            "Definitions/modifiers.xml", 3);

} // namespace

int32_t ParseRemoveTime(std::string_view name)
{
    if (name == "turn_start")
        return ModifierDefinition::kRemoveTurnStart;
    if (name == "actor_done")
        return ModifierDefinition::kRemoveActorDone;
    if (name == "turn_end")
        return ModifierDefinition::kRemoveTurnEnd;
    return ModifierDefinition::kRemoveNever;
}

const DefinitionTable<ModifierDefinition>& ModifierDefinition::GetTable()
{
    return g_table;
}

void ModifierDefinition::Parse(const pugi::xml_node& row)
{
    localizedNameId = ReadChildName(row, "LocalizedNameId", localizedNameId);
    icon = ReadChildName(row, "Icon", icon);
    worldTextDefinition = ReadChildName(row, "WorldTextDefinition", worldTextDefinition);
    animation = ReadChildName(row, "Animation", animation);
    // Appends without clearing, so a template with one effect and a row with two gives three, the
    // template's first.
    for (const pugi::xml_node effect : row.child("Effects").children("OngoingEffect"))
        ongoingEffects.push_back(
            {const_string_ref(effect.child_value()), ReadAttributeName(effect, "Bone", const_string_ref())});
    roundsActive = ReadChildInt(row, "RoundsActive", roundsActive);
    maxStack = ReadChildInt(row, "MaxStack", maxStack);
    removeOnActionSelected = ReadChildName(row, "RemoveOnActionSelected", removeOnActionSelected);
    removeOnActionDone = ReadChildName(row, "RemoveOnActionDone", removeOnActionDone);
    tickTutorial = ReadChildName(row, "TickTutorial", tickTutorial);
    activateTutorial = ReadChildName(row, "ActivateTutorial", activateTutorial);
    // The flag sits on the same element as the tutorial's name. Without that element pugixml gives
    // a null node, and the flag keeps its value.
    activateTutorialInstantly =
        ReadAttributeBool(row.child("ActivateTutorial"), "Instantly", activateTutorialInstantly);
    // The check protects an inherited value: a missing element would read as empty text and parse
    // to kRemoveNever. With a template at "turn_end", a row without the element stays at 3, while
    // an unknown word sets 0.
    if (const pugi::xml_node removeTimeElement = row.child("RemoveTime"))
        removeTime = ParseRemoveTime(removeTimeElement.child_value());
    disableMove = ReadChildBool(row, "DisableMove", disableMove);
    disableAction = ReadChildBool(row, "DisableAction", disableAction);
    disableCover = ReadChildBool(row, "DisableCover", disableCover);
    worldTextOnAttack = ReadChildBool(row, "WorldTextOnAttack", worldTextOnAttack);
    worldTextOnAdded = ReadChildBool(row, "WorldTextOnAdded", worldTextOnAdded);
    changes.Parse(row, GetName().view());
    // Indexing creates the map entry, so it is done only when the element exists; the key is
    // absent if neither the row nor its template has one.
    if (const pugi::xml_node element = row.child("OnActorDoneProperties"))
        eventProperties[kOnActorDone].ReadXml(element, "Property");
    if (const pugi::xml_node element = row.child("OnMoveDoneProperties"))
        eventProperties[kOnMoveDone].ReadXml(element, "Property");
}

} // namespace vek
