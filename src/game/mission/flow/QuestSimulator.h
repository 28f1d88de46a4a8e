#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// Quests and objectives of the battle. A stand-in until the quest flow exists: no quest starts an encounter.
class QuestSimulator
{
public:
    QuestSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
    // True when the active quest's encounter was started.
    bool StartActiveQuestEncounter() { return false; }
    void RefreshQuestStates() {}
    // Progresses the destroy and collect objectives of the entity.
    void OnEntityRemoved(uint32_t /*entityId*/) {}
    // Progresses the active objectives that target the zone; the stand-in keeps the names.
    void ProgressZoneObjective(const std::string& zoneName) { progressedZones.push_back(zoneName); }

    std::vector<std::string> progressedZones;
};

} // namespace vek
