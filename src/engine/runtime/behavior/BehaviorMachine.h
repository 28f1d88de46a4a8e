#pragma once

#include "engine/runtime/behavior/BehaviorMachineState.h"

#include <cstdint>

namespace vek {

// Hierarchical state machine driven by named events. Events raised on a machine are seen, and consumed,
// by the transitions of every machine nested in it. Only 32 event bits exist: ids 32 apart share a bit.
// Main thread only.
class BehaviorMachine : public BehaviorMachineState
{
public:
    // Most transitions one Step may take; past it the step stops and logs, so a definition whose
    // unconsumed events loop between states cannot hang the frame.
    static constexpr int kMaxTransitionsPerStep = 64;

    // Throws CheckReleaseError when the initial state or a transition target names no child state.
    BehaviorMachine(const StateCreationData& data, BehaviorMachine* parent);

    void SetState(const std::string& name);
    bool HasState(const std::string& name) const { return m_states.count(name) != 0; }
    void RaiseEvent(const std::string& event) override;
    bool Step() override;
    void OnEnter() override;
    // Forwarded to the current state, so the outermost machine gives the innermost state's values.
    const std::string& GetName() const override;
    void* GetUserData() const override;

    // Forgets the events raised on this machine that no transition has taken yet.
    void ClearPendingEvents() { m_pendingEvents = 0; }
    // Switched to, alone, at the next Step.
    void RequestState(const std::string& name) { m_requestedState = name; }
    BehaviorMachineState& AsState() { return *this; }
    const std::string& GetOwnName() const { return m_ownName; }

private:
    bool AnyPending() const;
    bool TestEvent(const std::string& event, bool consume);
    // The first transition that fires, or null; without `consume` no event is consumed.
    const Transition* FindTransition(bool consume);

    std::string m_ownName;
    bool m_restartOnEnter;
    uint32_t m_pendingEvents = 0;
    std::unordered_map<std::string, std::shared_ptr<BehaviorMachineState>> m_states;
    BehaviorMachineState* m_current = nullptr;
    std::string m_requestedState;
    std::string m_initialState;
    BehaviorMachine* m_parent;
};

} // namespace vek
