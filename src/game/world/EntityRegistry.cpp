/*
 * Files each entity pointer under its id in several maps and answers lookups from them. Insert and
 * Erase change the maps together, so the id map and the typed views agree. An entity's id and type
 * must not change while it is registered, because Erase finds its entries by them.
 */
#include "game/world/EntityRegistry.h"

#include "game/world/entities/Actor.h"
#include "game/world/entities/Effect.h"
#include "game/world/tilemap/TileMap.h"

#include <cassert>

namespace vek {

// Each view's index must equal the number of its EntityType, since Insert picks the map by that
// number and the view casts without a check.
EntityRegistry::EntityRegistry()
    : TileMaps(&m_types[0], this), GameObjects(&m_types[1], this), PhysicalObjects(&m_types[2], this),
      Ladders(&m_types[3], this), Projectiles(&m_types[4], this), WorldTexts(&m_types[5], this),
      ShapeObjects(&m_types[6], this), Effects(&m_types[7], this), Actors(&m_actors, this)
{
}

void EntityRegistry::Insert(Entity& entity)
{
    assert(entity.Id != 0);
    // The insertion stands outside the assert so that it still happens when asserts are compiled
    // out.
    [[maybe_unused]] const bool added = m_ids.emplace(entity.Id, &entity).second;
    assert(added);
    m_types[size_t(entity.Type)].emplace(entity.Id, &entity);
    if (entity.IsActor())
        m_actors.emplace(entity.Id, &entity);
}

void EntityRegistry::Erase(const Entity& entity)
{
    const auto found = m_ids.find(entity.Id);
    // Comparing the address keeps a different entity with the same id from removing the registered
    // one.
    if (found == m_ids.end() || found->second != &entity)
        return;
    m_ids.erase(found);
    m_types[size_t(entity.Type)].erase(entity.Id);
    m_actors.erase(entity.Id);
}

Entity* EntityRegistry::FindEntity(uint32_t id) const
{
    const auto found = m_ids.find(id);
    return found == m_ids.end() ? nullptr : found->second;
}

TileMap* EntityRegistry::FindTileMap(uint32_t id) const
{
    return TileMaps.Find(id);
}

GameObject* EntityRegistry::FindGameObject(uint32_t id) const
{
    return GameObjects.Find(id);
}

Effect* EntityRegistry::FindEffect(uint32_t id) const
{
    return Effects.Find(id);
}

Actor* EntityRegistry::FindActor(uint32_t id) const
{
    return Actors.Find(id);
}

} // namespace vek
