/*
 * Looks up cells in a grid of 32-bit words and carries the layer to and from a save. Lookups
 * outside the grid give a fixed answer instead of touching the array. The size and the tileset
 * come before the words in the record, because loading needs both to know whether words follow and
 * how many. Load fills a separate layer and assigns it at the end, so a failed read leaves this
 * one as it was.
 */
#include "game/world/TileMapLayer.h"

#include "engine/foundation/InputArchive.h"
#include "engine/foundation/OutputArchive.h"
#include "game/world/TileCell.h"

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 0;

} // namespace

uint32_t TileMapLayer::GetCellWord(iVector2 tile) const
{
    if (!Contains(tile))
        return TileCell::kOutsideLayer;
    // Cells lie row by row: at width 10, tile (3, 2) is word 23.
    return cells[size_t(tile.x) + size_t(tile.y) * size_t(width)];
}

uint32_t TileMapLayer::GetRoomIndex(iVector2 tile) const
{
    // Checked here as well, so that the outside marker is never decoded as a room index.
    return Contains(tile) ? TileCell::RoomIndexOf(GetCellWord(tile)) : 0;
}

void TileMapLayer::Save(OutputArchive& out) const
{
    out.WriteVarint(kRecordVersion);
    out.WriteRaw(depth);
    out.WriteRaw(pixelOffset);
    out.WriteRaw(tileOffset);
    out.WriteRaw(width);
    out.WriteRaw(height);
    out.WriteShared(tileset, [](OutputArchive& archive, const Tileset& shared) { shared.Save(archive); });
    // The count is width * height, never written.
    if (tileset && !cells.empty())
        out.Buffer().Append(cells.data(), cells.size() * sizeof(uint32_t));
    out.WriteBool(light);
    out.WriteVector(sourceLayers,
                    [](OutputArchive& archive, const SourceLayer& source) { source.Save(archive); });
}

void TileMapLayer::Load(InputArchive& in)
{
    in.ReadVersion(kRecordVersion);
    TileMapLayer read;
    in.ReadRaw32(read.depth);
    in.ReadRaw64(read.pixelOffset);
    in.ReadRaw64(read.tileOffset);
    in.ReadRaw32(read.width);
    in.ReadRaw32(read.height);
    // Sizes come from saves: refuse them before allocating.
    InputArchive::Check(read.width >= 0 && read.height >= 0 && read.width <= kMaxSide && read.height <= kMaxSide,
                        "Size invalid or out of range");
    in.ReadShared(read.tileset, [](InputArchive& archive, Tileset& shared) { shared.Load(archive); });
    if (read.tileset) {
        const uint64_t count = uint64_t(read.width) * uint64_t(read.height);
        // Compares in words, 4 bytes each, before allocating: a 100 x 50 layer needs 5000 words,
        // so at least 20000 bytes must remain.
        InputArchive::Check(count <= in.Buffer().Remaining() / 4, "Size invalid or out of range");
        read.cells.resize(size_t(count));
        // With no cells the vector's data() may be null, so nothing is read into it.
        if (count != 0)
            in.ReadBytes(read.cells.data(), size_t(count) * 4);
    }
    read.light = in.ReadBool();
    in.ReadVector(read.sourceLayers, [](InputArchive& archive, SourceLayer& source) { source.Load(archive); });
    *this = std::move(read);
}

} // namespace vek
