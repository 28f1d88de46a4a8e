/*
 * Loads campaign encounters from XML into one file-wide table and answers lookups on them. Parse
 * hands a reader the field's present value as its fallback, so a record that already holds values
 * keeps what a row leaves out, while the alarm, reinforcement and objective helpers replace their
 * whole list. Encounters load before hulls, so hull names can't be checked in Parse; a stage check
 * registered here runs CheckHullTypes over the finished table later.
 */
#include "game/definitions/encounters/EncounterDefinition.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/definitions/DefinitionStageCheck.h"
#include "engine/foundation/definitions/XmlReaders.h"
#include "game/definitions/encounters/HullDefinition.h"
#include "game/definitions/fields/WordTable.h"

#include <algorithm>

namespace vek {
namespace {

DefinitionTable<EncounterDefinition> g_table("EncounterDefinitions", "Encounter", "Name",
                                             "Definitions/encounters.xml", kFrontEndDefinitionStage);

// Hulls load after encounters, so their names are checked once the in-game stage is in.
const DefinitionStageCheck g_hullCheck(kInGameDefinitionStage, [] {
    // The lambda captures nothing and reads g_table when the check runs, so it sees the loaded
    // rows and not the table as it was at registration.
    EncounterDefinition::CheckHullTypes(
        g_table, [](const_string_ref hull) { return HullDefinition::GetTable().Find(hull) != nullptr; });
});

// Matched against the names of the child elements of "Alarm", not against an attribute.
constexpr WordValue<int32_t> kAlarmActionWords[] = {
    {"Reinforcements", AlarmAction::kReinforcements}, {"SelfDestruct", AlarmAction::kSelfDestruct},
    {"WakeTurrets", AlarmAction::kWakeTurrets},       {"Timer", AlarmAction::kTimer},
    {"WaitForAlarm", AlarmAction::kWaitForAlarm},     {"Stop", AlarmAction::kStop},
};

// "random" has no entry: it and every unlisted word get the fallback ReadReinforcements passes,
// kPositionRandom.
constexpr WordValue<int32_t> kPositionWords[] = {
    {"nearest", ReinforcementTier::kPositionNearest},
    {"farthest", ReinforcementTier::kPositionFarthest},
};

// Builds the alarm steps in document order, one per child element with a known name.
void ReadAlarm(const pugi::xml_node& alarm, std::vector<AlarmAction>& actions)
{
    // The element replaces the list, so steps the record held before don't mix with the new ones.
    actions.clear();
    for (const pugi::xml_node child : alarm.children()) {
        const int32_t kind = LookUpWord<int32_t>(kAlarmActionWords, child.name(), -1);
        // Comments and text nodes have an empty name in pugixml, so they end up here too, along
        // with elements of unknown name.
        if (kind < 0)
            continue;
        AlarmAction& action = actions.emplace_back();
        action.type = kind;
        // The label is optional: pugixml gives an empty string for an absent attribute.
        action.label = child.attribute("Label").value();
        // Only these two kinds carry a number, and for them it is required; the others keep the
        // default 0.
        if (kind == AlarmAction::kReinforcements)
            action.value = GetRequiredAttributeInt(child, "Tier");
        else if (kind == AlarmAction::kTimer)
            action.value = GetRequiredAttributeInt(child, "Time");
    }
}

// Reads the tiers in file order. The order matters twice: a bare tier copies the spawn list of the
// one before it, and GetReinforcementTier returns the first match.
void ReadReinforcements(const pugi::xml_node& reinforcements, std::vector<ReinforcementTier>& tiers)
{
    tiers.clear();
    for (const pugi::xml_node element : reinforcements.children("Tier")) {
        // Must be taken before emplace_back, after which the list is never empty. The first tier
        // has no predecessor to copy from, so it parses its own element even when that is bare.
        const bool first = tiers.empty();
        ReinforcementTier& tier = tiers.emplace_back();
        tier.tier = GetRequiredAttributeInt(element, "Tier");
        // Falls back to the number read just above, so Tier="3" without DisplayTier is displayed
        // as 3.
        tier.displayTier = ReadAttributeInt(element, "DisplayTier", tier.tier);
        tier.doors = ReadAttributeInt(element, "Doors", tier.doors);
        tier.startUnits = GetRequiredAttributeFloat(element, "StartUnits");
        tier.roundUnits = GetRequiredAttributeFloat(element, "RoundUnits");
        tier.specificPriority = ReadAttributeInt(element, "SpecificPriority", tier.specificPriority);
        tier.position =
            LookUpWord<int32_t>(kPositionWords, ReadAttributeString(element, "Position", "random"),
                                ReinforcementTier::kPositionRandom);
        // A bare tier repeats the wave of the tier before it.
        if (!element.first_child() && !element.text() && !first)
            tier.spawnList = tiers[tiers.size() - 2].spawnList;
        else
            tier.spawnList.Parse(element);
    }
}

// Flattens the nested groups into one list in which each objective remembers its group's position.
void ReadObjectives(const pugi::xml_node& objectives, std::vector<EncounterObjective>& list)
{
    list.clear();
    int32_t group = 0;
    for (const pugi::xml_node groupElement : objectives.children("Group")) {
        for (const pugi::xml_node objective : groupElement.children("Objective"))
            list.push_back({const_string_ref(GetRequiredAttribute(objective, "Name").value()), group});
        // Counts groups without objectives too: groups holding 2, 0 and 1 objectives give the
        // group numbers 0, 0 and 2.
        ++group;
    }
}

} // namespace

DefinitionTable<EncounterDefinition>& EncounterDefinition::GetTable()
{
    return g_table;
}

// Fields are merged one by one into what the record already holds; the exceptions are the lists
// replaced whole and the two fields set at the end, which ignore earlier values.
void EncounterDefinition::Parse(const pugi::xml_node& row)
{
    bundle = ReadChildName(row, "Bundle", bundle);
    localizedNameId = ReadChildName(row, "LocalizedNameId", localizedNameId);
    localizedDescriptionId = ReadChildName(row, "LocalizedDescId", localizedDescriptionId);
    faction = ReadChildName(row, "Faction", faction);
    if (const pugi::xml_node type = row.child("MissionType"))
        missionType = ParseEncounterKind(type.child_value());
    spaceCharacter = ReadChildName(row, "SpaceCharacter", spaceCharacter);
    questReplacementQuest = ReadChildName(row, "QuestReplacement", questReplacementQuest);
    questReplacementEncounter =
        ReadAttributeName(row.child("QuestReplacement"), "Encounter", questReplacementEncounter);
    achievementUnlocked = ReadChildName(row, "AchievementUnlocked", achievementUnlocked);
    reputationAchievementCounter =
        ReadChildName(row, "ReputationAchievementCounter", reputationAchievementCounter);
    if (const pugi::xml_node evac = row.child("Evac")) {
        // The present mode goes through its word and back, so an Evac element that gives only an
        // Amount leaves the mode as it was.
        evacMode = ParsePointChoice(ReadAttributeString(evac, "Mode", PointChoiceToString(evacMode)));
        evacAmount = ReadAttributeFloat(evac, "Amount", evacAmount);
    }
    // An absent child gives a null node, on which pugixml finds no attributes, so the fallbacks
    // apply without a test. The same holds for Alarm and Music below.
    const pugi::xml_node reward = row.child("ExpReward");
    experienceBase = ReadAttributeInt(reward, "Base", experienceBase);
    experienceLoot = ReadAttributeInt(reward, "Loot", experienceLoot);
    isChallenge = ReadChildBool(row, "IsChallenge", isChallenge);
    generationWeight = ReadChildInt(row, "GenerationWeight", generationWeight);
    spawnGroup = ReadChildName(row, "SpawnGroup", spawnGroup);
    characterLimit = ReadChildInt(row, "CharacterLimit", characterLimit);
    persistent = ReadChildBool(row, "Persistent", persistent);
    skipsTutorial = ReadChildBool(row, "SkipsTutorial", skipsTutorial);
    canRestart = ReadChildBool(row, "CanRestart", canRestart);
    dockedFromStart = ReadChildBool(row, "DockedFromStart", dockedFromStart);
    disableStartBark = ReadChildBool(row, "DisableStartBark", disableStartBark);
    turretsActive = ReadChildBool(row, "TurretsActive", turretsActive);
    const pugi::xml_node alarm = row.child("Alarm");
    alarmActive = ReadAttributeBool(alarm, "Active", alarmActive);
    manualSpawnTrigger = ReadAttributeBool(alarm, "ManualSpawnTrigger", manualSpawnTrigger);
    // The test is needed because ReadAlarm clears the list first: without it, a row with no Alarm
    // element would lose the steps it had. A row that repeats the element just for an attribute
    // must repeat its steps as well.
    if (alarm)
        ReadAlarm(alarm, alarmActions);
    if (const pugi::xml_node reinforcements = row.child("Reinforcements"))
        ReadReinforcements(reinforcements, reinforcementTiers);
    const pugi::xml_node music = row.child("Music");
    tensionMusic = ReadAttributeName(music, "Tension", tensionMusic);
    combatMusic = ReadAttributeName(music, "Combat", combatMusic);
    crossfadeDistance = ReadAttributeFloat(music, "CrossfadeDistance", crossfadeDistance);
    startConversation = ReadChildName(row, "StartConversation", startConversation);
    endConversation = ReadChildName(row, "EndConversation", endConversation);
    if (const pugi::xml_node objectives = row.child("MissionObjectives"))
        ReadObjectives(objectives, missionObjectives);
    ReadChildNameList(row, masterLoot, "MasterLoot", "Loot");
    ReadChildNameList(row, recruits, "Recruits", "Name");
    if (const pugi::xml_node generatorElement = row.child("GeneratorDefinition")) {
        generator.Parse(generatorElement);
        // Generator parsing doesn't set the name, so it is given here from the encounter's own
        // name.
        generator.name = GetName().str();
    }
    // Never inherited: every row gives its own or the default.
    spaceMapLabelCorner = ParseScreenCorner(row.child_value("SpaceMapUIOffset"));
    // The fallback is this row's own name and not the present value, so a shared name is never
    // carried over from another row.
    sharedLocationName = ReadChildName(row, "SharedLocationName", GetName());
}

const ReinforcementTier& EncounterDefinition::GetReinforcementTier(int32_t tier) const
{
    const auto found = std::find_if(reinforcementTiers.begin(), reinforcementTiers.end(),
                                    [tier](const ReinforcementTier& entry) { return entry.tier == tier; });
    if (found != reinforcementTiers.end())
        return *found;
    // A static, because the caller gets a reference that must outlive the call. Doors and priority
    // are set to 0 because their defaults, 1 and 2147483647, describe a usable tier.
    static const ReinforcementTier empty = [] {
        ReinforcementTier none;
        none.doors = 0;
        none.specificPriority = 0;
        return none;
    }();
    return empty;
}

// Lets callers tell a missing tier from a real one, which the reference from GetReinforcementTier
// doesn't show.
bool EncounterDefinition::HasReinforcementTier(int32_t tier) const
{
    return std::any_of(reinforcementTiers.begin(), reinforcementTiers.end(),
                       [tier](const ReinforcementTier& entry) { return entry.tier == tier; });
}

// The lookup is passed in as a function, so the check itself doesn't depend on the hull table.
void EncounterDefinition::CheckHullTypes(const DefinitionTable<EncounterDefinition>& table,
                                         const std::function<bool(const_string_ref)>& hullExists)
{
    for (size_t i = 0; i < table.GetCount(); ++i) {
        const EncounterDefinition& encounter = *table.GetAt(i);
        const const_string_ref hull = encounter.generator.hullType;
        // An empty hull type means the generator names none and passes without a lookup.
        VEK_CHECK(hull.empty() || hullExists(hull), "Encounter '" + encounter.GetName().str() +
                                                        "' names the hull type '" + hull.str() +
                                                        "', which no hull definition has");
    }
}

} // namespace vek
