#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vek {

class BehaviorMachineState;

struct Transition
{
    std::string event;
    // Empty: the event is only tested (and consumed when asked), the state stays.
    std::string target;
    bool consume = false;
};

using BehaviorEventIds = std::unordered_map<std::string, unsigned>;

// One named state of a behavior machine. Main thread only.
class BehaviorMachineState
{
public:
    using EnterHook = std::function<void(BehaviorMachineState& entered, BehaviorMachineState* left)>;
    using ExitHook = std::function<void(BehaviorMachineState& left, BehaviorMachineState& entered)>;

    // Built by the owner; a non-empty `children` list makes the state a nested machine.
    struct StateCreationData
    {
        std::string name;
        std::vector<Transition> transitions;
        EnterHook onEnter;
        ExitHook onExit;
        std::string initialState;
        std::vector<std::shared_ptr<StateCreationData>> children;
        void* userData = nullptr; // the owner's; never dereferenced here
        bool restartOnEnter = false;
    };

    explicit BehaviorMachineState(const StateCreationData& data);
    virtual ~BehaviorMachineState() = default;
    BehaviorMachineState(const BehaviorMachineState&) = delete;
    BehaviorMachineState& operator=(const BehaviorMachineState&) = delete;

    virtual void OnEnter() {}
    // True when the state changed inside this state; plain states never change.
    virtual bool Step() { return false; }
    virtual void RaiseEvent(const std::string&) {}
    virtual const std::string& GetName() const { return m_name; }
    virtual void* GetUserData() const { return m_userData; }

    const std::vector<Transition>& GetTransitions() const { return m_transitions; }
    const EnterHook& GetEnterHook() const { return m_onEnter; }
    const ExitHook& GetExitHook() const { return m_onExit; }

protected:
    std::string m_name;
    std::vector<Transition> m_transitions;
    EnterHook m_onEnter;
    ExitHook m_onExit;
    void* m_userData;
    // Shared by a machine and every machine nested in it.
    std::shared_ptr<BehaviorEventIds> m_eventIds;
};

} // namespace vek
