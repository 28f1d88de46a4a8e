/*
 * Writes and reads the record of one placed patch layer, with Load taking the fields in exactly
 * the order in which Save puts them out.
 */
#include "game/world/tilemap/SourceLayer.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 0;

} // namespace

void SourceLayer::Save(OutputArchive& out) const
{
    out.WriteVarint(kRecordVersion);
    out.WriteShared(layer,
                    [](OutputArchive& archive, const Patchset::Layer& shared) { shared.Save(archive); });
    out.WriteRaw(roomNumber);
    out.WriteRaw(tilePosition);
    out.WriteByte(static_cast<uint8_t>(roomType));
}

void SourceLayer::Load(InputArchive& in)
{
    in.ReadVersion(kRecordVersion);
    std::shared_ptr<Patchset::Layer> readLayer;
    in.ReadShared(readLayer, [](InputArchive& archive, Patchset::Layer& shared) { shared.Load(archive); });
    // Values are gathered in locals and assigned only after the last check, so a record that is
    // refused leaves the object as it was.
    int32_t readRoomNumber = 0;
    iVector2 readTilePosition;
    in.ReadRaw32(readRoomNumber);
    in.ReadRaw64(readTilePosition);
    const uint8_t readRoomType = in.ReadByte();
    // The byte is tested before the cast, so no number outside the enumeration can reach roomType.
    InputArchive::Check(readRoomType < kRoomTypeCount, "Invalid SourceLayer room type");
    layer = std::move(readLayer);
    roomNumber = readRoomNumber;
    tilePosition = readTilePosition;
    roomType = static_cast<RoomType>(readRoomType);
}

} // namespace vek
