#pragma once

#include "game/actions/Action.h"

#include <cstdint>
#include <vector>

namespace vek {

class PropertyMap;
class Simulator;

// The hit points the actor lacks of its definition's.
int32_t MissingHitPoints(const Actor& actor);
// Heals the actor by the amount, shows "+ amount" above it and spawns the properties' "HealEffect" on it at
// the "HealEffectBone".
void ApplyHeal(Simulator& owner, Actor& target, int32_t amount, const PropertyMap& properties);

// Heals the actor, its whole faction ("FullTeam") and the members of its leader perk ("UseLeader") by
// "HealAmount", or fully with "HealMax".
class ActionHeal : public Action
{
public:
    using Action::Action;

    // Unavailable while nobody listed is hurt.
    bool CanPerform(const AIActorContext& context) override;
    void UpdatePerform(float dt, ActionContext& context) override;

    // The ids to heal, in order; true when the list began with the leader perk's members.
    bool CollectTargets(Simulator& owner, const Actor& actor, std::vector<uint32_t>& ids) const;
};

} // namespace vek
