/*
 * Adds, refreshes and removes the modifier instances kept in an actor's name-keyed map, and
 * answers questions about them. ApplyModifier falls through to AddModifier for a name the actor
 * does not carry, and both send the instance through ApplyExtraRound, which looks at whose turn it
 * is. Removal takes the effects first, then raises the rig's trigger, then drops the map entry and
 * rebuilds, so the rebuild sees the map as it ends up. The world's EntityRemoved event leads into
 * the same removal.
 */
#include "game/battle/actors/ModifierSimulator.h"

#include "game/actions/ai/AIActorContext.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/ModifierDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

const std::string kDoneInput = "done";

// Stops at the first instance whose definition passes. A group without instances contributes
// nothing here, although HasModifier still finds its name.
bool AnyInstance(const Actor& actor, bool (*test)(const ModifierDefinition&))
{
    for (const auto& [name, instances] : actor.Modifiers)
        for (const ActorModifier& instance : instances)
            if (test(*instance.Definition))
                return true;
    return false;
}

} // namespace

ModifierSimulator::ModifierSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world)
{
    m_connections.push_back(world.EntityRemoved.Connect(this, &ModifierSimulator::OnEntityRemoved));
}

ModifierSimulator::~ModifierSimulator()
{
    m_connections.clear();
}

void ModifierSimulator::OnEntityRemoved(Entity& entity)
{
    if (entity.IsActor())
        RemoveAllModifiers(static_cast<Actor&>(entity));
}

void ModifierSimulator::Rebuild(Actor& actor)
{
    m_owner.GetActorSimulator().RebuildActorActions(actor);
}

ActorModifier* ModifierSimulator::AddModifier(Actor& actor, const std::string& name)
{
    if (actor.ActorDef->immuneTo.count(name) != 0)
        return nullptr;
    std::shared_ptr<const ModifierDefinition> definition = ModifierDefinition::GetTable().Find(name);
    if (!definition)
        return nullptr;
    // The pointer is moved into the instance on the next line, so the limit has to be read first.
    const int32_t maxStack = definition->maxStack;
    ActorModifier instance(std::move(definition));
    std::vector<ActorModifier>& group = actor.Modifiers[name];
    // A maxStack of 0 means no limit. With 2, a third add finds two instances and stops.
    if (maxStack != 0 && int32_t(group.size()) >= maxStack)
        return nullptr;
    ApplyExtraRound(actor, instance);
    group.push_back(std::move(instance));
    Rebuild(actor);
    // The rebuild leaves the modifier map as it is.
    return &actor.Modifiers[name].back();
}

ActorModifier* ModifierSimulator::ApplyModifier(Actor& actor, const std::string& name)
{
    if (!ModifierDefinition::GetTable().Find(name))
        return nullptr;
    const auto found = actor.Modifiers.find(name);
    if (found == actor.Modifiers.end())
        return AddModifier(actor, name);
    if (found->second.empty())
        return nullptr;
    ActorModifier& last = found->second.back();
    // The newest instance alone gets its rounds back; older ones in the stack keep their count.
    // The extra round goes on top of the reset value, so refreshes do not pile up: with
    // roundsActive 2 the count ends at 2 or 3, however often this runs.
    last.RemainingRounds = last.Definition->roundsActive;
    ApplyExtraRound(actor, last);
    return &last;
}

void ModifierSimulator::ApplyExtraRound(const Actor& actor, ActorModifier& instance) const
{
    const TurnSimulator& turns = m_owner.GetTurnSimulator();
    if (actor.Faction.view() != turns.CurrentFaction())
        return;
    // An actor with actions left gets the extra round only while it performs an action that is not
    // free; with none left it gets it in any case. Example: a turn-end modifier with 1 round
    // becomes 2, the coming turn end takes it to 1 and the one after removes it.
    if (actor.ActionsLeft > 0) {
        const bool performing = turns.CurrentActor() == &actor &&
                                actor.ActionState == Actor::kActionPerforming && actor.CurrentAction &&
                                !actor.CurrentAction->Definition->free;
        if (!performing)
            return;
    }
    // Turn start is not among these moments, because the rest of the running turn holds no further
    // one for this faction.
    const ModifierDefinition& definition = *instance.Definition;
    if (definition.removeTime == ModifierDefinition::kRemoveActorDone ||
        definition.removeTime == ModifierDefinition::kRemoveTurnEnd || !definition.removeOnActionDone.empty())
        ++instance.RemainingRounds;
}

// Reads the ids stored in the instance, so it has to run before the instance is erased or its
// effects stay in the world.
void ModifierSimulator::RemoveEffects(const ActorModifier& instance)
{
    for (const uint32_t id : instance.OngoingEffects)
        m_owner.GetEntitySimulator().RemoveEntityById(id, false, false);
}

void ModifierSimulator::PlayDone(Actor& actor, const std::string& name)
{
    const auto definition = ModifierDefinition::GetTable().Find(name);
    // A modifier without an animation never moved the rig through PlayModifierAnimation, so there
    // is no state to leave.
    if (!definition || definition->animation.empty())
        return;
    actor.RaiseAnimationTrigger(kDoneInput);
    actor.RefreshAnimation = true;
}

// Erases from the map, so a caller that is walking the map has to collect the names first and pass
// copies of the keys.
void ModifierSimulator::RemoveModifier(Actor& actor, const std::string& name)
{
    const auto found = actor.Modifiers.find(name);
    if (found == actor.Modifiers.end())
        return;
    for (const ActorModifier& instance : found->second)
        RemoveEffects(instance);
    PlayDone(actor, name);
    actor.Modifiers.erase(name);
    Rebuild(actor);
}

void ModifierSimulator::RemoveAllModifiers(Actor& actor)
{
    // Spares an actor without modifiers the rebuild; the others get one rebuild for the whole set,
    // not one per group.
    if (actor.Modifiers.empty())
        return;
    for (const auto& [name, instances] : actor.Modifiers) {
        for (const ActorModifier& instance : instances)
            RemoveEffects(instance);
        PlayDone(actor, name);
    }
    actor.Modifiers.clear();
    Rebuild(actor);
}

void ModifierSimulator::RemoveEveryModifier()
{
    m_world.Registry.Actors.ForEach([this](Actor& actor) { RemoveAllModifiers(actor); });
}

bool ModifierSimulator::HasModifier(const Actor& actor, const std::string& name) const
{
    return actor.Modifiers.count(name) != 0;
}

const ActorModifier* ModifierSimulator::FindModifier(const Actor& actor, const std::string& name) const
{
    const auto found = actor.Modifiers.find(name);
    return found == actor.Modifiers.end() || found->second.empty() ? nullptr : &found->second.front();
}

bool ModifierSimulator::DisablesMove(const Actor& actor)
{
    return AnyInstance(actor, [](const ModifierDefinition& d) { return d.disableMove || d.disableAction; });
}

bool ModifierSimulator::DisablesAction(const Actor& actor)
{
    return AnyInstance(actor, [](const ModifierDefinition& d) { return d.disableAction; });
}

bool ModifierSimulator::DisablesCover(const Actor& actor)
{
    return AnyInstance(actor, [](const ModifierDefinition& d) { return d.disableCover; });
}

// Works in two passes: the first collects ids without duplicates, the second applies the modifier.
// Without the check for ids already counted, a body listed twice would be refreshed twice and have
// its line of fire tested twice.
void ModifierSimulator::ApplyModifierInArea(Actor& source, const std::string& name, bool friends, float range,
                                            float lineOfFireRange)
{
    const AIActorContext context = AIActorContext::ForActor(m_owner, m_world, source);
    std::vector<Entity*> candidates;
    context.GatherTargetsInRadius(candidates, lineOfFireRange);
    std::vector<uint32_t> counted;
    for (Entity* entity : candidates) {
        if (!entity->IsActor())
            continue;
        const Actor& candidate = static_cast<const Actor&>(*entity);
        // With `friends` true the factions have to be equal, with false they have to differ.
        if (!candidate.Active || (candidate.Faction == source.Faction) != friends)
            continue;
        // A body may be listed once per fixture.
        if (std::find(counted.begin(), counted.end(), candidate.Id) == counted.end())
            counted.push_back(candidate.Id);
    }
    for (const uint32_t id : counted) {
        Actor* candidate = m_world.Registry.FindActor(id);
        if (!candidate)
            continue;
        // Distance is tested first, so a near actor needs no line of fire. With range 100, an
        // offset of (60, 80) measures exactly 100 and passes at once; (90, 120) measures 150 and
        // needs a line that is not blocked.
        const fpVector2 apart = candidate->Body.GetPosition() - source.Body.GetPosition();
        if (std::sqrt(apart.x * apart.x + apart.y * apart.y) > range &&
            context.CheckLineOfFire(*candidate, candidate->GetTilePosition(), source,
                                    source.GetTilePosition(),
                                    lineOfFireRange) == AIActorContext::kLineBlocked)
            continue;
        // An immune actor yields null and is passed over. A refreshed instance changes hands: its
        // source becomes the latest one.
        if (ActorModifier* instance = ApplyModifier(*candidate, name))
            instance->Source = source.Id;
    }
}

} // namespace vek
