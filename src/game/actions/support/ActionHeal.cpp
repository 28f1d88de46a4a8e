/*
 * Heals a list of actors built from the definition's properties, and supplies the heal helpers
 * that other actions can share. CollectTargets builds the list for both the availability check and
 * the perform step, so the two follow the same rules. The list holds ids rather than pointers, and
 * each id is resolved again where it is used. ApplyHeal does the actual change together with its
 * text and effect.
 */
#include "game/actions/support/ActionHeal.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "game/actions/ActionContext.h"
#include "game/actions/PerkDataLookups.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/Simulator.h"
#include "game/battle/presentation/WorldTextSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/objects/EffectSimulator.h"
#include "game/mission/perks/PerkDataLeader.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Effect.h"

#include <string>

namespace vek {
namespace {

// One list for the whole process: the availability check runs whenever the action bar refreshes.
std::vector<uint32_t>& ScratchTargets()
{
    // Each caller gets this same vector, so its contents hold only until the next check fills it.
    static std::vector<uint32_t> ids;
    return ids;
}

} // namespace

// An actor without a definition counts as unhurt. The result is negative when the hit points
// exceed the definition's, so callers test for more than 0.
int32_t MissingHitPoints(const Actor& actor)
{
    return actor.ActorDef ? actor.ActorDef->hitPoints - actor.HitPoints : 0;
}

void ApplyHeal(Simulator& owner, Actor& target, int32_t amount, const PropertyMap& properties)
{
    // Nothing is capped here; callers pass an amount no larger than MissingHitPoints gives.
    target.HitPoints += amount;
    owner.GetWorldTextSimulator().SpawnForActor(target, const_string_ref("modifier_positive"),
                                                "+ " + std::to_string(amount));
    const std::string effect = properties.GetString("HealEffect", "");
    if (effect.empty())
        return;
    // The heal stands even when no effect could be spawned; only the attaching is skipped.
    if (Effect* spawned =
            owner.GetEntitySimulator().SpawnEffect(effect, target.Body.GetPosition(), 0.0f, true))
        owner.GetEffectSimulator().AttachEffect(*spawned, target,
                                                const_string_ref(properties.GetString("HealEffectBone", "")));
}

bool ActionHeal::CollectTargets(Simulator& owner, const Actor& actor, std::vector<uint32_t>& ids) const
{
    ids.clear();
    bool fromLeader = false;
    const PropertyMap& properties = Definition->properties;
    if (properties.GetBool("UseLeader", false))
        if (const PerkDataLeader* leader = FindPerkDataLeader(owner.GetPerkSimulator(), actor, "leader")) {
            // The assignment replaces the whole list, so this step has to come before the ones
            // that append. An empty member list does not count as coming from the leader.
            ids = leader->Members;
            fromLeader = !ids.empty();
        }
    if (properties.GetBool("FullTeam", false)) {
        owner.GetWorld().Registry.Actors.ForEach([&](const Actor& other) {
            if (other.Faction == actor.Faction)
                ids.push_back(other.Id);
        });
    } else {
        ids.push_back(actor.Id);
    }
    return fromLeader;
}

bool ActionHeal::CanPerform(const AIActorContext& context)
{
    if (!Action::CanPerform(context))
        return false;
    std::vector<uint32_t>& ids = ScratchTargets();
    CollectTargets(*context.Owner, *context.TheActor, ids);
    // Stops at the first hurt target, and skips ids that no longer resolve to an actor.
    for (const uint32_t id : ids)
        if (const Actor* target = context.TheWorld->Registry.FindActor(id);
            target && MissingHitPoints(*target) > 0)
            return true;
    // Without a localization handler the key itself serves as the message.
    const LocalizationHandler* language = LocalizationHandler::Instance();
    Feedback = language ? language->GetLine("action_disabled_no_injured_feedback").str()
                        : std::string("action_disabled_no_injured_feedback");
    return false;
}

void ActionHeal::UpdatePerform(float, ActionContext& context)
{
    context.Proceed = true;
    // A list of its own, not the shared scratch one, so an availability check during the healing
    // cannot alter the ids being walked.
    std::vector<uint32_t> ids;
    CollectTargets(context.Owner, context.TheActor, ids);
    const PropertyMap& properties = Definition->properties;
    const int32_t healAmount = properties.GetInt("HealAmount", 0);
    const bool healMax = properties.GetBool("HealMax", false);
    for (const uint32_t id : ids) {
        Actor* target = context.TheWorld.Registry.FindActor(id);
        if (!target)
            continue;
        const int32_t missing = MissingHitPoints(*target);
        // With 30 missing, a "HealAmount" of 50 gives 30 and one of 20 gives 20, while "HealMax"
        // gives 30 in both cases. Actors with nothing missing end at 0 or less and are skipped, so
        // they show no text or effect.
        const int32_t amount = healMax || healAmount >= missing ? missing : healAmount;
        if (amount <= 0)
            continue;
        ApplyHeal(context.Owner, *target, amount, properties);
    }
}

} // namespace vek
