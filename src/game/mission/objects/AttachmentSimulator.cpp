/*
 * Spawns the child objects a carrier's definition lists and records each in the world's attachment
 * map under the child's id. Requests collected by id are served on the next update, while a direct
 * call spawns at once; both end in SpawnAttachments.
 */
#include "game/mission/objects/AttachmentSimulator.h"

#include "game/battle/Simulator.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/world/World.h"
#include "game/world/entities/GameObject.h"

#include <utility>

namespace vek {

void AttachmentSimulator::Update(const UpdateInfo&)
{
    // A spawn may ask for more; those wait for the next update.
    const std::vector<uint32_t> requests = std::exchange(m_requests, {});
    // Ids are looked up only now, so a carrier that has gone since the request is skipped. An id
    // requested twice is served twice.
    for (const uint32_t id : requests)
        if (GameObject* carrier = m_world.Registry.GameObjects.Find(id))
            SpawnAttachments(*carrier);
}

bool AttachmentSimulator::IsAttached(const Entity& entity) const
{
    return m_world.Attachments.count(entity.Id) != 0;
}

void AttachmentSimulator::SpawnAttachments(Entity& carrier, bool atStartOnly)
{
    const GameObject* object = m_world.Registry.GameObjects.Find(carrier.Id);
    if (!object || !object->Definition)
        return;
    // Held, so that the list outlives the carrier should a spawn take it away.
    const std::shared_ptr<const GameObjectDefinition> definition = object->Definition;
    const std::vector<GameObjectDefinition::ChildObject>& children = definition->childObjects;
    const fpVector2 position = object->Body.GetPosition();
    // Id and position are copied before the first spawn, because the carrier may be gone
    // afterwards; the loop no longer reads the object.
    const uint32_t carrierId = object->Id;
    for (const GameObjectDefinition::ChildObject& child : children) {
        if (atStartOnly && !child.spawnAtStart)
            continue;
        GameObject* spawned =
            m_owner.GetEntitySimulator().SpawnGameObject(child.definition.view(), position, true);
        // A failed spawn leaves no map entry, and the remaining children are still tried.
        if (spawned)
            m_world.Attachments[spawned->Id] = World::Attachment{carrierId, child.bone};
    }
}

} // namespace vek
