#include "game/battle/physics/PhysicsSimulator.h"

#include "engine/foundation/math/fpRect.h"
#include "game/world/entities/GameObject.h"
#include "game/world/tilemap/WorldUnits.h"

#include <box2d/box2d.h>

namespace vek {

void PhysicsSimulator::SetCollisionBox(GameObject& object, const fpRect& box)
{
    PhysicsBody& body = object.Body;
    body.BoxOrigin = {box.x, box.y};
    body.BoxSize = {box.width, box.height};
    if (!body.BoxBody || !body.MainFixture || box.width <= 0.0f || box.height <= 0.0f)
        return;
    // The shape of a fixture cannot grow in place; a new fixture keeps the old one's filter and sensor flag.
    b2FixtureDef fixture;
    b2PolygonShape shape;
    const float halfWidth = box.width / 2.0f * kPixelsToMetres;
    const float halfHeight = box.height / 2.0f * kPixelsToMetres;
    shape.SetAsBox(halfWidth, halfHeight,
                   {box.x * kPixelsToMetres + halfWidth, box.y * kPixelsToMetres + halfHeight}, 0.0f);
    fixture.shape = &shape;
    fixture.filter = body.MainFixture->GetFilterData();
    fixture.isSensor = body.MainFixture->IsSensor();
    body.BoxBody->DestroyFixture(body.MainFixture);
    body.MainFixture = body.BoxBody->CreateFixture(&fixture);
}

} // namespace vek
