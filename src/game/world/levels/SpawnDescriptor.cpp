/*
 * Looks up an entity's definition by name and copies what placement needs into a descriptor: its
 * tile, occupancy bits, spawn group and removal flags. Actor rows hide game-object rows of the
 * same name. Fields that a path doesn't set keep the caller's values, so a reused descriptor would
 * carry over old ones.
 */
#include "game/world/levels/SpawnDescriptor.h"

#include "engine/foundation/archive/PropertyMap.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/world/entities/Entity.h"
#include "game/world/tilemap/WorldUnits.h"

namespace vek {
namespace {

// A wide oil patch has no row of its own and spawns with the plain one's group.
constexpr std::string_view kWideOilPatch = "oil_patch_wide";
constexpr std::string_view kOilPatch = "oil_patch";

void SetOccupancy(SpawnDescriptor& descriptor, int32_t layer, int32_t conflictMask)
{
    descriptor.occupancyLayer = layer;
    descriptor.conflictMask = conflictMask;
}

} // namespace

void SpawnDescriptor::FromDefinitionName(std::string_view name, const PropertyMap* properties,
                                         const fpVector2& position, SpawnDescriptor& descriptor)
{
    // Cleared first, so the early return for an unknown name leaves it null.
    descriptor.definition = nullptr;
    const std::shared_ptr<ActorDefinition> actor = ActorDefinition::GetTable().Find(name);
    const GameObjectDefinition* found =
        actor ? actor.get() : GameObjectDefinition::GetTable().Find(name).get();
    if (!found) {
        descriptor.tile = {FloorToTile(position.x / kTileWidth), FloorToTile(position.y / kTileHeight)};
        descriptor.tileAnchor = {0.5f, 0.5f};
        if (name == kWideOilPatch) {
            if (const auto oilPatch = GameObjectDefinition::GetTable().Find(kOilPatch))
                descriptor.spawnGroup = oilPatch->spawnGroup.str();
        }
        return;
    }

    // The special type decides before the actor table does, so an actor row marked as cover
    // occupies the cover layer. The masks are 4 | 2 | 1 = 7 for cover, 6 for loot and 5 for
    // actors: cover conflicts with everything, while loot and actors may share a tile.
    switch (found->specialType) {
    case kSpecialTypeCover:
    case kSpecialTypeCoverSingle:
    case kSpecialTypeCoverPopup:
        SetOccupancy(descriptor, kCoverLayer, kActorLayer | kLootLayer | kCoverLayer);
        break;
    case kSpecialTypeLoot:
        SetOccupancy(descriptor, kLootLayer, kLootLayer | kCoverLayer);
        break;
    default:
        // A plain game object sets no occupancy, so from a default descriptor it takes no layer
        // and conflicts with none.
        if (actor)
            SetOccupancy(descriptor, kActorLayer, kActorLayer | kCoverLayer);
        break;
    }
    descriptor.definition = found;
    descriptor.collisionBox = found->collisionBox;
    descriptor.tileAnchor = found->tileAnchor;
    descriptor.spawnGroup = found->spawnGroup.str();
    descriptor.removeFlying = found->removeFlying;
    descriptor.removeBlocked = found->removeBlocked;
    descriptor.removeUnattached = found->removeUnattached;
    // With an anchor of 0.5 the two halves cancel, and the tile is the same as for an unknown
    // name.
    const fpVector2 anchor = found->tileAnchor;
    descriptor.tile = {FloorToTile((position.x + 0.5f - anchor.x) / kTileWidth),
                       FloorToTile((position.y + 0.5f - anchor.y) / kTileHeight)};
    // Without properties the caller's forceSpawn stands.
    if (properties)
        descriptor.forceSpawn = properties->GetBool("ForceSpawn", false);
}

} // namespace vek
