#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "game/actions/Action.h"

namespace vek {

class Actor;
class Simulator;
class World;

// Runs the actors' actions. A stand-in until the action rules exist: it grants actions, and cancelling one
// only sets it aside.
class ActorActionSimulator
{
public:
    ActorActionSimulator(Simulator&, World& world) : m_world(world) {}

    // Appends a new action of the named definition with a fresh id; null, granting nothing, when the name
    // has no definition or its class no creator.
    ActionPtr GrantDefaultAction(Actor& actor, const_string_ref name);

    void Update(float /*dt*/) { ++m_updates; }
    int GetUpdateCount() const { return m_updates; }
    // The current action leaves the actor; it stands with no action selected.
    void CancelAction(Actor& actor);
    // Every actor's.
    void EndAllActions();

private:
    World& m_world;
    int m_updates = 0;
};

} // namespace vek
