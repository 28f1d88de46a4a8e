/*
 * Saves and loads a door as a plain game object followed by a small versioned record of its own.
 */
#include "game/world/entities/Door.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include <utility>

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 0;

} // namespace

Door::Door(std::shared_ptr<const GameObjectDefinition> definition, Random& random)
    : GameObject(kPlain, std::move(definition), random)
{
}

void Door::Save(OutputArchive& out) const
{
    GameObject::Save(out);
    out.WriteVarint(kRecordVersion);
    // Load reads these fields in the same order; adding one needs a higher record version and a
    // version test there.
    out.WriteBool(DockingDoor);
    out.WriteBool(OpenOnAlarm);
    out.WritePodVector(RoomLinks);
}

void Door::Load(InputArchive& in)
{
    GameObject::Load(in);
    in.ReadVersion(kRecordVersion);
    DockingDoor = in.ReadBool();
    OpenOnAlarm = in.ReadBool();
    in.ReadPodVector(RoomLinks);
}

} // namespace vek
