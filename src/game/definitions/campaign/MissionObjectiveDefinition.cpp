/*
 * Turns objective rows into records, including the nested mission item and the event lists. Parse
 * starts from whatever the record already holds and lays the row over it. Plain values are
 * replaced one at a time, event lists are replaced whole when their element is present, and
 * exclusion groups are merged. The helpers above Parse each handle one nested element and do
 * nothing when it is missing.
 */
#include "game/definitions/campaign/MissionObjectiveDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"
#include "game/definitions/fields/ChildValueReaders.h"
#include "game/definitions/encounters/EventList.h"
#include "game/definitions/campaign/MissionObjectiveType.h"

#include <algorithm>

namespace vek {
namespace {

DefinitionTable<MissionObjectiveDefinition> g_table("Objectives", "Objective", "Name",
                                                    "Definitions/mission_objectives.xml", 2);

void ReadMissionItem(const pugi::xml_node& element, MissionItem& item)
{
    // Returning here leaves the item as the caller prepared it, with the objective's own name and
    // the inherited values.
    if (!element)
        return;
    ReadChildText(element, "Name", item.name);
    ReadChildText(element, "Icon", item.icon);
    ReadChildText(element, "Requires", item.requirement);
    item.difficulty = ReadChildInt(element, "Difficulty", item.difficulty);
    item.hidden = ReadChildBool(element, "Hidden", item.hidden);
    item.countdown = ReadChildBool(element, "Countdown", item.countdown);
    for (const pugi::xml_node group : element.child("ExclusionGroups").children("Group"))
        item.exclusionGroups.insert(group.text().get());
}

// Every element from the first "OnProgress" on is one step, whatever its name.
void ReadProgressSteps(const pugi::xml_node& element, std::vector<ObjectiveProgressEvents>& steps)
{
    if (!element)
        return;
    // Clearing comes after the check for a missing element, so a row without the element keeps the
    // template's steps, while an empty element removes them.
    steps.clear();
    for (pugi::xml_node step = element.child("OnProgress"); step; step = step.next_sibling()) {
        // next_sibling() without a name also returns text and comment nodes, which are not steps.
        if (step.type() != pugi::node_element)
            continue;
        ObjectiveProgressEvents& added = steps.emplace_back();
        // A step without a count keeps -1 and so sorts ahead of a step with count 0: counts 3,
        // none, 1 end up as -1, 1, 3.
        added.count = ReadAttributeInt(step, "Count", added.count);
        AppendEvents(step, added.events);
    }
    // Stable, so that steps of equal count run in file order on every build.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const auto& a, const auto& b) { return a.count < b.count; });
}

} // namespace

MissionObjectiveDefinition::MissionObjectiveDefinition()
{
    missionItem.exclusionGroups.max_load_factor(1.0f);
}

DefinitionTable<MissionObjectiveDefinition>& MissionObjectiveDefinition::GetTable()
{
    return g_table;
}

void MissionObjectiveDefinition::Parse(const pugi::xml_node& row)
{
    // The check is needed because the parser maps an empty name to kObjectiveKillAny, which would
    // overwrite an inherited type.
    if (const pugi::xml_node typeElement = row.child("Type"))
        type = ParseMissionObjectiveType(typeElement.text().get());
    target = ReadChildName(row, "Target", target);
    string = ReadChildName(row, "String", string);
    description = ReadChildName(row, "Description", description);
    pointer = ReadChildName(row, "Pointer", pointer);
    count = ReadChildInt(row, "Count", count);
    canBlockUndock = ReadChildBool(row, "CanBlockUndock", canBlockUndock);
    pointerVisibleThroughFOW = ReadChildBool(row, "PointerVisibleThroughFOW", pointerVisibleThroughFOW);
    lockedRoom = ReadChildBool(row, "LockedRoom", lockedRoom);
    disableOpenDoors = ReadChildBool(row, "DisableOpenDoors", disableOpenDoors);
    doorIcon = ReadChildBool(row, "DoorIcon", doorIcon);
    hidden = ReadChildBool(row, "Hidden", hidden);
    // Sits on the same element as the flag above, as an attribute and not a child of the row.
    reveal = ReadAttributeBool(row.child("Hidden"), "Reveal", reveal);
    skipCameraFocus = ReadChildBool(row, "SkipCameraFocus", skipCameraFocus);
    reputation = ReadChildInt(row, "Reputation", reputation);
    expReward = ReadChildInt(row, "ExpReward", expReward);
    // Must come before ReadMissionItem, which may replace it. It also drops a mission name copied
    // from a template, so that name is not inherited.
    missionItem.name = GetName().view();
    ReadMissionItem(row.child("MissionItem"), missionItem);
    ReadProgressSteps(row.child("OnProgressEvents"), onProgressEvents);
    if (const pugi::xml_node complete = row.child("OnComplete")) {
        // AppendEvents adds to the list, so without this the template's completion events would
        // stay in front of the row's.
        onComplete.clear();
        AppendEvents(complete, onComplete);
    }
}

} // namespace vek
