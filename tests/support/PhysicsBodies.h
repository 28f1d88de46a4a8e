#pragma once

#include "engine/foundation/math/Random.h"
#include "engine/foundation/math/fpRect.h"
#include "game/world/entities/Entity.h"
#include "game/world/physics/PhysicsWorld.h"
#include "game/world/tilemap/WorldUnits.h"

#include <box2d/box2d.h>

#include <cstdint>

namespace vek::test {

// The smallest concrete entity.
class PlainEntity : public Entity
{
public:
    PlainEntity() : Entity(EntityType::PhysicalObject, Random::GetGlobal()) {}
};

// Stands in for the battle's physics simulator: gives an entity a Box2D body with one box fixture that
// covers its collision box, the body's user data being the entity.
inline b2Fixture* GiveBoxBody(PhysicsWorld& world, Entity& entity, const fpRect& box, uint16_t category,
                              b2BodyType type = b2_dynamicBody)
{
    entity.Body.BoxOrigin = {0.0f, 0.0f};
    entity.Body.BoxSize = {box.width, box.height};
    entity.Body.CollisionCategory = category;
    b2BodyDef definition;
    definition.type = type;
    definition.position = {box.x * kPixelsToMetres, box.y * kPixelsToMetres};
    definition.userData.pointer = reinterpret_cast<uintptr_t>(&entity);
    b2Body* body = world.GetBox2DWorld().CreateBody(&definition);
    b2PolygonShape shape;
    const float halfWidth = box.width / 2.0f * kPixelsToMetres;
    const float halfHeight = box.height / 2.0f * kPixelsToMetres;
    shape.SetAsBox(halfWidth, halfHeight, {halfWidth, halfHeight}, 0.0f);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1.0f;
    fixture.filter.categoryBits = category;
    entity.Body.BoxBody = body;
    entity.Body.MainFixture = body->CreateFixture(&fixture);
    return entity.Body.MainFixture;
}

} // namespace vek::test
