#include "game/battle/physics/PhysicsSimulator.h"

#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/GameObject.h"
#include "game/world/tilemap/WorldUnits.h"

#include <box2d/box2d.h>

#include <cstdint>

namespace vek {

PhysicsSimulator::PhysicsSimulator(Simulator&, World& world) : m_world(world) {}

void PhysicsSimulator::CreateBodies(Entity& entity)
{
    if (entity.Type != EntityType::GameObject || entity.Body.BoxBody)
        return;
    const GameObjectDefinition& definition = *static_cast<GameObject&>(entity).Definition;
    PhysicsBody& body = entity.Body;
    const fpRect& box = definition.collisionBox;
    body.BoxOrigin = {box.x, box.y};
    body.BoxSize = {box.width, box.height};
    body.BoxMargin = definition.fixtureBoundsMargin;
    const fpVector2 position = body.GetPosition();
    b2BodyDef bodyDefinition;
    bodyDefinition.type = b2_kinematicBody;
    bodyDefinition.position = {position.x * kPixelsToMetres, position.y * kPixelsToMetres};
    bodyDefinition.angle = body.GetAngle();
    bodyDefinition.userData.pointer = reinterpret_cast<uintptr_t>(&entity);
    body.BoxBody = m_world.Physics.GetBox2DWorld().CreateBody(&bodyDefinition);
    if (box.width <= 0.0f || box.height <= 0.0f)
        return;
    const float halfWidth = box.width / 2.0f * kPixelsToMetres;
    const float halfHeight = box.height / 2.0f * kPixelsToMetres;
    b2PolygonShape shape;
    shape.SetAsBox(halfWidth, halfHeight,
                   {box.x * kPixelsToMetres + halfWidth, box.y * kPixelsToMetres + halfHeight}, 0.0f);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    // Box2D's category bits are 16 wide: the kinds above "flammable" (hats, shields) do not fit.
    fixture.filter.categoryBits = static_cast<uint16_t>(definition.collisionType);
    body.MainFixture = body.BoxBody->CreateFixture(&fixture);
}

void PhysicsSimulator::DestroyBodies(Entity& entity)
{
    PhysicsBody& body = entity.Body;
    if (!body.BoxBody)
        return;
    // Detaching copies the place into the stored values, which whoever still reads the entity then sees.
    body.SetDetached(true);
    m_world.Physics.GetBox2DWorld().DestroyBody(body.BoxBody);
    body.BoxBody = nullptr;
    body.MainFixture = nullptr;
    body.SetDetached(false);
}

void PhysicsSimulator::SetBlocking(GameObject& object, bool blocking)
{
    if (object.Body.MainFixture)
        object.Body.MainFixture->SetSensor(!blocking);
}

} // namespace vek
