/*
 * Each pass takes one actor through fixed stages: find a node if it has none, advance along the
 * current edge to get a target point, ease the drawn position towards that target, then ease the
 * angle towards the facing. The stages pass values through the actor's own fields, so target and
 * facing are settled before the easing reads them. The mover keeps no state per actor.
 */
#include "game/space/navigation/SpaceActorMover.h"

#include "engine/foundation/math/Angle.h"
#include "game/space/SpaceActor.h"
#include "game/space/SpaceActorDefinition.h"
#include "game/space/SpaceMapNode.h"
#include "game/space/SpaceWorld.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

// Brings an angle into the range from 0 up to, but not including, a full turn. fmod keeps the sign
// of its input, so -0.5 stays -0.5 and gains one turn, about 5.78.
float WrapTwoPi(float angle)
{
    angle = std::fmod(angle, kTwoPi);
    if (angle < 0.0f)
        angle += kTwoPi;
    // fmod of a tiny negative angle may round up to the full turn.
    return angle >= kTwoPi ? 0.0f : angle;
}

constexpr float kDegreesToRadians = kPi / 180.0f;

} // namespace

SpaceActorMover::SpaceActorMover(SpaceWorld& world) : m_world(world)
{
    m_actorAddedConnection =
        world.actorAddedEvent.Connect([this](SpaceActor& actor) { UpdateActor(actor, 0.0f); });
}

void SpaceActorMover::Update(float dt)
{
    m_world.ForEachActor([&](SpaceActor& actor) { UpdateActor(actor, dt); });
}

void SpaceActorMover::UpdateActor(SpaceActor& actor, float dt) const
{
    if (!actor.node) {
        actor.node = m_world.FindNearestNode(actor.position);
        if (actor.node)
            actor.target = actor.node->position;
    }
    if (actor.moving && actor.node) {
        if (actor.path.empty()) {
            actor.moving = false;
        } else {
            if (!actor.nextNode)
                actor.nextNode = actor.path.back();
            const float step = kEdgeRate * dt;
            // Compared with what is left, so progress ends at exactly 1: at dt 0.1 the step is 0.4
            // and progress runs 0.4, 0.8, 1. The excess is dropped, not carried into the next
            // edge.
            actor.progress = step >= 1.0f - actor.progress ? 1.0f : actor.progress + step;
            const fpVector2 from = actor.node->position;
            const fpVector2 to = actor.nextNode->position;
            actor.target = from * (1.0f - actor.progress) + to * actor.progress;
            const fpVector2 facing = Normalized(to - from);
            // The sprite mirrors: keep the tilt on the same side of the new heading.
            if ((facing.x < 0.0f) != (actor.facing.x < 0.0f))
                actor.angle = WrapTwoPi(-actor.angle);
            actor.facing = facing;
            if (actor.progress >= 1.0f) {
                actor.node = actor.nextNode;
                actor.nextNode = nullptr;
                actor.progress = 0.0f;
                // The path lists its first step last, so the back is the node just reached. The
                // moving flag falls on the next update, once the path is found empty.
                actor.path.pop_back();
            }
        }
    }
    const SpaceActorDefinition& definition = *actor.definition;
    if (actor.target != actor.position)
        actor.position += (actor.target - actor.position) * std::min(definition.maxSpeed * dt, 1.0f);
    if (actor.facing.x != 0.0f || actor.facing.y != 0.0f) {
        float desired = std::atan2(actor.facing.y, actor.facing.x);
        // The mirrored sprite measures a leftward heading from the negative x axis: 170 degrees
        // becomes -10, and -170 becomes -350, the same direction as 10.
        if (actor.facing.x < 0.0f)
            desired = -(kPi - desired);
        desired = WrapTwoPi(ClampAngleToArc(desired, 0.0f, definition.rotationMax * kDegreesToRadians));
        actor.angle = WrapTwoPi(actor.angle + AngleDifference(actor.angle, desired) *
                                                  std::min(definition.rotationSpeed * dt, 1.0f));
    }
}

} // namespace vek
