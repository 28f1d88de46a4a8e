/*
 * Creates, removes, saves and loads the world's entities, and serves as the hooks through which
 * the world reaches the simulators and the character view. The spawns by name build an entity and
 * end in Place, which gives it a position and an id before the world takes it over, at once or
 * through the pending queue. Ships go through the level generator and ShipSetup instead. Removal
 * has two stages: RemoveEntity takes an entity out of play and tells the simulator concerned, and
 * a later flush drops it. The world owns what is spawned, so returned pointers are only borrowed.
 */
#include "game/mission/entities/EntitySimulator.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/math/Random.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/MovementSimulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/physics/ProjectileSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/objects/PhysicalObjectDefinition.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/definitions/presentation/WorldTextDefinition.h"
#include "game/mission/entities/ShipSetup.h"
#include "game/world/EntityList.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Effect.h"
#include "game/world/entities/GameObjectMaker.h"
#include "game/world/entities/PhysicalObject.h"
#include "game/world/entities/Projectile.h"
#include "game/world/entities/WorldText.h"
#include "game/world/generator/LevelGenerator.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>
#include <set>

namespace vek {

// The world keeps a plain pointer to this object, which the destructor takes back; the world must
// therefore outlive it.
EntitySimulator::EntitySimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world)
{
    m_world.SetEntityHooks(this);
}

EntitySimulator::~EntitySimulator()
{
    m_world.SetEntityHooks(nullptr);
}

// The one source of chance for all spawns here: m_random when it is set, else the global
// generator. LoadEntities uses the generator its caller passes.
Random& EntitySimulator::GetRandom() const
{
    return m_random ? *m_random : Random::GetGlobal();
}

void EntitySimulator::Clear()
{
    // Walks the id map itself, so removing an entity must leave that map as it is until the flush
    // below.
    for (const auto& [id, entity] : m_world.Registry.GetIdMap())
        RemoveEntity(*entity, true);
    // Emptied after the loop, so anything the removals queued is dropped as well. Queued entities
    // go without a removal notice.
    m_world.PendingAdditions.clear();
    FlushPendingRemovals();
    // The preview is not placed like other entities and has no entry in the id map, so the loop
    // above misses it.
    m_world.PreviewProjectile.reset();
}

void EntitySimulator::FlushPendingAdds()
{
    m_world.AddPendingEntities();
}

void EntitySimulator::FlushPendingRemovals()
{
    m_world.FlushRemovals();
}

void EntitySimulator::RemoveEntity(Entity& entity, bool silent)
{
    // An entity already on its way out is left alone, so its simulator hears of the removal once
    // even when several callers ask for it.
    if (entity.RemovalState != 0)
        return;
    m_world.RemoveEntity(entity, silent);
    // The entity still exists after the world's call, since only a flush drops it; its type
    // decides which simulator is told.
    if (entity.Type == EntityType::Projectile)
        m_owner.GetProjectileSimulator().OnProjectileRemoved(static_cast<Projectile&>(entity), silent);
    else if (entity.Type == EntityType::GameObject)
        m_owner.GetGameObjectSimulator().OnObjectDestroyed(static_cast<GameObject&>(entity), silent);
}

void EntitySimulator::RemoveEntityById(uint32_t id, bool silent, bool immediate)
{
    // An entity spawned with add false is not in the registry until the queue is flushed, so the
    // queue is searched as well. An unknown id does nothing.
    Entity* entity = m_world.Registry.FindEntity(id);
    if (!entity)
        entity = m_world.FindPendingEntity(id);
    if (!entity)
        return;
    RemoveEntity(*entity, silent);
    // This flushes the whole removal list, not just this entity, so pointers to others already
    // removed must not be used afterwards.
    if (immediate)
        FlushPendingRemovals();
}

template <class T> T* EntitySimulator::Place(std::unique_ptr<T> entity, fpVector2 position, bool add)
{
    // The reference is taken before the move empties the unique_ptr; it stays valid because the
    // object itself does not move.
    T& placed = *entity;
    // Position and id come before the hand-over, so whatever the world does on adding already sees
    // both. A queued entity has its id too, which lets RemoveEntityById find it.
    placed.Body.SetPosition(position);
    m_world.AssignEntityId(placed);
    if (add)
        m_world.AddEntity(std::move(entity));
    else
        m_world.QueueEntity(std::move(entity));
    return &placed;
}

// Returns null for an unknown name, as the other spawns by name do, so callers check the result
// before using it.
Actor* EntitySimulator::SpawnActor(std::string_view name, fpVector2 position, bool add)
{
    std::shared_ptr<const ActorDefinition> definition = ActorDefinition::GetTable().Find(name);
    if (!definition)
        return nullptr;
    return Place(std::make_unique<Actor>(std::move(definition), GetRandom()), position, add);
}

GameObject* EntitySimulator::SpawnGameObject(std::string_view name, fpVector2 position, bool add)
{
    std::unique_ptr<GameObject> object = MakeGameObject(name, GetRandom());
    return object ? Place(std::move(object), position, add) : nullptr;
}

PhysicalObject* EntitySimulator::SpawnPhysicalObject(std::string_view name, fpVector2 position, bool add)
{
    std::shared_ptr<const PhysicalObjectDefinition> definition =
        PhysicalObjectDefinition::GetTable().Find(name);
    if (!definition)
        return nullptr;
    return Place(std::make_unique<PhysicalObject>(std::move(definition), GetRandom()), position, add);
}

GameObject* EntitySimulator::SpawnGameObjectFromPhysical(PhysicalObject& object)
{
    // The replacement reads its name and position from the old object and so comes first. The old
    // object goes even when no replacement could be made, and the result is then null.
    GameObject* replacement =
        SpawnGameObject(object.Definition->replacementWhenStill, object.Body.GetPosition(), true);
    RemoveEntity(object, true);
    return replacement;
}

Projectile* EntitySimulator::SpawnProjectile(std::string_view name, fpVector2 position, fpVector2 direction,
                                             bool add)
{
    std::shared_ptr<const ProjectileDefinition> definition = ProjectileDefinition::GetTable().Find(name);
    if (!definition)
        return nullptr;
    auto projectile = std::make_unique<Projectile>(std::move(definition), GetRandom());
    // Launched before it is placed, so it enters the world with its direction set.
    projectile->Launch(direction);
    return Place(std::move(projectile), position, add);
}

Effect* EntitySimulator::SpawnEffect(std::string_view name, fpVector2 position, float rotation, bool add)
{
    std::shared_ptr<const EffectDefinition> definition = EffectDefinition::GetTable().Find(name);
    if (!definition)
        return nullptr;
    return Place(std::make_unique<Effect>(std::move(definition), GetRandom(), rotation), position, add);
}

WorldText* EntitySimulator::SpawnWorldText(std::string_view name, fpVector2 position, bool add)
{
    std::shared_ptr<const WorldTextDefinition> definition = WorldTextDefinition::GetTable().Find(name);
    if (!definition)
        return nullptr;
    return Place(std::make_unique<WorldText>(std::move(definition), GetRandom()), position, add);
}

Projectile* EntitySimulator::ResetPreviewProjectile(std::string_view name, fpVector2 position,
                                                    fpVector2 direction)
{
    // An unknown name returns null and leaves an earlier preview as it was.
    std::shared_ptr<const ProjectileDefinition> definition = ProjectileDefinition::GetTable().Find(name);
    if (!definition)
        return nullptr;
    // One projectile is made on first use and reset for each later preview. It gets no id and does
    // not join the registry, so it is neither saved nor found by id.
    if (!m_world.PreviewProjectile)
        m_world.PreviewProjectile = std::make_unique<Projectile>(GetRandom());
    Projectile& preview = *m_world.PreviewProjectile;
    preview.Reset(std::move(definition));
    preview.Body.SetPosition(position);
    preview.Launch(direction);
    return &preview;
}

TileMap* EntitySimulator::SpawnShip(const GeneratorDefinition& generator,
                                    const MissionSpawnRequests& requests, bool playerShip, float dockingTime)
{
    auto map = std::make_unique<TileMap>(GetRandom());
    std::vector<SpawnEntity> spawns;
    // Fills both the map and the list of spawns, which the other overload then takes over. A
    // caller with a finished map can start there directly.
    LevelGenerator(m_world.Tilesets).Generate(*map, generator, spawns, GetRandom());
    return SpawnShip(std::move(map), std::move(spawns), generator, requests, playerShip, dockingTime);
}

TileMap* EntitySimulator::SpawnShip(std::unique_ptr<TileMap> map, std::vector<SpawnEntity> spawns,
                                    const GeneratorDefinition& generator,
                                    const MissionSpawnRequests& requests, bool playerShip, float dockingTime)
{
    return ShipSetup(m_owner, m_world, generator, requests, GetRandom())
        .Run(std::move(map), std::move(spawns), playerShip, dockingTime);
}

void EntitySimulator::SaveEntities(OutputArchive& out) const
{
    // Only entities in the registry are written; those still queued are left out unless
    // FlushPendingAdds ran before.
    std::vector<const Entity*> entities;
    for (const auto& [id, entity] : m_world.Registry.GetIdMap())
        entities.push_back(entity);
    // Ids give the list one order whatever the hash map's.
    std::sort(entities.begin(), entities.end(),
              [](const Entity* a, const Entity* b) { return a->Id < b->Id; });
    SaveEntityList(out, entities);
}

void EntitySimulator::LoadEntities(InputArchive& in, Random& random)
{
    std::vector<std::unique_ptr<Entity>> loaded = LoadEntityList(
        in, [](Random& made) { return std::make_unique<TileMap>(made); }, random);
    // All ids are checked before the first entity is added. Zero, an id the world already holds
    // and a repeat within the list fail: of 4, 9, 4 the second 4 is refused, because the set does
    // not insert it again.
    std::set<uint32_t> ids;
    for (const std::unique_ptr<Entity>& entity : loaded)
        InputArchive::Check(entity->Id != 0 && !m_world.Registry.Contains(entity->Id) &&
                                ids.insert(entity->Id).second,
                            "Invalid entity id");
    std::vector<TileMap*> maps;
    std::vector<Actor*> actors;
    for (std::unique_ptr<Entity>& entity : loaded) {
        // Ids handed out later must not meet a loaded one.
        m_world.LastEntityId = std::max(m_world.LastEntityId, entity->Id);
        // The move leaves the list's entry empty, so the code below works with the reference the
        // world returns.
        Entity& added = m_world.AddEntity(std::move(entity));
        if (added.Type == EntityType::TileMap)
            maps.push_back(&static_cast<TileMap&>(added));
        else if (added.IsActor())
            actors.push_back(&static_cast<Actor&>(added));
    }
    TileMapSimulator& tiles = m_owner.GetTileMapSimulator();
    // Each map gets its no-fly zones first, then the graphs are rebuilt once for all maps
    // together; a load without maps skips the rebuild.
    for (TileMap* map : maps)
        tiles.BuildNoFlyZones(*map);
    if (!maps.empty())
        tiles.RebuildGraphs();
    // An actor saved before its ship joined the list before the ship did: it finds its node only now.
    for (Actor* actor : actors)
        m_owner.GetActorSimulator().GetMovementSimulator().SnapActor(*actor);
    // Announced last, so listeners find the graphs built and the actors on their nodes.
    for (TileMap* map : maps)
        m_world.TileMapBuilt.Emit(*map);
}

// A world without Characters is allowed; creating and removing characters then does nothing.
void EntitySimulator::CreateCharacter(Entity& entity)
{
    if (m_world.Characters)
        m_world.Characters->CreateCharacter(entity);
}

void EntitySimulator::CreateBodies(Entity& entity)
{
    m_owner.GetPhysicsSimulator().CreateBodies(entity);
}

void EntitySimulator::TileMapRemoved(TileMap& map)
{
    m_owner.GetTileMapSimulator().OnEntityRemoved(map);
}

// Goes through RemoveEntity rather than straight to the world, so the projectile and object
// simulators are told here too.
void EntitySimulator::RemoveAboard(Entity& entity)
{
    RemoveEntity(entity, true);
}

void EntitySimulator::DestroyBodies(Entity& entity)
{
    m_owner.GetPhysicsSimulator().DestroyBodies(entity);
}

void EntitySimulator::DestroyCharacter(Entity& entity)
{
    if (m_world.Characters)
        m_world.Characters->RemoveCharacter(entity);
}

} // namespace vek
