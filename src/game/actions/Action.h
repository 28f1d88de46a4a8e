#pragma once

#include "engine/foundation/containers/PooledObjectThreadSafe.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace vek {

class ActionDefinition;
class Actor;

// One thing an actor can do, as the actor holds it: its id (unique in the world, from the world's last
// action id) and its definition. Shared through intrusive counts; the memory comes from the pools.
class Action : public PooledObjectThreadSafe
{
public:
    explicit Action(std::shared_ptr<const ActionDefinition> definition);
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    virtual ~Action();

    // True while the actor's cooldown counter of this action is above 0.
    bool IsOnCooldown(const Actor& actor) const;
    // True when the definition limits the uses per mission and the actor has used them all.
    bool IsUsedUp(const Actor& actor) const;

    uint32_t Id = 0;
    // Kept every frame by the battle: it can be performed now; the world disables it; why it cannot.
    bool Available = true;
    bool Disabled = false;
    std::string Feedback;
    // The table's, or a copy with the changes of the actor's modifiers.
    std::shared_ptr<const ActionDefinition> Definition;

private:
    friend void intrusive_ptr_add_ref(const Action* action);
    friend void intrusive_ptr_release(const Action* action);

    mutable std::atomic<int32_t> m_references{0};
};

using ActionPtr = boost::intrusive_ptr<Action>;

} // namespace vek
