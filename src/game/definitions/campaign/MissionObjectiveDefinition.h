#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "game/definitions/encounters/EventDefinition.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace vek {

// How an objective appears as a mission on the space map.
struct MissionItem
{
    std::string name; // the objective's own name unless the row gives one
    std::string icon;
    std::string requirement; // "Requires"
    int32_t difficulty = 0;
    bool hidden = false;
    bool countdown = false;
    std::unordered_set<std::string> exclusionGroups; // a row adds to its template's
};

// The level events that run once an objective's progress reaches `count`.
struct ObjectiveProgressEvents
{
    int32_t count = -1;
    std::vector<EventDefinition> events;
};

// One goal a mission or quest gives ("Definitions/mission_objectives.xml", front-end stage): what counts,
// how it shows, what it locks and rewards, and the events of its progress and completion.
class MissionObjectiveDefinition : public DefinitionBase_AutoDecl<MissionObjectiveDefinition>
{
public:
    MissionObjectiveDefinition();

    static DefinitionTable<MissionObjectiveDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    int32_t type = 1;             // MissionObjectiveType
    const_string_ref target;      // what it refers to, by the type's kind
    const_string_ref string;      // text id
    const_string_ref description; // text id
    const_string_ref pointer;     // a pointer definition shown at the target
    int32_t count = 0;
    bool canBlockUndock = false;
    bool pointerVisibleThroughFOW = false;
    bool lockedRoom = false;
    bool disableOpenDoors = false;
    bool doorIcon = false;
    bool hidden = false;
    bool reveal = false;
    bool skipCameraFocus = false;
    int32_t reputation = 0;
    int32_t expReward = 0;
    MissionItem missionItem;
    std::vector<EventDefinition> onComplete;
    std::vector<ObjectiveProgressEvents> onProgressEvents; // by count, equal counts in file order
};

} // namespace vek
