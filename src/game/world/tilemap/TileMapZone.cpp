#include "game/world/tilemap/TileMapZone.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 0;

} // namespace

void TileMapZone::Save(OutputArchive& out) const
{
    out.WriteVarint(kRecordVersion);
    out.WriteBool(active);
    out.WriteByte(static_cast<uint8_t>(type));
    out.WritePodVector(tiles);
    out.WriteRaw(entityId);
    out.WriteString(name);
}

void TileMapZone::Load(InputArchive& in)
{
    in.ReadVersion(kRecordVersion);
    TileMapZone read;
    read.active = in.ReadBool();
    const uint8_t readType = in.ReadByte();
    in.ReadPodVector(read.tiles);
    in.ReadRaw32(read.entityId);
    read.name = in.ReadString();
    InputArchive::Check(readType < kZoneTypeCount, "Invalid ZoneType");
    read.type = static_cast<ZoneType>(readType);
    *this = std::move(read);
}

} // namespace vek
