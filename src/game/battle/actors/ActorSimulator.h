#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/battle/actors/AlertSimulator.h"
#include "game/battle/actors/KnownTargetsSimulator.h"
#include "game/battle/actors/ModifierSimulator.h"
#include "game/battle/actors/MovementSimulator.h"

namespace vek {

class Actor;
class Entity;
class Simulator;
class World;
struct UpdateInfo;
struct UserInput;

// The actors of every faction and their sub-simulators. A stand-in until the actor rules exist: it owns the
// movement, modifier and alert sub-simulators, puts every actor that joins the world on the node of its
// tile, and its weapon and hat changes only set the names.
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
    void SetWeapon(Actor& actor, const_string_ref weapon);
    void SetHat(Actor& actor, const_string_ref hat);
    // Adds the hat to the campaign's hats.
    void UnlockHat(const_string_ref hat);

    MovementSimulator& GetMovementSimulator() { return m_movement; }
    ModifierSimulator& GetModifierSimulator() { return m_modifiers; }
    AlertSimulator& GetAlertSimulator() { return m_alerts; }
    KnownTargetsSimulator& GetKnownTargetsSimulator() { return m_knownTargets; }

private:
    void OnEntityAdded(Entity& entity);

    World& m_world;
    MovementSimulator m_movement;
    ModifierSimulator m_modifiers;
    AlertSimulator m_alerts;
    KnownTargetsSimulator m_knownTargets;
    Event<Entity&>::ConnectionHandle m_added;
};

} // namespace vek
