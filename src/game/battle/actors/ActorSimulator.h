#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/iVector2.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/battle/actors/ActorActionSimulator.h"
#include "game/battle/actors/AlertSimulator.h"
#include "game/battle/actors/ModifierSimulator.h"
#include "game/battle/actors/MovementSimulator.h"

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vek {

class Actor;
class Entity;
class Simulator;
class WeaponDefinition;
class World;
struct UpdateInfo;
struct UserInput;

// The actors of every faction and their sub-simulators. Every actor that joins the battle gets its actions,
// perks and hit points here. The per-frame actor rules and the input are not made yet; its weapon and hat
// changes only set the names.
class ActorSimulator
{
public:
    ActorSimulator(Simulator& owner, World& world);
    ActorSimulator(const ActorSimulator&) = delete;
    ActorSimulator& operator=(const ActorSimulator&) = delete;

    void Update(const UpdateInfo&) {}
    bool HandleInput(UserInput&) { return false; }

    // The actions of its effective definition, for a changed difficulty or loadout.
    void RebuildActorActions(Actor&) {}
    // One perk per perk name of the persona's reached levels, leaving out those another names obsolete.
    void RebuildActorPerks(Actor& actor);
    // Full hit points of its effective definition.
    void RestoreHitPoints(Actor& actor);
    // The override's weapon while it has one, else its own; null (logged once a name) for a name the weapon
    // table lacks.
    const WeaponDefinition* GetWeaponDefinition(const Actor& actor);
    bool HasWeaponOverride(const Actor& actor) const;
    // Shots a turn: the weapon's, scaled and raised by the actor's ammunition properties unless overridden.
    int32_t GetAmmo(const Actor& actor);
    void SetWeapon(Actor& actor, const_string_ref weapon);
    void SetHat(Actor& actor, const_string_ref hat);
    // Adds the hat to the campaign's hats.
    void UnlockHat(const_string_ref hat);

    bool IsPlayerControlled(const Actor& actor) const;
    // The ids of the enemies (actors only, or every game object) on the six side neighbours of the tile
    // that do not fly; out is emptied first.
    void CollectAdjacentTargets(const Actor& actor, iVector2 tile, bool actorsOnly,
                                std::vector<uint32_t>& out) const;
    bool HasAdjacentTargets(const Actor& actor, iVector2 tile, bool actorsOnly) const;
    // The destination of its walk, else its own tile.
    iVector2 GetTargetTile(const Actor& actor) const;
    Actor* FindActorByName(std::string_view name) const;
    // Wakes the actor unless it never wakes, and counts the damage of this turn.
    void OnActorHit(Actor& actor, int32_t damage);
    // A sprint past the walking budget costs the turn's remaining actions.
    void EndWalk(Actor& actor, float distanceWalked);

    MovementSimulator& GetMovementSimulator() { return m_movement; }
    ModifierSimulator& GetModifierSimulator() { return m_modifiers; }
    ActorActionSimulator& GetActionSimulator() { return m_actions; }
    AlertSimulator& GetAlertSimulator() { return m_alerts; }

private:
    void OnEntityAdded(Entity& entity);

    World& m_world;
    MovementSimulator m_movement;
    ModifierSimulator m_modifiers;
    ActorActionSimulator m_actions;
    AlertSimulator m_alerts;
    Event<Entity&>::ConnectionHandle m_added;
    std::unordered_set<const_string_ref> m_missingWeapons;
};

} // namespace vek
