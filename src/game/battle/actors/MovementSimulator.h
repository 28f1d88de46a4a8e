#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"

#include <cstdint>

namespace vek {

class Actor;
struct PathQuery;
class Simulator;
class World;

// Moves actors over the walk graph. A stand-in until movement exists: it places an actor on the node of
// its tile and walks nowhere.
class MovementSimulator
{
public:
    MovementSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world) {}

    // Puts the actor at the position, on the node of its tile (none where no ship is).
    void PlaceActorAt(Actor& actor, fpVector2 position);
    // Puts it on the node of its tile; false where there is none.
    bool AttachToGraph(Actor& actor);
    void DetachFromGraph(Actor& actor);
    // Ends its walk where it stands.
    void StopActor(Actor& actor);
    // Fills the actor's walk with the path the world's path finder finds, destination first; empty when
    // there is none.
    void SearchPath(Actor& actor, const PathQuery& query);
    // Forgets the paths worked out for the current state of the ships.
    void InvalidatePaths() {}
    // The cover its place gives (0 for none); none until the ships' cover exists.
    int32_t GetCoverValue(const Actor&) const { return 0; }
    // The cover flags of the tile for a cover of that height (1 on its +x side, 2 on its -x side); none
    // until the ships' cover exists.
    int32_t QueryCover(iVector2 /*tile*/, int32_t /*height*/) const { return 0; }

private:
    Simulator& m_owner;
    World& m_world;
};

} // namespace vek
