#pragma once

namespace vek {

class Entity;
class TileMap;

// What the battle simulators do when an entity joins or leaves the world: its rigid character and its
// physics bodies, and taking over a ship that goes.
class WorldEntityHooks
{
public:
    virtual ~WorldEntityHooks() = default;

    virtual void CreateCharacter(Entity& entity) = 0;
    virtual void CreateBodies(Entity& entity) = 0;
    // After the map's children are queued for removal, before its bodies go.
    virtual void TileMapRemoved(TileMap& map) = 0;
    // Removes, silently, an entity aboard a ship that is leaving.
    virtual void RemoveAboard(Entity& entity) = 0;
    virtual void DestroyBodies(Entity& entity) = 0;
    virtual void DestroyCharacter(Entity& entity) = 0;
};

} // namespace vek
