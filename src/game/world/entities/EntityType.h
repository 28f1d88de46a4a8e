#pragma once

#include <cstdint>

namespace vek {

// Fixed by each entity class's constructor; the entity list record stores it.
enum class EntityType : int32_t
{
    TileMap = 0,
    GameObject = 1, // and Actor, Door, Loot
    PhysicalObject = 2,
    Ladder = 3,
    Projectile = 4,
    WorldText = 5,
    ShapeObject = 6,
    Effect = 7,
};

} // namespace vek
