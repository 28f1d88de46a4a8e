/*
 * Runs a tree of states in which raised events are stored as pending bits and acted on later, in
 * Step. All machines of a tree share one event id table, while each keeps its own pending bits and
 * current state. A step lets the innermost machine move first, and a transition test looks at the
 * ancestors' pending events before its own. State changes go through SetState, which runs the
 * hooks.
 */
#include "engine/runtime/behavior/BehaviorMachine.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/LogHandler.h"

#include <boost/format.hpp>

namespace vek {

namespace {

uint32_t EventBit(unsigned id)
{
    // Ids wrap at 32: id 33 gives bit 1, the same as id 1, so raising or consuming one does the
    // same to the other.
    return 1u << (id % 32);
}

} // namespace

BehaviorMachine::BehaviorMachine(const StateCreationData& data, BehaviorMachine* parent)
    : BehaviorMachineState(data), m_ownName(data.name), m_restartOnEnter(data.restartOnEnter),
      m_initialState(data.initialState), m_parent(parent)
{
    // Nested machines take the parent's table, so an event has the same id, and thus the same bit,
    // at every level.
    m_eventIds = parent ? parent->m_eventIds : std::make_shared<BehaviorEventIds>();
    m_states.reserve(16);
    for (const auto& child : data.children) {
        std::shared_ptr<BehaviorMachineState> state;
        if (child->children.empty())
            state = std::make_shared<BehaviorMachineState>(*child);
        else
            state = std::make_shared<BehaviorMachine>(*child, this);
        // The table's size serves as the next free id; an event already present keeps the id it
        // has.
        for (const Transition& transition : state->GetTransitions())
            m_eventIds->try_emplace(transition.event, static_cast<unsigned>(m_eventIds->size()));
        m_states[child->name] = std::move(state);
    }
    // Targets are checked only after all children exist, since a transition may point to a state
    // listed later.
    for (const auto& child : data.children) {
        for (const Transition& transition : child->transitions) {
            VEK_CHECK(transition.target.empty() || m_states.count(transition.target),
                      (boost::format(
                           "Behavior machine '%1%': state '%2%' has a transition to unknown state '%3%'") %
                       m_ownName % child->name % transition.target)
                          .str());
        }
    }
    const auto initial = m_states.find(m_initialState);
    VEK_CHECK(
        initial != m_states.end(),
        (boost::format("Behavior machine '%1%': unknown initial state '%2%'") % m_ownName % m_initialState)
            .str());
    m_name = m_initialState;
    m_current = initial->second.get();
    // On this first entry the hook gets null as the state left. It runs inside the constructor,
    // and for a nested machine before the parent has finished building.
    if (m_current->GetEnterHook())
        m_current->GetEnterHook()(*m_current, nullptr);
    m_current->OnEnter();
}

void BehaviorMachine::SetState(const std::string& name)
{
    // Naming the current state does nothing: neither hook runs and OnEnter is not called.
    if (name == m_name)
        return;
    const auto found = m_states.find(name);
    VEK_CHECK(found != m_states.end(),
              (boost::format("Behavior machine '%1%': unknown state '%2%'") % m_ownName % name).str());
    // The switch is made before the hooks run, so a hook that asks the machine for its state
    // already sees the new one.
    BehaviorMachineState* old = m_current;
    m_current = found->second.get();
    m_name = name;
    if (old->GetExitHook())
        old->GetExitHook()(*old, *m_current);
    if (m_current->GetEnterHook())
        m_current->GetEnterHook()(*m_current, old);
    m_current->OnEnter();
}

void BehaviorMachine::RaiseEvent(const std::string& event)
{
    // An event that no transition in the tree uses has no id and is dropped.
    const auto id = m_eventIds->find(event);
    if (id != m_eventIds->end())
        m_pendingEvents |= EventBit(id->second);
}

void BehaviorMachine::OnEnter()
{
    // Without the flag a nested machine resumes in the state it was last in.
    if (m_restartOnEnter)
        SetState(m_initialState);
}

const std::string& BehaviorMachine::GetName() const
{
    return m_current->GetName();
}

void* BehaviorMachine::GetUserData() const
{
    return m_current->GetUserData();
}

bool BehaviorMachine::AnyPending() const
{
    for (const BehaviorMachine* machine = this; machine; machine = machine->m_parent) {
        if (machine->m_pendingEvents != 0)
            return true;
    }
    return false;
}

bool BehaviorMachine::TestEvent(const std::string& event, bool consume)
{
    // Ancestors are asked first, and the call ends at the outermost machine holding the event.
    // Only that machine's bit is consumed; the same event pending further in stays.
    if (m_parent && m_parent->TestEvent(event, consume))
        return true;
    const auto id = m_eventIds->find(event);
    if (id == m_eventIds->end())
        return false;
    const uint32_t bit = EventBit(id->second);
    if ((m_pendingEvents & bit) == 0)
        return false;
    if (consume)
        m_pendingEvents &= ~bit;
    return true;
}

const Transition* BehaviorMachine::FindTransition(bool consume)
{
    for (const Transition& transition : m_current->GetTransitions()) {
        // TestEvent runs before the target check, so a transition without a target still consumes
        // its event, and the search moves on to the next one.
        if (TestEvent(transition.event, consume && transition.consume) && !transition.target.empty())
            return &transition;
    }
    return nullptr;
}

bool BehaviorMachine::Step()
{
    if (!m_requestedState.empty()) {
        // Moved out and cleared before the switch, so a request made by a hook during SetState is
        // kept for the next Step.
        const std::string requested = std::move(m_requestedState);
        m_requestedState.clear();
        SetState(requested);
        return true;
    }
    bool changed = false;
    for (int taken = 0; AnyPending(); ++taken) {
        // A change inside the current state ends the step, leaving this machine's own transitions
        // for a later one.
        if (m_current->Step())
            return true;
        // At the cap the transitions are only looked at: an event the step will not act on stays pending.
        if (taken == kMaxTransitionsPerStep) {
            // Reached after 64 transitions, with `taken` running from 0 to 63. The warning is
            // logged only if a 65th would fire.
            if (FindTransition(false))
                LogHandler::Log(
                    LogChannel::kSystem, LogHandler::kWarning,
                    (boost::format(
                         "Behavior machine '%1%' took %2% transitions in one step; stopped in '%3%'") %
                     m_ownName % kMaxTransitionsPerStep % m_name)
                        .str());
            return changed;
        }
        const Transition* transition = FindTransition(true);
        if (!transition)
            return changed;
        SetState(transition->target);
        changed = true;
    }
    return changed;
}

} // namespace vek
