/*
 * Writes and reads one zone's record in a fixed field order, with later additions placed at the
 * end behind a version test so that older records still load.
 */
#include "game/world/tilemap/TileMapZone.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

namespace vek {
namespace {

// 1 appends the entered flag.
constexpr uint32_t kRecordVersion = 1;

} // namespace

void TileMapZone::Save(OutputArchive& out) const
{
    out.WriteVarint(kRecordVersion);
    out.WriteBool(active);
    out.WriteByte(static_cast<uint8_t>(type));
    out.WritePodVector(tiles);
    out.WriteRaw(entityId);
    out.WriteString(name);
    out.WriteBool(entered);
}

void TileMapZone::Load(InputArchive& in)
{
    const uint32_t version = in.ReadVersion(kRecordVersion);
    TileMapZone read;
    read.active = in.ReadBool();
    const uint8_t readType = in.ReadByte();
    in.ReadPodVector(read.tiles);
    in.ReadRaw32(read.entityId);
    read.name = in.ReadString();
    // A version 0 record ends after the name; reading on would take a byte belonging to whatever
    // follows it.
    if (version >= 1)
        read.entered = in.ReadBool();
    InputArchive::Check(readType < kZoneTypeCount, "Invalid ZoneType");
    read.type = static_cast<ZoneType>(readType);
    *this = std::move(read);
}

} // namespace vek
