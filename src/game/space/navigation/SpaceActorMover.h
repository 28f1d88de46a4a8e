#pragma once

#include "engine/foundation/containers/Event.h"

namespace vek {

class SpaceActor;
class SpaceWorld;

// Moves every ship along its route, an edge in 0.25 s whatever its length, smooths its drawn position and
// turns its heading towards its travel, tilted no further than its definition allows. A new ship is placed
// on its nearest node at once. Main thread.
class SpaceActorMover
{
public:
    // Edges per second.
    static constexpr float kEdgeRate = 4.0f;

    explicit SpaceActorMover(SpaceWorld& world);
    SpaceActorMover(const SpaceActorMover&) = delete;
    SpaceActorMover& operator=(const SpaceActorMover&) = delete;

    void Update(float dt);
    void UpdateActor(SpaceActor& actor, float dt) const;

private:
    SpaceWorld& m_world;
    ConnectionHandle m_actorAddedConnection;
};

} // namespace vek
