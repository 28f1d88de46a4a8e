/*
 * Writes and reads back the part of a ship that a save keeps; Load must take the fields in exactly
 * the order Save puts them out.
 */
#include "game/space/SpaceActor.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/space/SpaceActorDefinition.h"

#include <utility>

namespace vek {

SpaceActor::SpaceActor(std::shared_ptr<const SpaceActorDefinition> actorDefinition)
    : definition(std::move(actorDefinition))
{
}

void SpaceActor::Save(OutputArchive& out) const
{
    // The version number, which Load reads before any field.
    out.WriteVarint(0);
    out.WriteRaw(id);
    out.WriteRaw(facing);
    out.WriteRaw(angle);
}

void SpaceActor::Load(InputArchive& in)
{
    in.ReadVersion(0);
    id = in.ReadUInt32();
    in.ReadRaw64(facing);
    in.ReadRaw32(angle);
}

} // namespace vek
