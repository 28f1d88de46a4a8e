#include "game/battle/physics/PhysicsSimulator.h"

#include "engine/foundation/math/fpRect.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/ObjectKind.h"
#include "game/world/World.h"
#include "game/world/entities/GameObject.h"
#include "game/world/tilemap/WorldUnits.h"

#include <box2d/box2d.h>

#include <cstdint>

namespace vek {

void PhysicsSimulator::SetCollisionBox(GameObject& object, const fpRect& box)
{
    PhysicsBody& body = object.Body;
    body.BoxOrigin = {box.x, box.y};
    body.BoxSize = {box.width, box.height};
    if (!body.BoxBody || box.width <= 0.0f || box.height <= 0.0f)
        return;
    // The shape of a fixture cannot grow in place; a new fixture keeps the old one's filter and sensor flag,
    // and one for a body that had no box takes its definition's kind.
    b2FixtureDef fixture;
    b2PolygonShape shape;
    const float halfWidth = box.width / 2.0f * kPixelsToMetres;
    const float halfHeight = box.height / 2.0f * kPixelsToMetres;
    shape.SetAsBox(halfWidth, halfHeight,
                   {box.x * kPixelsToMetres + halfWidth, box.y * kPixelsToMetres + halfHeight}, 0.0f);
    fixture.shape = &shape;
    if (body.MainFixture) {
        fixture.filter = body.MainFixture->GetFilterData();
        fixture.isSensor = body.MainFixture->IsSensor();
        body.BoxBody->DestroyFixture(body.MainFixture);
    } else {
        fixture.filter.categoryBits = static_cast<uint16_t>(object.Definition->collisionType);
    }
    body.MainFixture = body.BoxBody->CreateFixture(&fixture);
}

void PhysicsSimulator::FindInteractablesAtTile(iVector2 tile, std::vector<GameObject*>& out) const
{
    out.clear();
    const fpRect rect{float(tile.x * kTileWidth), float(tile.y * kTileHeight), float(kTileWidth),
                      float(kTileHeight)};
    std::vector<Entity*>& listed = m_world.Physics.ScratchObjectList();
    m_world.Physics.GetObjectsInRect(rect, kObjectKindInteraction, listed);
    for (Entity* entity : listed) {
        if (entity->Type != EntityType::GameObject)
            continue;
        auto& object = static_cast<GameObject&>(*entity);
        // Such an object counts only with the middle of its box over the tile.
        if (object.Definition->requireCenterOverlap) {
            const float middle =
                object.Body.GetPosition().x + object.Body.BoxOrigin.x + object.Body.BoxSize.x / 2.0f;
            if (middle < rect.x || middle > rect.x + rect.width)
                continue;
        }
        out.push_back(&object);
    }
}

} // namespace vek
