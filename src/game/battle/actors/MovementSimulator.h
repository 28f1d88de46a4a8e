#pragma once

#include "engine/foundation/math/fpVector2.h"

namespace vek {

class Actor;
class Simulator;
class World;

// Moves actors over the walk graph. A stand-in until movement exists: it places an actor on the node of
// its tile and walks nowhere.
class MovementSimulator
{
public:
    MovementSimulator(Simulator& owner, World&) : m_owner(owner) {}

    // Puts the actor at the position, on the node of its tile (none where no ship is).
    void PlaceActorAt(Actor& actor, fpVector2 position);
    // Puts it on the node of its tile; false where there is none.
    bool AttachToGraph(Actor& actor);
    void DetachFromGraph(Actor& actor);
    // Ends its walk where it stands.
    void StopActor(Actor& actor);
    // Drops the paths worked out over the walk graph; none are kept yet.
    void InvalidatePaths() {}

private:
    Simulator& m_owner;
};

} // namespace vek
