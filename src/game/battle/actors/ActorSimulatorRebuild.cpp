/*
 * Rebuilds an actor's definition, action list and damage modifiers from its modifiers, perks and
 * equipment. The sources are gathered first, the crew assembly makes a new definition from them,
 * and wanted action counts are then matched against the actions the actor holds. Filters and
 * damage modifiers are emptied and refilled, and action changes start again from the table, so a
 * repeated rebuild does not stack them. The old definition stays in place until the end because
 * the turn, walk and hit point corrections compare it with the new one.
 */
#include "game/battle/actors/ActorSimulator.h"

#include "game/actions/attacks/AttackStats.h"
#include "game/battle/Simulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/ModifierDefinition.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/mission/perks/PerkData.h"
#include "game/session/campaign/CrewAssembly.h"
#include "game/session/campaign/ModifierFolds.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace vek {
namespace {

// What the crew assembly reads of an actor in the battle.
class BattleAssemblyActor final : public CrewAssemblyActor
{
public:
    // Keeps a reference, so the actor has to outlive this object; RebuildActorActions makes it on
    // the stack for a single assembly call.
    explicit BattleAssemblyActor(const Actor& actor) : m_actor(actor) {}

    std::vector<const_string_ref> GetPerkNames() const override
    {
        std::vector<const_string_ref> names;
        for (const auto& perk : m_actor.Perks)
            names.push_back(perk->Definition->GetName());
        return names;
    }
    int32_t CountModifierInstances(const_string_ref modifier) const override
    {
        // A modifier the actor does not carry has no entry in the map and counts as zero.
        const auto found = m_actor.Modifiers.find(modifier.str());
        return found == m_actor.Modifiers.end() ? 0 : int32_t(found->second.size());
    }

private:
    const Actor& m_actor;
};

// Names with their wanted counts, in order of first appearance so that granted actions join in a fixed
// order.
class ActionCounts
{
public:
    void Add(const_string_ref name)
    {
        const auto found = std::find_if(m_counts.begin(), m_counts.end(),
                                        [name](const auto& entry) { return entry.first == name; });
        if (found == m_counts.end())
            m_counts.emplace_back(name, 1);
        else
            ++found->second;
    }
    // The entries hold what is still wanted. Take lowers them, so anything that needs the full
    // counts has to read them first.
    std::vector<std::pair<const_string_ref, int32_t>>& Entries() { return m_counts; }
    // Takes one of the name's counts; false when none is left.
    bool Take(const_string_ref name)
    {
        for (auto& [counted, count] : m_counts)
            if (counted == name && count > 0) {
                --count;
                return true;
            }
        return false;
    }

private:
    std::vector<std::pair<const_string_ref, int32_t>> m_counts;
};

// Sums numbers, ors flags and takes any other value of the modifier's.
void MergeProperties(PropertyMap& into, const PropertyMap& from)
{
    // The type already held by the target decides the rule, and an unset target takes the value as
    // it is. An int 2 met by 3 becomes 5, a false met by true becomes true, and for other types
    // the later source replaces the earlier one.
    from.ForEach([&into](std::string_view name, const Variant& value) {
        Variant& target = into.GetOrAdd(name);
        if (!target.IsSet())
            target = value;
        else if (target.IsInt())
            target.SetValue(target.AsInt() + value.AsInt());
        else if (target.IsFloat())
            target.SetValue(target.AsFloat() + value.AsFloat());
        else if (target.IsBool())
            target.SetValue(target.AsBool() || value.AsBool());
        else
            target = value;
    });
}

int32_t CountActions(const Actor& actor, const_string_ref name)
{
    return int32_t(std::count_if(actor.Actions.begin(), actor.Actions.end(), [name](const ActionPtr& action) {
        return action->Definition->GetName() == name;
    }));
}

// The sources' changes of the action, made afresh on a copy of the table's definition; the table's itself
// once no source changes it.
void ApplyActionChanges(Action& action, const ActorChangeSources& sources)
{
    const_string_ref name = action.Definition->GetName();
    // The changes start from the table's definition and not from the one the action holds, which
    // may carry changes from an earlier rebuild. With a table cooldown of 3 and a change of -1,
    // each rebuild gives 2 instead of counting down further.
    const auto table = ActionDefinition::GetTable().Find(name.view());
    // An action with no table entry keeps the definition it has.
    if (!table)
        return;
    std::shared_ptr<ActionDefinition> copy;
    int32_t baseAmount = 0;
    int32_t baseExtra = 0;
    for (const ActorChangeSource& source : sources) {
        const auto change = source.Changes->actionChanges.find(name);
        if (change == source.Changes->actionChanges.end())
            continue;
        // The copy is made at the first source that changes this action. The base damage is read
        // then, before any change, so each source's damage modifier is given the same base numbers
        // whatever its place in the list.
        if (!copy) {
            copy = std::make_shared<ActionDefinition>(*table);
            baseAmount = copy->damage.amount;
            baseExtra = copy->damage.amountExtra;
        }
        copy->cooldown += change->second.cooldown;
        copy->usesPerMission += change->second.usesPerMission;
        AttackStats::ApplyModifier(copy->damage, change->second.damage, baseAmount, baseExtra);
        // Descriptions do not add up: the last source with a non-empty one wins.
        if (!change->second.localizedDescriptionId.empty())
            copy->localizedDescriptionId = change->second.localizedDescriptionId;
    }
    if (copy)
        action.Definition = std::move(copy);
    else
        action.Definition = table;
}

} // namespace

void ActorSimulator::RebuildActorActions(Actor& actor)
{
    // The modifiers first; the crew assembly appends the perks and equipment, whose changes count alike.
    ActorChangeSources sources;
    // Each instance becomes a source of its own, so two instances of one modifier apply their
    // changes twice. The sources hold pointers into the modifier definitions, not copies of the
    // changes.
    for (const auto& [group, instances] : actor.Modifiers)
        for (const ActorModifier& instance : instances)
            sources.push_back({instance.Definition->localizedNameId, &instance.Definition->changes});
    GameSession& session = m_world.GetSession();
    Persistent& campaign = session.GetPersistent();
    const bool playerSide = IsPlayerControlled(actor);
    const BattleAssemblyActor assemblyActor(actor);
    std::shared_ptr<ActorDefinition> definition =
        BuildCrewActorDefinition(actor.ActorDef->GetName().c_str(), campaign.Items, campaign.Difficulty,
                                 campaign.PersonaStates, sources, &assemblyActor, false, playerSide);
    // Nothing on the actor has been changed up to here, so a failed assembly leaves it as it was.
    if (!definition)
        return;
    // The difficulty multiplier is set only when both damage overrides are below 1.
    if (definition->weaponDamageOverride < 1 && definition->meleeDamageOverride < 1)
        if (const auto difficulty = session.GetDifficulty())
            definition->damageMultiplier =
                playerSide ? difficulty->GetPlayerDamageMultiplier() : difficulty->GetEnemyDamageMultiplier();

    actor.ActionTypeFilter.clear();
    AddModifierStringValues("ActionTypeFilter", actor.ActionTypeFilter, sources);

    ActionCounts counts;
    // Wanted counts are the definition's own actions plus those of each source. An action listed
    // once by the definition and once by a modifier is wanted twice.
    for (const const_string_ref name : actor.ActorDef->actions)
        counts.Add(name);
    actor.DamageModifiers.clear();
    static const const_string_ref kDefault("Default");
    static const const_string_ref kMelee("Melee");
    for (const ActorChangeSource& source : sources) {
        MergeProperties(definition->properties, source.Changes->properties);
        for (const const_string_ref name : source.Changes->actions)
            counts.Add(name);
        // Only the damage changes filed under these two attack names are carried over to the
        // actor.
        for (const const_string_ref attack : {kDefault, kMelee}) {
            const auto damage = source.Changes->damage.find(attack);
            if (damage != source.Changes->damage.end())
                actor.DamageModifiers[attack].push_back({source.NameId, damage->second});
        }
    }

    for (const auto& [name, count] : counts.Entries()) {
        // With 2 wanted and 1 held, one is granted. With 2 wanted and 3 held, missing is -1,
        // nothing is granted here and the surplus goes in the erase below.
        const int32_t missing = count - CountActions(actor, name);
        for (int32_t i = 0; i < missing; ++i)
            m_actions.GrantDefaultAction(actor, name);
        // A loaded actor rejoining a finished encounter keeps the definitions it was saved with.
        if (missing <= 0 && m_world.EncounterState == 3 && actor.InsertionState == 2)
            continue;
        const auto first =
            std::find_if(actor.Actions.begin(), actor.Actions.end(),
                         [name = name](const ActionPtr& a) { return a->Definition->GetName() == name; });
        if (first != actor.Actions.end())
            ApplyActionChanges(**first, sources);
    }
    // Each kept action uses up one count, so the earlier ones of a name stay and those beyond the
    // count go, as do actions no source wants any longer. This has to follow the loop above, which
    // needs the counts whole. The counts are captured by reference so that copies of the predicate
    // share them.
    std::erase_if(actor.Actions,
                  [&counts](const ActionPtr& action) { return !counts.Take(action->Definition->GetName()); });

    // Read before the actions and the walk are zeroed, so that the turn end below fires only when
    // this rebuild is what makes the actor done.
    const bool doneBefore = TurnSimulator::IsActorDone(actor);
    const bool disableAction = ModifierSimulator::DisablesAction(actor);
    if (disableAction || ModifierSimulator::DisablesMove(actor)) {
        definition->jumpHeight = 0;
        definition->walkDistance = 0.0f;
        definition->runDistance = 0.0f;
        actor.WalkDistanceLeft = 0.0f;
        actor.ChargeTime = 0.0f;
        actor.Charging = false;
    }
    if (disableAction) {
        definition->actionsPerTurn = 0;
        actor.ActionsLeft = 0;
    }
    if (!doneBefore && TurnSimulator::IsActorDone(actor) && actor.Faction.view() == GetTurnFaction())
        OnActorTurnDone(actor);

    const bool current = GetCurrentActor() == &actor;
    const ActorDefinition& old = *actor.ActorDef;
    // An actor in mid-turn gains or loses the change in walking distance: with 2.5 left and a
    // change from 6 to 8 it has 4.5. One with no walk left gets none back, which also keeps a
    // disabled actor at zero.
    if (current &&
        (definition->walkDistance != old.walkDistance || definition->runDistance != old.runDistance) &&
        actor.WalkDistanceLeft > 0.0f)
        actor.WalkDistanceLeft += definition->walkDistance - old.walkDistance;

    actor.ImmuneToTargeting = AnyModifierHasFlag("ImmuneToTargeting", false, sources);
    // A higher maximum raises the current hit points by the same amount: 7 of 10 becomes 9 of 12.
    // A lower maximum only caps them, so 7 of 10 becomes 5 of 5.
    if (old.hitPoints < definition->hitPoints && actor.InsertionState != 1)
        actor.HitPoints += definition->hitPoints - old.hitPoints;
    actor.HitPoints = std::clamp(actor.HitPoints, 0, definition->hitPoints);

    // Replaced last, since old refers to the definition this pointer holds and may not outlive the
    // assignment. Both pointers then share the new definition.
    actor.ActorDef = definition;
    actor.Definition = std::move(definition);
    if (current)
        m_owner.GetUserInterface().RefreshActions(false);
}

} // namespace vek
