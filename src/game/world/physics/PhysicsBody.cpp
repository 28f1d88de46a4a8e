/*
 * Presents one body whose state sits in its own fields or in a Box2D body, converting between
 * pixels and metres in between. Setters write the fields and also BoxBody where there is one.
 * Position and angle are read from the side ReadsBox2D picks, velocities from BoxBody whenever it
 * exists.
 */
#include "game/world/physics/PhysicsBody.h"

#include "game/world/tilemap/WorldUnits.h"

#include <box2d/box2d.h>

namespace vek {
namespace {

fpVector2 ToPixels(const b2Vec2& metres)
{
    return {metres.x / kPixelsToMetres, metres.y / kPixelsToMetres};
}

b2Vec2 ToMetres(const fpVector2& pixels)
{
    return {pixels.x * kPixelsToMetres, pixels.y * kPixelsToMetres};
}

// Box2D ignores velocities set on static bodies; null counts as not movable, so callers need no
// check of their own.
bool IsMovable(const b2Body* body)
{
    return body != nullptr && body->GetType() != b2_staticBody;
}

} // namespace

fpVector2 PhysicsBody::GetPosition() const
{
    return ReadsBox2D() ? ToPixels(BoxBody->GetPosition()) : Position;
}

void PhysicsBody::SetPosition(const fpVector2& position)
{
    // All three change together, so no distance from the old place remains between them.
    Position = PreviousPosition = DisplayPosition = position;
    if (BoxBody)
        BoxBody->SetTransform(ToMetres(position), BoxBody->GetAngle());
}

float PhysicsBody::GetAngle() const
{
    return ReadsBox2D() ? BoxBody->GetAngle() : Angle;
}

void PhysicsBody::SetAngle(float angle)
{
    Angle = PreviousAngle = DisplayAngle = angle;
    if (BoxBody)
        BoxBody->SetTransform(BoxBody->GetPosition(), angle);
}

fpVector2 PhysicsBody::GetVelocity() const
{
    return BoxBody ? ToPixels(BoxBody->GetLinearVelocity()) : Velocity;
}

void PhysicsBody::SetVelocity(const fpVector2& velocity)
{
    Velocity = velocity;
    // Box2D wakes the body itself when the velocity is not zero.
    if (IsMovable(BoxBody))
        BoxBody->SetLinearVelocity(ToMetres(velocity));
}

float PhysicsBody::GetAngularVelocity() const
{
    return BoxBody ? BoxBody->GetAngularVelocity() : AngularVelocity;
}

void PhysicsBody::SetAngularVelocity(float angularVelocity)
{
    AngularVelocity = angularVelocity;
    if (IsMovable(BoxBody))
        BoxBody->SetAngularVelocity(angularVelocity);
}

void PhysicsBody::SetDetached(bool detached)
{
    if (Detached == detached)
        return;
    if (detached) {
        // Read before Detached changes, so the values come from the source in force until now.
        Position = PreviousPosition = GetPosition();
        Angle = PreviousAngle = GetAngle();
    }
    Detached = detached;
}

fpRect PhysicsBody::GetBounds() const
{
    const fpVector2 position = GetPosition();
    // The margin counts on both sides: a width of 10 with a margin of 2 gives 14, starting 2
    // further left.
    return {position.x + BoxOrigin.x - BoxMargin.x, position.y + BoxOrigin.y - BoxMargin.y,
            BoxSize.x + 2.0f * BoxMargin.x, BoxSize.y + 2.0f * BoxMargin.y};
}

} // namespace vek
