#pragma once

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include <vector>

// The record that wraps a campaign's list of objective states in the battle world's save, and the quest
// code's way to add a state. The state and the quest state are the campaign's own records: a state is
// anything with Save(OutputArchive&) and Load(InputArchive&) of a versioned record.
namespace vek {

inline constexpr uint32_t kObjectiveStateListVersion = 0;

template <class State> void SaveObjectiveStates(const std::vector<State>& states, OutputArchive& out)
{
    out.WriteVarint(kObjectiveStateListVersion);
    out.WriteVector(states, [](OutputArchive& o, const State& state) { state.Save(o); });
}

// Throws InputArchive::CorruptData, "Invalid version" for a version other than 0.
template <class State> void LoadObjectiveStates(std::vector<State>& states, InputArchive& in)
{
    in.ReadVersion(kObjectiveStateListVersion);
    in.ReadVector(states, [](InputArchive& i, State& state) { state.Load(i); });
}

// The quest code's entry to the campaign's quest state: appends a new state for the named objective to the
// list (QuestState::CreateObjectiveState) and gives back what that gives, the objective's name or null.
template <class ObjectiveStates, class QuestState, class Name, class Value>
auto QuestStateForward(ObjectiveStates& states, QuestState& questState, const Name& objectiveName,
                       Value value)
{
    return questState.CreateObjectiveState(states, objectiveName, value);
}

} // namespace vek
