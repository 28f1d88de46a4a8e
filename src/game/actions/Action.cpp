#include "game/actions/Action.h"

#include "game/definitions/actors/ActionDefinition.h"
#include "game/world/entities/Actor.h"

#include <utility>

namespace vek {

Action::Action(std::shared_ptr<const ActionDefinition> definition) : Definition(std::move(definition)) {}

Action::~Action() = default;

bool Action::IsOnCooldown(const Actor& actor) const
{
    const auto found = actor.Cooldowns.find(Id);
    return found != actor.Cooldowns.end() && found->second > 0;
}

bool Action::IsUsedUp(const Actor& actor) const
{
    const int32_t limit = Definition->usesPerMission;
    if (limit <= 0)
        return false;
    const auto found = actor.Uses.find(Id);
    return found != actor.Uses.end() && found->second >= limit;
}

void intrusive_ptr_add_ref(const Action* action)
{
    action->m_references.fetch_add(1, std::memory_order_relaxed);
}

void intrusive_ptr_release(const Action* action)
{
    if (action->m_references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete action;
}

} // namespace vek
