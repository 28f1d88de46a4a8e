#pragma once

#include "engine/foundation/containers/Event.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

class Actor;
class Entity;
class ModifierDefinition;
class Simulator;
class World;
struct ActorModifier;

// The modifiers on actors: adds, refreshes and removes their instances, counts their rounds down at the
// turn moments, removes them with the actions that end them, applies their per-turn and per-move property
// changes and presents a new instance once. Every change that adds or removes an instance rebuilds the
// actor's effective definition. Main thread only.
class ModifierSimulator
{
public:
    // Removes every modifier of an actor that leaves the world.
    ModifierSimulator(Simulator& owner, World& world);
    ModifierSimulator(const ModifierSimulator&) = delete;
    ModifierSimulator& operator=(const ModifierSimulator&) = delete;
    ~ModifierSimulator();

    // A new instance, or null: an unknown name, an immune actor or a full stack.
    ActorModifier* AddModifier(Actor& actor, const std::string& name);
    // Refreshes the last instance of a modifier already on the actor, else adds one; null for an unknown
    // name or a group without instances.
    ActorModifier* ApplyModifier(Actor& actor, const std::string& name);
    // The whole group, with its effects.
    void RemoveModifier(Actor& actor, const std::string& name);
    void RemoveAllModifiers(Actor& actor);
    // When combat ends.
    void RemoveEveryModifier();

    // The name is on the actor, even with no instance left.
    bool HasModifier(const Actor& actor, const std::string& name) const;
    // The group's first instance; null when there is none.
    const ActorModifier* FindModifier(const Actor& actor, const std::string& name) const;

    // Some instance on the actor stops its walking (also one that stops its actions), its actions or its
    // cover.
    static bool DisablesMove(const Actor& actor);
    static bool DisablesAction(const Actor& actor);
    static bool DisablesCover(const Actor& actor);

    // The active actors around the source, of its side (friends) or of another, get the modifier, and
    // their instance names the source. One farther than `range` needs a line of fire to the source; none
    // is looked for beyond the square of half-size `lineOfFireRange`.
    void ApplyModifierInArea(Actor& source, const std::string& name, bool friends, float range,
                             float lineOfFireRange);

    // The turn moments of the faction's actors.
    void OnFactionTurnStart(const std::string& faction);
    void OnFactionTurnEnd(const std::string& faction);
    // The actor's turn is done.
    void OnActorDone(Actor& actor);
    // The input of the actor's current action has been applied; the current action ends.
    void OnActionApplied(Actor& actor);
    void OnActionEnded(Actor& actor);
    // The actor fires.
    void OnAttack(Actor& actor);

    // Presents every fresh instance.
    void Update();
    // Plays the first modifier animation on the actor; false when none has one.
    bool PlayModifierAnimation(Actor& actor);

private:
    void OnEntityRemoved(Entity& entity);
    // A modifier received during the actor's own turn does not lose a round at that turn's end.
    void ApplyExtraRound(const Actor& actor, ActorModifier& instance) const;
    void TickTurn(const std::string& faction, int32_t moment);
    // The "OnActorDoneProperties" or "OnMoveDoneProperties" of the instance; the modifiers it passes on are
    // appended to `toAdd`.
    void ApplyProperties(Actor& actor, const ActorModifier& instance, int32_t key,
                         std::vector<std::string>& toAdd);
    void RemoveNames(Actor& actor, const std::vector<std::string>& names);
    void AddNames(Actor& actor, const std::vector<std::string>& names);
    void RemoveEffects(const ActorModifier& instance);
    // The rig leaves the modifier's animation.
    void PlayDone(Actor& actor, const std::string& name);
    static std::string LocalizedName(const ModifierDefinition& definition);
    void SpawnNameText(Actor& actor, const ModifierDefinition& definition);
    // True when it spawned an effect.
    bool Present(Actor& actor, const std::string& name, ActorModifier& instance);
    void Rebuild(Actor& actor);

    Simulator& m_owner;
    World& m_world;
    std::vector<ConnectionHandle> m_connections;
};

} // namespace vek
