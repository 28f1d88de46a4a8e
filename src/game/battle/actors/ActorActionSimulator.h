#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "game/actions/Action.h"

namespace vek {

class Actor;
class Simulator;
class World;

// Runs the actors' actions. A stand-in until the action rules exist: it only grants actions.
class ActorActionSimulator
{
public:
    ActorActionSimulator(Simulator&, World& world) : m_world(world) {}

    // Appends a new action of the named definition with a fresh id; null, granting nothing, when the name
    // has no definition or its class no creator.
    ActionPtr GrantDefaultAction(Actor& actor, const_string_ref name);

private:
    World& m_world;
};

} // namespace vek
