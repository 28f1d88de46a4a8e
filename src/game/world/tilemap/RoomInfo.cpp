/*
 * Saves and loads a room as a versioned record whose fields are read in the order they are
 * written. The index into the environment table is left out of the record and looked up again by
 * name on loading, so it follows the table's current order, and the table has to be filled first.
 */
#include "game/world/tilemap/RoomInfo.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/definitions/encounters/EnvironmentDefinition.h"

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 1;
// Version 0 stored each door neighbour in 8 bytes.
constexpr uint32_t kWideNeighboursVersion = 0;

} // namespace

// Has to run again after a change of environmentName. The first match wins; a name at position 2,
// counted from 0, gives index 3.
void RoomInfo::UpdateEnvironmentIndex()
{
    const auto& environments = EnvironmentDefinition::GetTable().GetDefinitions();
    environmentIndex = 0;
    for (size_t i = 0; i < environments.size(); ++i) {
        if (environments[i]->GetName().view() == environmentName) {
            environmentIndex = int32_t(i + 1);
            return;
        }
    }
}

void RoomInfo::Save(OutputArchive& out) const
{
    out.WriteVarint(kRecordVersion);
    out.WriteString(environmentName);
    out.WriteRaw(x);
    out.WriteRaw(y);
    out.WriteRaw(width);
    out.WriteRaw(height);
    out.WriteRaw(roomIndex);
    out.WriteRaw(openCellCount);
    out.WriteRaw(capacity);
    out.WriteRaw(openDoors);
    out.WriteBool(disableOpenDoors);
    out.WriteBool(noFogOfWar);
    out.WriteByte(static_cast<uint8_t>(roomType));
    out.WritePodVector(doorTiles);
    out.WritePodVector(listA);
    out.WritePodVector(doorNeighbours);
    out.WritePodVector(listC);
    out.WriteRaw(averageDistance);
    out.WriteRaw(candidateCount);
}

void RoomInfo::Load(InputArchive& in)
{
    const uint32_t version = in.ReadVersion(kRecordVersion);
    // Filled apart from the room and moved in at the end, which also resets the unsaved name and
    // forbid to their defaults.
    RoomInfo read;
    read.environmentName = in.ReadString();
    in.ReadRaw32(read.x);
    in.ReadRaw32(read.y);
    in.ReadRaw32(read.width);
    in.ReadRaw32(read.height);
    in.ReadRaw32(read.roomIndex);
    in.ReadRaw32(read.openCellCount);
    in.ReadRaw32(read.capacity);
    in.ReadRaw32(read.openDoors);
    read.disableOpenDoors = in.ReadBool();
    read.noFogOfWar = in.ReadBool();
    const uint8_t type = in.ReadByte();
    in.ReadPodVector(read.doorTiles);
    in.ReadPodVector(read.listA);
    if (version == kWideNeighboursVersion) {
        std::vector<uint64_t> wide;
        in.ReadPodVector(wide);
        read.doorNeighbours.reserve(wide.size());
        // Keeps the low 32 bits and reads them as signed, so 0xFFFFFFFF becomes -1.
        for (uint64_t value : wide)
            read.doorNeighbours.push_back(int32_t(uint32_t(value)));
    } else {
        in.ReadPodVector(read.doorNeighbours);
    }
    in.ReadPodVector(read.listC);
    in.ReadRaw32(read.averageDistance);
    in.ReadRaw32(read.candidateCount);
    read.UpdateEnvironmentIndex();
    // The byte is checked before it is cast: 5 passes, 6 is rejected.
    InputArchive::Check(type < kRoomTypeCount, "Invalid RoomInfo RoomType");
    read.roomType = static_cast<RoomType>(type);
    *this = std::move(read);
}

} // namespace vek
