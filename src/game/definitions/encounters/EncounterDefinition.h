#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "game/definitions/campaign/CampaignWords.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/definitions/campaign/PointChoice.h"
#include "game/world/generator/SpawnList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vek {

// One escalation step of an encounter's alarm.
struct AlarmAction
{
    enum KindType : int32_t
    {
        kReinforcements = 0, // value: the reinforcement tier to spawn
        kSelfDestruct = 1,
        kWakeTurrets = 2,
        kTimer = 3, // value: the time
        kWaitForAlarm = 4,
        kStop = 5,
    };

    int32_t type = kReinforcements;
    std::string label;
    int32_t value = 0;
};

// One wave size of enemy reinforcements, chosen by its tier number.
struct ReinforcementTier
{
    enum PositionType : int32_t
    {
        kPositionRandom = 0,
        kPositionNearest = 1,
        kPositionFarthest = 2,
    };

    int32_t tier = 0;
    int32_t displayTier = 0;
    int32_t doors = 1; // spawn points one wave uses
    float startUnits = 0.0f;
    float roundUnits = 0.0f;
    int32_t position = kPositionRandom; // how spawn points are chosen
    SpawnList spawnList;
    int32_t specificPriority = 2147483647;
};

// A mission objective of an encounter, with the 0-based group it belongs to.
struct EncounterObjective
{
    const_string_ref name;
    int32_t group = 0;
};

// What happens at one stop of the campaign ("Definitions/encounters.xml", stage 2). Other records are
// named, not linked; the users look the names up. A plain record read by many simulators, so its fields
// are public; it never changes after loading.
class EncounterDefinition : public DefinitionBase_AutoDecl<EncounterDefinition>
{
public:
    static DefinitionTable<EncounterDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    // The first tier of that number in file order, else a shared empty tier.
    const ReinforcementTier& GetReinforcementTier(int32_t tier) const;
    bool HasReinforcementTier(int32_t tier) const;

    // Throws CheckReleaseError naming the first encounter of the table whose generator names a hull type
    // that `hullExists` does not know. For the time when hulls have loaded.
    static void CheckHullTypes(const DefinitionTable<EncounterDefinition>& table,
                               const std::function<bool(const_string_ref)>& hullExists);

    const_string_ref bundle;
    const_string_ref localizedNameId;
    const_string_ref localizedDescriptionId;
    const_string_ref faction;
    EncounterKind missionType = EncounterKind::None;
    const_string_ref spaceCharacter;
    const_string_ref questReplacementQuest;
    const_string_ref questReplacementEncounter; // replaces this one once that quest is completed
    const_string_ref achievementUnlocked;
    const_string_ref reputationAchievementCounter;
    const_string_ref sharedLocationName; // the encounter's own name unless the row gives one
    PointChoice evacMode = kPointFarthest;
    float evacAmount = 0.0f; // between the nearest (0) and the chosen (1) candidate
    int32_t experienceBase = 0;
    int32_t experienceLoot = 0;
    bool isChallenge = false;
    int32_t generationWeight = 1;
    const_string_ref spawnGroup;
    int32_t characterLimit = 4;
    bool persistent = false;
    bool skipsTutorial = false;
    bool canRestart = false;
    bool dockedFromStart = false;
    bool disableStartBark = false;
    bool turretsActive = false;
    bool alarmActive = false;
    bool manualSpawnTrigger = false;
    std::vector<AlarmAction> alarmActions;
    std::vector<ReinforcementTier> reinforcementTiers;
    const_string_ref tensionMusic;
    const_string_ref combatMusic;
    float crossfadeDistance = 0.0f;
    const_string_ref startConversation;
    const_string_ref endConversation;
    std::vector<EncounterObjective> missionObjectives;
    std::vector<const_string_ref> masterLoot;
    std::vector<const_string_ref> recruits;
    ScreenCorner spaceMapLabelCorner = ScreenCorner::BottomRight;
    GeneratorDefinition generator;
};

} // namespace vek
