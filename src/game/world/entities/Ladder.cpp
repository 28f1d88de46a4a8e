#include "game/world/entities/Ladder.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 0;
// No ship layer is taller; a longer ladder in a saved battle is a damaged record.
constexpr int32_t kMaxLength = 4096; // tiles

} // namespace

Ladder::Ladder(Random& random) : Entity(EntityType::Ladder, random)
{
    Anchor = {0.5f, 1.0f};
}

iRect Ladder::GetTileRect() const
{
    const iVector2 tile = GetTilePosition();
    return {tile.x, tile.y - Length, 1, Length};
}

void Ladder::Save(OutputArchive& out) const
{
    Entity::Save(out);
    out.WriteVarint(kRecordVersion);
    out.WriteRaw(Length);
}

void Ladder::Load(InputArchive& in)
{
    Entity::Load(in);
    in.ReadVersion(kRecordVersion);
    Length = in.ReadInt32();
    InputArchive::Check(Length >= 0 && Length <= kMaxLength, "Invalid ladder length");
}

} // namespace vek
