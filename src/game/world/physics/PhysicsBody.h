#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"

#include <cstdint>

class b2Body;
class b2Fixture;

namespace vek {

// An entity's place in the battle: stored position, velocity and angle in pixels, its collision box and
// bits, and the Box2D body the physics simulator gives it. With a Box2D body the accessors read it unless
// the body is detached, where position and angle are the stored ones.
class PhysicsBody
{
public:
    uint32_t CollisionCategory = 0;
    uint32_t CollideAgainst = ~0u;
    fpVector2 Position;
    fpVector2 Velocity;
    fpVector2 PreviousPosition;
    float Angle = 0.0f;
    float AngularVelocity = 0.0f;
    float PreviousAngle = 0.0f;
    // Where a loose object is drawn: between its last two physics steps.
    fpVector2 DisplayPosition;
    float DisplayAngle = 0.0f;
    // Spawned inside a wall: its first touch with the hull lets it through.
    bool Embedded = false;
    bool Detached = false;
    fpVector2 BoxOrigin;
    fpVector2 BoxSize;
    fpVector2 BoxMargin;
    // Made and destroyed by the physics simulator; the body's user data is the entity.
    b2Body* BoxBody = nullptr;
    b2Fixture* MainFixture = nullptr;

    fpVector2 GetPosition() const;
    void SetPosition(const fpVector2& position);
    float GetAngle() const;
    void SetAngle(float angle);
    // The Box2D body's velocity whenever there is one, detached or not.
    fpVector2 GetVelocity() const;
    void SetVelocity(const fpVector2& velocity);
    float GetAngularVelocity() const;
    void SetAngularVelocity(float angularVelocity);
    // Detaching keeps the current position and angle as the stored ones; attaching changes only the flag.
    void SetDetached(bool detached);
    // The collision box at the current position, grown by the margin on every side.
    fpRect GetBounds() const;
    // The middle of the collision box at the current position, without the margin.
    fpVector2 GetBoxCentre() const { return GetPosition() + BoxOrigin + BoxSize * 0.5f; }

private:
    bool ReadsBox2D() const { return BoxBody != nullptr && !Detached; }
};

} // namespace vek
