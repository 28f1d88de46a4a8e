#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vek {

class GameObjectDefinition;
class PropertyMap;

// What the entity generator needs to know of one entity it may place. Callers start from a default one.
struct SpawnDescriptor
{
    // Occupancy layer bits.
    static constexpr int32_t kActorLayer = 1;
    static constexpr int32_t kLootLayer = 2;
    static constexpr int32_t kCoverLayer = 4;

    iVector2 tile;
    fpRect collisionBox;
    fpVector2 tileAnchor;
    std::string spawnGroup;
    bool removeFlying = false;
    bool removeBlocked = false;
    bool removeUnattached = false;
    bool forceSpawn = false;
    // An actor or game-object row, or null.
    const GameObjectDefinition* definition = nullptr;
    int32_t occupancyLayer = 0;
    // The occupancy layers that must be free at the tile.
    int32_t conflictMask = 0;

    // Fills the descriptor for the entity of that definition name at a pixel position: actor rows first,
    // then game-object rows. An unknown name gives no definition, and never fails.
    static void FromDefinitionName(std::string_view name, const PropertyMap* properties,
                                   const fpVector2& position, SpawnDescriptor& descriptor);
};

} // namespace vek
