// The world's side of entities joining and leaving the battle.
#include "game/definitions/actors/ActorDefinition.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/WorldEntityHooks.h"
#include "game/world/entities/Actor.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>

namespace vek {
namespace {

// 0 is never handed out; -1 wraps to 1.
uint32_t NextId(uint32_t last)
{
    return last == 0xFFFFFFFFu ? 1 : last + 1;
}

} // namespace

uint32_t World::AssignEntityId(Entity& entity)
{
    // Ids still in use are skipped, so a saved last id near the wrap cannot hand one out twice.
    uint32_t id = NextId(LastEntityId);
    // Queued entities are not in the registry yet, so their ids are checked separately.
    while (Registry.Contains(id) || FindPendingEntity(id))
        id = NextId(id);
    LastEntityId = id;
    entity.Id = id;
    // Ships have no parent. For others, ParentMapId keeps its earlier value when no ship lies
    // under the entity, so its position must be set before this call.
    if (entity.Type != EntityType::TileMap)
        if (const TileMap* map = FindTileMapAtTile(entity.GetTilePosition()))
            entity.ParentMapId = int32_t(map->Id);
    return id;
}

uint32_t World::AssignActionId()
{
    LastActionId = NextId(LastActionId);
    return LastActionId;
}

Entity& World::AddEntity(std::unique_ptr<Entity> entity)
{
    Entity& added = *entity;
    if (m_hooks) {
        m_hooks->CreateCharacter(added);
        m_hooks->CreateBodies(added);
    }
    // Ownership passes to the registry as a plain pointer; from here on RemoveNow or the
    // destructor deletes the entity. It is registered before the event, so handlers can look it up
    // by id.
    Registry.Insert(*entity.release());
    if (added.Type == EntityType::TileMap)
        ++ShipsRevision;
    EntityAdded.Emit(added);
    return added;
}

Entity& World::QueueEntity(std::unique_ptr<Entity> entity)
{
    PendingAdditions.push_back(std::move(entity));
    return *PendingAdditions.back();
}

void World::AddPendingEntities()
{
    // Handlers of EntityAdded may queue further entities; they wait for the next call.
    std::vector<std::unique_ptr<Entity>> pending = std::move(PendingAdditions);
    PendingAdditions.clear();
    // The handlers see the stage from before the add: 0 for an entity made in this battle.
    for (auto& entity : pending)
        AddEntity(std::move(entity)).InsertionState = 2;
}

void World::RemoveEntity(Entity& entity, bool silent)
{
    if (entity.RemovalState != 0)
        return;
    entity.RemovalState = silent ? 2 : 1;
    // The removal state set above keeps an entity from being queued twice, which would make the
    // flush touch it after its deletion.
    PendingRemovals.push_back(&entity);
}

void World::FlushRemovals()
{
    while (!PendingRemovals.empty()) {
        // The batch is moved out first because removals may append to PendingRemovals, which would
        // invalidate a loop over it. The outer loop picks up what was added.
        std::vector<Entity*> batch = std::move(PendingRemovals);
        PendingRemovals.clear();
        for (Entity* entity : batch)
            RemoveNow(*entity);
    }
}

void World::RemoveNow(Entity& entity)
{
    const auto pending =
        std::find_if(PendingAdditions.begin(), PendingAdditions.end(),
                     [&](const std::unique_ptr<Entity>& queued) { return queued.get() == &entity; });
    // An entity that never joined is dropped without events or hooks; erasing its unique_ptr
    // deletes it.
    if (pending != PendingAdditions.end()) {
        PendingAdditions.erase(pending);
        return;
    }
    if (Registry.FindEntity(entity.Id) != &entity)
        return;
    // Emitted while the entity is still registered and its bodies and character exist, so handlers
    // can still use them.
    EntityRemoved.Emit(entity);
    Registry.Erase(entity);
    const uint32_t id = entity.Id;
    // Any actor whose id is still in CrewIds is recorded as lost, whether or not the removal was
    // silent. Crew leaving for another reason must be taken off that list first.
    if (entity.IsActor() && std::find(CrewIds.begin(), CrewIds.end(), id) != CrewIds.end()) {
        const Actor& actor = static_cast<const Actor&>(entity);
        if (actor.ActorDef)
            LostCrew.insert(std::string(actor.ActorDef->GetName().view()));
    }
    for (uint32_t* special : {&PlayerShipId, &LeaderActorId, &EvacShipId})
        if (*special == id)
            *special = 0;
    if (entity.Type == EntityType::TileMap) {
        ++ShipsRevision;
        // Without hooks, RemoveEntity only queues those aboard, so the map being walked does not
        // change; FlushRemovals takes them in its next round.
        for (const auto& [childId, child] : Registry.GetIdMap()) {
            if (child->ParentMapId != int32_t(id))
                continue;
            if (m_hooks)
                m_hooks->RemoveAboard(*child);
            else
                RemoveEntity(*child, true);
        }
        // The ship has left the registry by now but is not yet deleted, so the hook can still read
        // it.
        if (m_hooks)
            m_hooks->TileMapRemoved(static_cast<TileMap&>(entity));
        m_session->flushAssetsRequested = true;
    }
    if (m_hooks) {
        m_hooks->DestroyBodies(entity);
        m_hooks->DestroyCharacter(entity);
    }
    delete &entity;
}

} // namespace vek
