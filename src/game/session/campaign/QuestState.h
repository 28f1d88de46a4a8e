#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/definitions/campaign/MissionObjectiveDefinition.h"
#include "game/definitions/campaign/QuestDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/session/campaign/ObjectiveState.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

class InputArchive;
class OutputArchive;

// The campaign's memory of its quests: completion, presentation and objective progress of each, and the
// one counter every objective id of the campaign comes from.
class QuestState
{
public:
    struct StateType
    {
        const_string_ref Name; // a QuestDefinition
        bool Completed = false;
        int32_t Presentation = 0; // 0 to 2, driven by the quest logic
        std::vector<ObjectiveState> Objectives;
    };
    using StateList = std::vector<std::shared_ptr<StateType>>;

    // Throws CheckReleaseError when `quests` is empty.
    explicit QuestState(
        const DefinitionTable<QuestDefinition>& quests = QuestDefinition::GetTable(),
        const DefinitionTable<MissionObjectiveDefinition>& objectives =
            MissionObjectiveDefinition::GetTable(),
        const DefinitionTable<EncounterDefinition>& encounters = EncounterDefinition::GetTable());
    // A copy would share its states with the original.
    QuestState(const QuestState&) = delete;
    QuestState& operator=(const QuestState&) = delete;

    // Gives the quest a fresh state unless it has one.
    void EnsureQuest(const_string_ref name);
    void ResetQuest(StateType& state);
    // Appends a fresh state of the named objective to `list`; none, and no change, for an unknown name.
    // Valid until `list` next changes.
    ObjectiveState* CreateObjectiveState(std::vector<ObjectiveState>& list, const_string_ref name,
                                         int32_t group);

    std::shared_ptr<StateType> Find(std::string_view name) const;
    bool IsCompleted(std::string_view name) const;
    bool IsAvailable(const QuestDefinition& quest) const;
    bool IsAvailableByName(std::string_view name) const;
    // Also completes the chain of quests that unlock it, up to the first one already completed.
    void CompleteWithPrerequisites(std::string_view name);

    // The result holds until the next call of GetAvailableQuests or FindQuests.
    const StateList& GetAvailableQuests();
    // The quests bound to encounter a or b (and, with includeUnbound, those bound to none); empty when both
    // names are. The result holds until the next call of GetAvailableQuests or FindQuests.
    const StateList& FindQuests(std::string_view a, std::string_view b, bool availableOnly,
                                bool includeUnbound);
    // Follows at most 10 replacements of completed quests; whether `result` differs from `name`.
    bool ResolveEncounter(std::string_view name, std::string& result) const;

    const DefinitionTable<QuestDefinition>& GetQuestTable() const { return *m_quests; }

    void Save(OutputArchive& out) const;
    // On failure the state keeps what it held.
    void Load(InputArchive& in);

    // By quest name; every quest definition has a state, and states are never removed.
    std::map<std::string, std::shared_ptr<StateType>, std::less<>> States;
    // The last objective id handed out.
    uint32_t NextObjectiveId = 0;

private:
    void LoadQuestRecord(InputArchive& in, StateType& state) const;
    const QuestDefinition* DefinitionOf(const StateType& state) const;

    const DefinitionTable<QuestDefinition>* m_quests;
    const DefinitionTable<MissionObjectiveDefinition>* m_objectives;
    const DefinitionTable<EncounterDefinition>* m_encounters;
    StateList m_results;
};

} // namespace vek
