#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "game/world/WorldEntityHooks.h"
#include "game/world/generator/SpawnEntity.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vek {

class Actor;
class Effect;
class Entity;
class GameObject;
class InputArchive;
class OutputArchive;
class PhysicalObject;
class Projectile;
class Random;
class Simulator;
class TileMap;
class World;
class WorldText;
struct GeneratorDefinition;
struct MissionSpawnRequests;

// Adds and removes the battle's entities, builds its ships and keeps their list in a save. It is the
// world's entity hooks while it lives: an entity that joins gets its character and bodies, one that leaves
// loses them. Spawns draw from the global generator, or from the one handed in while the game is built on
// the worker thread; main thread only once the game runs.
class EntitySimulator : public WorldEntityHooks
{
public:
    EntitySimulator(Simulator& owner, World& world);
    EntitySimulator(const EntitySimulator&) = delete;
    EntitySimulator& operator=(const EntitySimulator&) = delete;
    ~EntitySimulator() override;

    // The generator of the spawns and ships from now on; null for the global one.
    void SetRandom(Random* random) { m_random = random; }
    Random& GetRandom() const;

    // Removes every entity of the world silently, and drops those waiting to join.
    void Clear();
    // The entities waiting to join, in the order they were queued; each is then of entry stage 2.
    void FlushPendingAdds();
    // Every queued removal, also those queued meanwhile.
    void FlushPendingRemovals();
    // Nothing for an entity already removed. Marks it (1, or 2 when silent) and queues it; a shot's flight
    // and a game object's destruction hear of it with the silent flag.
    void RemoveEntity(Entity& entity, bool silent);
    // The same by id (nothing for an unknown one); immediate flushes the queued removals at once.
    void RemoveEntityById(uint32_t id, bool silent, bool immediate);

    // A new entity of the named definition at the position, added at once or (add false) at the next
    // FlushPendingAdds; null for an unknown name.
    Actor* SpawnActor(std::string_view name, fpVector2 position, bool add);
    // Actors included, of the class their definition asks for.
    GameObject* SpawnGameObject(std::string_view name, fpVector2 position, bool add);
    PhysicalObject* SpawnPhysicalObject(std::string_view name, fpVector2 position, bool add);
    // The game object of the physical object's "ReplacementWhenStill" at its place (null when the name is
    // unknown); the physical object is removed either way.
    GameObject* SpawnGameObjectFromPhysical(PhysicalObject& object);
    // Launched along the unit direction.
    Projectile* SpawnProjectile(std::string_view name, fpVector2 position, fpVector2 direction, bool add);
    // Turned by the rotation (radians).
    Effect* SpawnEffect(std::string_view name, fpVector2 position, float rotation, bool add);
    WorldText* SpawnWorldText(std::string_view name, fpVector2 position, bool add);
    // The world's one aim-preview projectile, made the first time and started anew from the definition each
    // time; never in the world. Null for an unknown name.
    Projectile* ResetPreviewProjectile(std::string_view name, fpVector2 position, fpVector2 direction);

    // Generates the ship's level with the world's tile sets and sets it up (see below). Errors of the
    // generator pass through (CheckReleaseError), and nothing joins the world then.
    TileMap* SpawnShip(const GeneratorDefinition& generator, const MissionSpawnRequests& requests,
                       bool playerShip, float dockingTime);
    // The ship setup of a level made already: the ship docks at its place (the player's from the left, any
    // other at its right; in dockingTime seconds, at once for 0), with its exit tile at its docking edge;
    // its ladders become entities; it joins the world with its graph, the entity generator places what the
    // mission asks for, and the records spawn; TileMapBuilt then tells of it. The player's ship becomes the
    // world's player ship.
    TileMap* SpawnShip(std::unique_ptr<TileMap> map, std::vector<SpawnEntity> spawns,
                       const GeneratorDefinition& generator, const MissionSpawnRequests& requests,
                       bool playerShip, float dockingTime);

    // Every entity of the world, by id.
    void SaveEntities(OutputArchive& out) const;
    // Adds every saved entity to the world, made with the generator; nothing joins unless the whole list
    // reads and every id is new. The ships get their nodes and TileMapBuilt tells of each. Throws
    // InputArchive::CorruptData.
    void LoadEntities(InputArchive& in, Random& random);

    void CreateCharacter(Entity& entity) override;
    void CreateBodies(Entity& entity) override;
    void TileMapRemoved(TileMap& map) override;
    void RemoveAboard(Entity& entity) override;
    void DestroyBodies(Entity& entity) override;
    void DestroyCharacter(Entity& entity) override;

private:
    // Gives the entity its id and position and adds or queues it.
    template <class T> T* Place(std::unique_ptr<T> entity, fpVector2 position, bool add);

    Simulator& m_owner;
    World& m_world;
    Random* m_random = nullptr;
};

} // namespace vek
