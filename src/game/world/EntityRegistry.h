#pragma once

#include "game/world/entities/Entity.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace vek {

class Actor;
class Effect;
class GameObject;
class Ladder;
class PhysicalObject;
class Projectile;
class ShapeObject;
class TileMap;
class WorldText;

using EntityMap = std::unordered_map<uint32_t, Entity*>;

class EntityRegistry;

// The entities of one map of the registry, seen as their own class (complete where it is used).
template <class T> class EntityView
{
public:
    EntityView(const EntityMap* map, const EntityRegistry* registry) : m_map(map), m_registry(registry) {}

    size_t Size() const { return m_map->size(); }
    T* Find(uint32_t id) const
    {
        const auto found = m_map->find(id);
        return found == m_map->end() ? nullptr : static_cast<T*>(found->second);
    }
    // In the map's order; `visit` must not add or remove entities.
    template <class Visit> void ForEach(Visit visit) const
    {
        for (const auto& [id, entity] : *m_map)
            visit(*static_cast<T*>(entity));
    }
    const EntityRegistry& GetRegistry() const { return *m_registry; }

private:
    const EntityMap* m_map;
    const EntityRegistry* m_registry;
};

// Every entity of the battle by id, by entity type and, for actors, in an actor map of their own. It
// refers to the entities; the world owns them.
class EntityRegistry
{
public:
    static constexpr size_t kTypeCount = 8;

    EntityRegistry();
    EntityRegistry(const EntityRegistry&) = delete;
    EntityRegistry& operator=(const EntityRegistry&) = delete;

    // The entity's id must be new and not 0.
    void Insert(Entity& entity);
    void Erase(const Entity& entity);
    bool Contains(uint32_t id) const { return m_ids.count(id) != 0; }
    size_t Size() const { return m_ids.size(); }

    Entity* FindEntity(uint32_t id) const;
    TileMap* FindTileMap(uint32_t id) const;
    GameObject* FindGameObject(uint32_t id) const;
    Effect* FindEffect(uint32_t id) const;
    // The most used lookup of the battle code.
    Actor* FindActor(uint32_t id) const;

    const EntityMap& GetIdMap() const { return m_ids; }

private:
    EntityMap m_ids;
    std::array<EntityMap, kTypeCount> m_types;

public:
    const EntityView<TileMap> TileMaps;
    const EntityView<GameObject> GameObjects;
    const EntityView<PhysicalObject> PhysicalObjects;
    const EntityView<Ladder> Ladders;
    const EntityView<Projectile> Projectiles;
    const EntityView<WorldText> WorldTexts;
    const EntityView<ShapeObject> ShapeObjects;
    const EntityView<Effect> Effects;

private:
    EntityMap m_actors;

public:
    const EntityView<Actor> Actors;
};

} // namespace vek
