#pragma once

#include "engine/foundation/containers/PooledObjectThreadSafe.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vek {

class ActionDefinition;
class Actor;
struct ActionContext;
struct AIActorContext;
struct AIOrder;
struct UserInput;

// One thing an actor can do, as the actor holds it: its id (unique in the world, from the world's last
// action id) and its definition. The action running drives it through the operations below; each kind
// replaces those it needs. Shared through intrusive counts; the memory comes from the pools.
class Action : public PooledObjectThreadSafe
{
public:
    explicit Action(std::shared_ptr<const ActionDefinition> definition);
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    virtual ~Action();

    // The availability check; fills Feedback with the localized reason, or empties it.
    virtual bool CanPerform(const AIActorContext& context);
    // The action became current and selected.
    virtual void Begin(ActionContext&) {}
    // True when the input was consumed.
    virtual bool HandleInput(UserInput&, ActionContext&) { return false; }
    // Each frame while selected for an actor the player does not control.
    virtual void AutoConfirm(ActionContext&) { Confirmed = true; }
    virtual void Confirm(ActionContext& context);
    virtual void UpdateSelected(float dt, ActionContext& context);
    virtual void UpdatePerform(float dt, ActionContext& context);
    // Clean-up when it stops being current.
    virtual void End(ActionContext&) {}
    // True while the actor's cooldown counter of this action is above 0.
    virtual bool IsOnCooldown(const Actor& actor) const;
    // True when the definition limits the uses per mission and the actor has used them all.
    virtual bool IsUsedUp(const Actor& actor) const;
    virtual void AddAIOrders(const AIActorContext& context, int32_t abilityIndex,
                             std::vector<AIOrder>& orders);
    virtual bool IsIdle() const { return true; }
    // At the start of its actor's faction turn, before the cooldowns count down.
    virtual void OnGranted(ActionContext&) {}
    // An "Ability" order of the entry, weighed by its "BaseWeight" and the optional terms.
    virtual void AddAbilityOrder(const AIActorContext& context, int32_t abilityIndex,
                                 std::vector<AIOrder>& orders, bool distanceWeights, bool coverWeights);
    // The same with the "BaseWeight" term taken at x instead of 0.
    void AddAbilityOrderAt(const AIActorContext& context, int32_t abilityIndex, std::vector<AIOrder>& orders,
                           bool distanceWeights, bool coverWeights, float baseWeightX);

    uint32_t Id = 0;
    // Kept every frame by the battle: it can be performed now; the world disables it; why it cannot.
    bool Available = true;
    bool Disabled = false;
    std::string Feedback;
    // Set on selection: the action current before had another "Class", or there was none.
    bool ClassChanged = false;
    // The table's, or a copy with the changes of the actor's modifiers.
    std::shared_ptr<const ActionDefinition> Definition;
    // The first input or automatic confirmation reached it since it was selected.
    bool InputHandled = false;
    // Set by Confirm and AutoConfirm, consumed by UpdateSelected.
    bool Confirmed = false;

private:
    friend void intrusive_ptr_add_ref(const Action* action);
    friend void intrusive_ptr_release(const Action* action);

    mutable std::atomic<int32_t> m_references{0};
};

using ActionPtr = boost::intrusive_ptr<Action>;

} // namespace vek
