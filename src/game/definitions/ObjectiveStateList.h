#pragma once

#include "engine/foundation/InputArchive.h"
#include "engine/foundation/OutputArchive.h"

#include <vector>

// The record that wraps a campaign's list of objective states in the battle world's save. The state is
// the campaign's own record: anything with Save(OutputArchive&) and Load(InputArchive&) of a versioned
// record.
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

} // namespace vek
