#pragma once

#include "engine/foundation/containers/PooledObjectThreadSafe.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"
#include "game/world/entities/EntityType.h"
#include "game/world/physics/PhysicsBody.h"

#include <cstdint>

namespace vek {

class InputArchive;
class OutputArchive;
class Random;

// Everything that takes part in a battle. Made by the entity simulator, given its id by the world and
// returned to its pool when removed. Only subclasses are made.
class Entity : public PooledObjectThreadSafe
{
public:
    uint32_t Id = 0;
    iVector2 SpawnTile;
    int32_t SourceId = 0;
    int32_t ParentMapId = 0;
    const EntityType Type;
    // 0 alive, 1 removed, 2 removed silently; set once by the entity simulator.
    int32_t RemovalState = 0;
    int32_t InsertionState = 0;
    PhysicsBody Body;
    // The point of a tile that the position stands for, in tile units.
    fpVector2 Anchor;
    // Fixed for the entity's life; the next draw of the generator it was made with.
    uint32_t RandomValue;

    // The generator is the caller's: the global one on the main thread, a build's own on the worker.
    Entity(EntityType type, Random& random);
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity() = 0;

    // The base record every entity's record begins with.
    virtual void Save(OutputArchive& out) const;
    virtual void Load(InputArchive& in);

    // A game object whose object type is the actor's.
    bool IsActor() const;

    iVector2 GetTilePosition() const { return WorldToTile(Body.GetPosition()); }
    // The anchor enters as a bias in pixels here, and in tiles in TileToWorld; for anchors in [0, 1] the two
    // round-trip.
    iVector2 WorldToTile(const fpVector2& position) const;
    fpVector2 TileToWorld(const iVector2& tile) const;
};

// floor(value) as a 32-bit integer, clamped to its range; NaN gives 0.
int32_t FloorToTile(float value);

} // namespace vek
