#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/script/Sequence.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace vek {

class Simulator;
class World;
class QuestDefinition;
struct ObjectiveState;
struct UpdateInfo;

// The mission's objectives, group by group: a started group's objectives become active, each counts what
// its kind asks for, one at its count is done (its "OnComplete" events run and an "objective" step is
// queued) and presented, and a done group starts the next group that has objectives. The mission is won
// when the evacuation is over, or when the last group is done and none evacuates.
// The campaign's quests too: a started quest is active until it completes, by its encounter won, by its
// own objective done, or by a jump into its territory; the quests it unlocks then become available, and
// those that start by themselves are started.
class QuestSimulator
{
public:
    QuestSimulator(Simulator& owner, World& world);

    void Update(const UpdateInfo&);
    // True when an active quest that blocks the space map has an encounter still to win and none is under
    // way: that encounter becomes the session's pending trigger.
    bool StartActiveQuestEncounter();
    // After a load: takes up the group under way and an evacuation it had started; then the campaign's
    // quests as RefreshCampaignQuests.
    void RefreshQuestStates();
    // Completes the active quests that are done and starts the available quests that start by themselves,
    // until nothing changes.
    void RefreshCampaignQuests();
    // Starts the quest (a name from the session's quest request), then refreshes the campaign's quests.
    // An unknown name is logged; a completed, locked or broken quest is left alone.
    void RequestQuest(const std::string& name);
    // The space map's jump through an exit node: completes the active quests of the territory it leads to
    // that have no encounter.
    void OnLocationVisited(const_string_ref node);
    // The wait objectives of the active quests count the player rounds.
    void AdvanceRoundObjectives(int32_t rounds);
    // The first active quest, in table order, that keeps the crew off the space map; null when none.
    const QuestDefinition* FindMapBlockingQuest() const;
    // Whether an active quest asks for the map console to be pointed out.
    bool IsMapConsoleHighlighted() const;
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
    // One rule for the mission's and the quests' wait objectives: active ones count rounds.
    static bool IsWaitingObjective(const ObjectiveState& state);
    // The campaign's own quest table.
    const DefinitionTable<QuestDefinition>& QuestTable() const;
    bool IsActive(const QuestDefinition& quest) const;
    bool IsEncounterDone(const QuestDefinition& quest) const;
    bool IsQuestDone(const QuestDefinition& quest) const;
    void StartQuest(const QuestDefinition& quest);
    void LogBrokenQuests();
    // Points out the map consoles while a quest asks for it.
    void HighlightMapConsoles();
    // On the space map, the first active quest's map tutorial, in table order.
    void ShowSpaceTutorialIndicator();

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
    // Quests whose encounter or territory names nothing: never started.
    std::set<std::string, std::less<>> m_brokenQuests;
    ConnectionHandle m_questRequested;
    ConnectionHandle m_locationVisited;
};

} // namespace vek
