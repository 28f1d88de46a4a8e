/*
 * Carries modifiers through the turn: counts their rounds down at the turn moments and removes
 * them when a matching action is applied or ends. TickTurn erases single instances in place, while
 * the actor handlers only gather names during their walk over the map and change it afterwards
 * through RemoveNames and AddNames. Removal comes before adding, so a modifier that passes on its
 * own name leaves first and returns as a new instance. ApplyProperties makes the property changes
 * of an event and queues their display.
 */
#include "game/battle/actors/ModifierSimulator.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "game/battle/Simulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/ModifierDefinition.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceActorEffect.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>

namespace vek {
namespace {

// Several instances of one group can ask for its removal, and one entry is enough. The stored copy
// also outlives the map key it came from.
void Collect(std::vector<std::string>& names, const std::string& name)
{
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

// An empty rule matches nothing, not even an empty type. "any" matches whatever the type is,
// including the empty one of an actor without a current action.
bool Matches(const_string_ref rule, const_string_ref type)
{
    return !rule.empty() && (rule == type || rule.view() == "any");
}

const_string_ref CurrentActionType(const Actor& actor)
{
    return actor.CurrentAction ? actor.CurrentAction->Definition->type : const_string_ref();
}

} // namespace

std::string ModifierSimulator::LocalizedName(const ModifierDefinition& definition)
{
    const LocalizationHandler* language = LocalizationHandler::Instance();
    // Without a localization handler the id itself serves as the text.
    return language ? language->GetLine(LineKey(definition.localizedNameId.str())).str()
                    : definition.localizedNameId.str();
}

void ModifierSimulator::OnFactionTurnStart(const std::string& faction)
{
    TickTurn(faction, ModifierDefinition::kRemoveTurnStart);
}

void ModifierSimulator::OnFactionTurnEnd(const std::string& faction)
{
    TickTurn(faction, ModifierDefinition::kRemoveTurnEnd);
}

void ModifierSimulator::TickTurn(const std::string& faction, int32_t moment)
{
    m_world.Registry.Actors.ForEach([this, &faction, moment](Actor& actor) {
        if (actor.Faction.view() != faction)
            return;
        bool removed = false;
        for (auto group = actor.Modifiers.begin(); group != actor.Modifiers.end();) {
            std::vector<ActorModifier>& instances = group->second;
            // Runs backwards, so erasing at i leaves the indices still to be visited unchanged.
            for (size_t i = instances.size(); i-- > 0;) {
                ActorModifier& instance = instances[i];
                const ModifierDefinition& definition = *instance.Definition;
                // Turn moments leave a used-up count alone. For an action-bound modifier it means
                // that the next matching action may remove it, in OnActionApplied or
                // OnActionEnded.
                if (instance.RemainingRounds <= 0)
                    continue;
                const bool actionBound =
                    !definition.removeOnActionDone.empty() || !definition.removeOnActionSelected.empty();
                // Action-bound modifiers lose a round at turn start whatever their removeTime, and
                // the || keeps it at one round when both conditions hold. Only the removeTime's
                // own moment erases: a turn-end modifier with 2 rounds drops to 1 at the first
                // turn end and goes at the second.
                if (definition.removeTime == moment ||
                    (moment == ModifierDefinition::kRemoveTurnStart && actionBound))
                    --instance.RemainingRounds;
                if (instance.RemainingRounds <= 0 && definition.removeTime == moment) {
                    RemoveEffects(instance);
                    instances.erase(instances.begin() + std::ptrdiff_t(i));
                    removed = true;
                }
            }
            if (instances.empty()) {
                // Erasing the group destroys its key, so PlayDone needs a copy of the name.
                const std::string name = group->first;
                group = actor.Modifiers.erase(group);
                PlayDone(actor, name);
            } else {
                ++group;
            }
        }
        // Waits until the walk over the groups is over, and serves all removals of this actor at
        // once.
        if (removed)
            Rebuild(actor);
    });
}

void ModifierSimulator::OnActorDone(Actor& actor)
{
    std::vector<std::string> toRemove;
    std::vector<std::string> toAdd;
    for (auto& [name, instances] : actor.Modifiers)
        for (size_t i = instances.size(); i-- > 0;) {
            ActorModifier& instance = instances[i];
            if (instance.Definition->removeTime == ModifierDefinition::kRemoveActorDone) {
                // A count of 2 drops to 1 and the modifier stays; at the next call the 1 gets its
                // name collected. RemoveModifier then takes the whole group, including instances
                // that have rounds left.
                if (instance.RemainingRounds <= 1)
                    Collect(toRemove, name);
                --instance.RemainingRounds;
            }
            // Runs for an instance in its last round too, since the removal waits until after the
            // loop.
            ApplyProperties(actor, instance, ModifierDefinition::kOnActorDone, toAdd);
        }
    RemoveNames(actor, toRemove);
    AddNames(actor, toAdd);
}

void ModifierSimulator::OnActionApplied(Actor& actor)
{
    const const_string_ref type = CurrentActionType(actor);
    std::vector<std::string> toRemove;
    for (const auto& [name, instances] : actor.Modifiers)
        for (size_t i = instances.size(); i-- > 0;)
            if (instances[i].RemainingRounds < 1 &&
                Matches(instances[i].Definition->removeOnActionSelected, type))
                Collect(toRemove, name);
    RemoveNames(actor, toRemove);
}

void ModifierSimulator::OnActionEnded(Actor& actor)
{
    const const_string_ref type = CurrentActionType(actor);
    const bool movement = type.view() == "movement";
    std::vector<std::string> toRemove;
    std::vector<std::string> toAdd;
    for (const auto& [name, instances] : actor.Modifiers)
        for (size_t i = instances.size(); i-- > 0;) {
            const ActorModifier& instance = instances[i];
            // Rounds left hold back both the removal and the movement properties.
            if (instance.RemainingRounds >= 1)
                continue;
            if (Matches(instance.Definition->removeOnActionDone, type))
                Collect(toRemove, name);
            if (movement)
                ApplyProperties(actor, instance, ModifierDefinition::kOnMoveDone, toAdd);
        }
    RemoveNames(actor, toRemove);
    AddNames(actor, toAdd);
}

void ModifierSimulator::RemoveNames(Actor& actor, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        RemoveModifier(actor, name);
}

void ModifierSimulator::AddNames(Actor& actor, const std::vector<std::string>& names)
{
    // Uses AddModifier, not ApplyModifier, so a name already on the actor gains another instance
    // within its stack limit and is not refreshed.
    for (const std::string& name : names)
        AddModifier(actor, name);
}

void ModifierSimulator::ApplyProperties(Actor& actor, const ActorModifier& instance, int32_t key,
                                        std::vector<std::string>& toAdd)
{
    const ModifierDefinition& definition = *instance.Definition;
    const auto found = definition.eventProperties.find(key);
    if (found == definition.eventProperties.end() || found->second.Size() == 0)
        return;
    const PropertyMap& properties = found->second;
    // Only the display depends on these two fields; the action and walking changes further down
    // happen without them.
    if (!definition.localizedNameId.empty() && !definition.worldTextDefinition.empty()) {
        SequenceActorEffect& effect = m_owner.GetSequenceSimulator().QueueActorEffectDefault(actor, "");
        effect.Text = LocalizedName(definition);
        effect.WorldText = definition.worldTextDefinition;
        effect.Icon = definition.icon;
        // The hit point change travels with the queued effect, whereas the changes to actions and
        // walking distance below take hold at once.
        effect.HitPointChange = properties.GetInt("HitPoints", 0);
        if (!definition.tickTutorial.empty() &&
            m_world.GetSession().ShouldShowTutorialPopup(definition.tickTutorial.str()))
            effect.Tutorial = definition.tickTutorial.str();
    }
    actor.ActionsLeft += properties.GetInt("AddRemainingActions", 0);
    if (properties.GetBool("RestoreMovement", false))
        actor.WalkDistanceLeft = actor.ActorDef->walkDistance;
    const std::string pass = properties.GetString("ApplyModifier", "");
    // Only noted here, because adding it now would change the map the caller is walking over.
    if (!pass.empty())
        toAdd.push_back(pass);
}

} // namespace vek
