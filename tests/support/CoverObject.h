#pragma once

#include "engine/foundation/math/Random.h"
#include "engine/foundation/math/iVector2.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/ObjectKind.h"
#include "game/world/World.h"
#include "game/world/entities/GameObject.h"

#include <memory>

namespace vek::test {

// A soft cover of the special type standing on the tile's floor, facing right (1) or left (-1): the sample
// crate with the type and a box of 80 x 40 above its foot.
inline GameObject& AddCover(World& world, iVector2 tile, int32_t specialType, float facing)
{
    auto definition =
        std::make_shared<GameObjectDefinition>(*GameObjectDefinition::GetTable().Find("cargo_crate"));
    definition->specialType = specialType;
    definition->collisionType = kObjectKindCoverSoft;
    definition->collisionBox = {-40.0f, -40.0f, 80.0f, 40.0f};
    auto object = std::make_unique<GameObject>(GameObject::kPlain, definition, Random::GetGlobal());
    object->Body.SetPosition({(float(tile.x) + 0.5f) * 120.0f, float(tile.y + 1) * 60.0f - 1.0f});
    object->Facing = {facing, 0.0f};
    world.AssignEntityId(*object);
    return static_cast<GameObject&>(world.AddEntity(std::move(object)));
}

} // namespace vek::test
