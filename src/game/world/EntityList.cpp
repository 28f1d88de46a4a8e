/*
 * Writes entities as a tagged list and rebuilds them from it. Each record is preceded by a type
 * number and a definition name, so that loading can construct the right class first and then let
 * the new object read its own record. Nothing marks where a field begins, so the order of writes
 * in saving and of reads in loading must change together. The filter for saved types, the name
 * lookup and the factory's switch must also agree on which types exist and which of them carry a
 * name.
 */
#include "game/world/EntityList.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/PhysicalObjectDefinition.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Effect.h"
#include "game/world/entities/GameObjectMaker.h"
#include "game/world/entities/Ladder.h"
#include "game/world/entities/PhysicalObject.h"
#include "game/world/entities/ShapeObject.h"

#include <string>

namespace vek {
namespace {

// Covers the layout of the list itself; what follows each name is read by the entity's own Load.
constexpr uint32_t kListVersion = 0;
// The least bytes of one saved entity: its type, its name's length and the base record.
constexpr size_t kMinEntityBytes = 2 + 49;

// Decides both the count and the entities written, so the two cannot differ. MakeEntity has no
// case for the two types left out and would refuse a list that held one.
bool IsSaved(EntityType type)
{
    return type != EntityType::Projectile && type != EntityType::WorldText;
}

const_string_ref DefinitionName(const Entity& entity)
{
    // The casts rely on Type naming the object's real class, and the three named kinds must have
    // their definition set.
    switch (entity.Type) {
    case EntityType::GameObject:
        return static_cast<const GameObject&>(entity).Definition->GetName();
    case EntityType::PhysicalObject:
        return static_cast<const PhysicalObject&>(entity).Definition->GetName();
    case EntityType::Effect:
        return static_cast<const Effect&>(entity).Definition->GetName();
    default:
        return {};
    }
}

template <class Pointer> Pointer RequireDefinition(Pointer definition)
{
    // Checking here, inside the constructor's argument, stops an unknown name before an entity is
    // made without a definition.
    InputArchive::Check(definition != nullptr, "Invalid entity definition");
    return definition;
}

std::unique_ptr<Entity> MakeEntity(uint64_t type, const std::string& name, const TileMapMaker& makeTileMap,
                                   Random& random)
{
    // The number is compared at its full 64 bits, so one too large for the enum reaches the
    // default case instead of being narrowed to a valid type.
    switch (type) {
    case static_cast<uint64_t>(EntityType::TileMap):
        InputArchive::Check(static_cast<bool>(makeTileMap), "Tile maps cannot be loaded here");
        return makeTileMap(random);
    case static_cast<uint64_t>(EntityType::GameObject):
        return RequireDefinition(MakeGameObject(name, random));
    case static_cast<uint64_t>(EntityType::PhysicalObject):
        return std::make_unique<PhysicalObject>(
            RequireDefinition(PhysicalObjectDefinition::GetTable().Find(name)), random);
    case static_cast<uint64_t>(EntityType::Ladder):
        return std::make_unique<Ladder>(random);
    case static_cast<uint64_t>(EntityType::ShapeObject):
        return std::make_unique<ShapeObject>(ShapeObject::kPoint, random);
    case static_cast<uint64_t>(EntityType::Effect):
        return std::make_unique<Effect>(RequireDefinition(EffectDefinition::GetTable().Find(name)), random);
    default:
        InputArchive::Fail("Invalid entity type");
    }
}

} // namespace

void SaveEntityList(OutputArchive& out, std::span<const Entity* const> entities)
{
    out.WriteVarint(kListVersion);
    // The count precedes the entities, so it takes a pass of its own: of four entities with one
    // projectile, 3 is written.
    size_t count = 0;
    for (const Entity* entity : entities)
        count += IsSaved(entity->Type) ? 1 : 0;
    out.WriteVarint(count);
    for (const Entity* entity : entities) {
        if (!IsSaved(entity->Type))
            continue;
        out.WriteVarint(static_cast<uint32_t>(entity->Type));
        out.WriteCString(DefinitionName(*entity));
        entity->Save(out);
    }
}

std::vector<std::unique_ptr<Entity>> LoadEntityList(InputArchive& in, const TileMapMaker& makeTileMap,
                                                    Random& random)
{
    in.ReadVersion(kListVersion);
    // At 51 bytes or more per entity, three entities need at least 153. ReadCount gets that
    // minimum before the count is used to reserve memory.
    const size_t count = in.ReadCount(kMinEntityBytes);
    std::vector<std::unique_ptr<Entity>> entities;
    entities.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint64_t type = in.ReadVarint();
        const std::string name = in.ReadString();
        std::unique_ptr<Entity> entity = MakeEntity(type, name, makeTileMap, random);
        // The record starts right after the name, so the entity must read exactly what its Save
        // wrote, or the next type number is read from the wrong place.
        entity->Load(in);
        entities.push_back(std::move(entity));
    }
    return entities;
}

} // namespace vek
