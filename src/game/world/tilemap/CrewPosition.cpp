/*
 * Writes and reads a crew position as a versioned record, with the fields in the same order on
 * both sides.
 */
#include "game/world/tilemap/CrewPosition.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 1;
constexpr uint32_t kFirstVersionWithReadyRoom = 1;

} // namespace

void CrewPosition::Save(OutputArchive& out) const
{
    out.WriteVarint(kRecordVersion);
    out.WriteRaw(tile);
    out.WriteRaw(priority);
    out.WriteString(crewName);
    out.WriteBool(readyRoomSlot);
}

void CrewPosition::Load(InputArchive& in)
{
    const uint32_t version = in.ReadVersion(kRecordVersion);
    CrewPosition read;
    in.ReadRaw64(read.tile);
    in.ReadRaw32(read.priority);
    read.crewName = in.ReadString();
    // A version 0 record ends after the name, so the flag then keeps its default of false.
    if (version >= kFirstVersionWithReadyRoom)
        read.readyRoomSlot = in.ReadBool();
    *this = std::move(read);
}

} // namespace vek
