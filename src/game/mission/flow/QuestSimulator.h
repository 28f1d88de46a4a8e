#pragma once

#include "game/script/Sequence.h"

#include <cstdint>
#include <set>
#include <string_view>

namespace vek {

class Simulator;
class World;
struct ObjectiveState;
struct UpdateInfo;

// The mission's objectives, group by group: a started group's objectives become active, each counts what
// its kind asks for, one at its count is done (its "OnComplete" events run and an "objective" step is
// queued) and presented, and a done group starts the next group that has objectives. The mission is won
// when the evacuation is over, or when the last group is done and none evacuates.
class QuestSimulator
{
public:
    QuestSimulator(Simulator& owner, World& world);

    void Update(const UpdateInfo&);
    // True when the active quest's encounter was started; no quest starts one yet.
    bool StartActiveQuestEncounter() { return false; }
    // After a load: takes up the group under way and an evacuation it had started.
    void RefreshQuestStates();
    // A new mission's objectives are in the world: starts its first group.
    void StartMission();
    // Progresses the kill and collect objectives of the entity, which is still in the world.
    void OnEntityRemoved(uint32_t entityId);
    // Progresses the zone objectives that target the name.
    void ProgressZoneObjective(std::string_view name, bool includeInactive);
    // Completes the first unfinished objective of that name; false when there is none.
    bool CompleteObjective(std::string_view name);
    // The evacuation finished: its objectives are done and the mission is won.
    void OnEvacuated();

private:
    void StartGroup(int32_t group);
    void ActivateObjective(ObjectiveState& state);
    void Progress(ObjectiveState& state, int32_t amount);
    void Complete(ObjectiveState& state);
    // Starts the next group, or wins the mission, once the current group is done.
    void CheckGroupDone();
    bool HasEvacuateObjective() const;
    void Win();

    Simulator& m_owner;
    World& m_world;
    int32_t m_group = -1;
    int32_t m_lastRound = 0;
    bool m_won = false;
    std::set<int32_t> m_loggedTypes;
    SequencePtr m_objectiveStep;
};

} // namespace vek
