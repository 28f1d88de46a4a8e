#include "game/mission/EntitySimulator.h"

#include "engine/foundation/archive/InputArchive.h"
#include "game/world/EntityList.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/World.h"

#include <algorithm>
#include <set>
#include <vector>

namespace vek {

void EntitySimulator::RemoveEntity(Entity& entity, bool silent)
{
    m_world.RemoveEntity(entity, silent);
}

void EntitySimulator::SaveEntities(OutputArchive& out) const
{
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
    std::set<uint32_t> ids;
    for (const std::unique_ptr<Entity>& entity : loaded)
        InputArchive::Check(entity->Id != 0 && !m_world.Registry.Contains(entity->Id) &&
                                ids.insert(entity->Id).second,
                            "Invalid entity id");
    for (std::unique_ptr<Entity>& entity : loaded) {
        // Ids handed out later must not meet a loaded one.
        m_world.LastEntityId = std::max(m_world.LastEntityId, entity->Id);
        m_world.AddEntity(std::move(entity));
    }
}

} // namespace vek
