/*
 * Copies a state's fixed data out of its creation data; m_eventIds stays null here and is set by
 * BehaviorMachine.
 */
#include "engine/runtime/behavior/BehaviorMachineState.h"

namespace vek {

BehaviorMachineState::BehaviorMachineState(const StateCreationData& data)
    : m_name(data.name), m_transitions(data.transitions), m_onEnter(data.onEnter), m_onExit(data.onExit),
      m_userData(data.userData)
{
}

} // namespace vek
