/*
 * Turns a definition name into a game object of the fitting class by looking through two tables,
 * actors first. A name present in both tables therefore gives an actor, and the other definition
 * is never consulted.
 */
#include "game/world/entities/GameObjectMaker.h"

#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Door.h"
#include "game/world/entities/Loot.h"

namespace vek {

std::unique_ptr<GameObject> MakeGameObject(std::string_view definitionName, Random& random)
{
    if (auto actor = ActorDefinition::GetTable().Find(definitionName))
        return std::make_unique<Actor>(std::move(actor), random);
    auto definition = GameObjectDefinition::GetTable().Find(definitionName);
    // Returns before any object is constructed, so an unknown name takes no draw from the
    // generator.
    if (!definition)
        return nullptr;
    switch (definition->specialType) {
    case kSpecialTypeDoor:
        return std::make_unique<Door>(std::move(definition), random);
    case kSpecialTypeLoot:
        return std::make_unique<Loot>(std::move(definition), random);
    // Special types without a class of their own end up here as plain objects.
    default:
        return std::make_unique<GameObject>(GameObject::kPlain, std::move(definition), random);
    }
}

} // namespace vek
