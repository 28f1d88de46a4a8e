/*
 * Looks up, tests and stores one grid of cell words. Rectangle tests clamp their range to the grid
 * and scan it row by row, while single lookups go through Contains, so a tile outside gets a fixed
 * answer instead of a read past the vector. All of this relies on cells being empty or holding
 * exactly width * height words; Load ensures that, and code that fills a layer must keep to it.
 */
#include "game/world/tilemap/TileMapLayer.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/world/tilemap/TileCell.h"

#include <cmath>

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 0;

int32_t ClampedFloor(float value, int32_t limit)
{
    const float floored = std::floor(value);
    // The negated test also sends NaN to 0. The upper limit is compared as a float first, because
    // converting a float too large for an int is undefined.
    if (!(floored > 0.0f))
        return 0;
    return floored >= float(limit) ? limit : int32_t(floored);
}

// Whether the rectangle lies wholly on the open side of the slope cell's diagonal.
bool OnOpenSideOfSlope(uint32_t cell, int32_t column, int32_t row, float x, float y, float w, float h)
{
    const int32_t floorBit = (cell & TileCell::kFloorSlope) ? 1 : 0;
    const int32_t risingBit = (cell & TileCell::kSlopeRising) ? 1 : 0;
    // The diagonal's end points are ordered by kind so that the open side gives a positive cross
    // product below. A rising floor in cell (0, 0) runs from (0, 1) to (1, 0).
    const float x0 = float(column + 1 - floorBit);
    const float y0 = float(row + risingBit);
    const float x1 = float(column + floorBit);
    const float y1 = float(row + 1 - risingBit);
    // Only the corner reaching furthest towards the solid side needs testing. On that rising floor
    // it is the bottom right one: (0.4, 0.4) gives -0.4 + 0.6 = 0.2, open, while (0.7, 0.7) gives
    // -0.4, solid. Touching the diagonal gives 0 and counts as solid.
    const float cx = y1 - y0 < 0.0f ? x + w : x;
    const float cy = x1 - x0 < 0.0f ? y : y + h;
    return (y1 - y0) * (cx - x0) - (x1 - x0) * (cy - y0) > 0.0f;
}

} // namespace

bool TileMapLayer::OverlapsCells(float x, float y, float w, float h, uint32_t mask, bool exactSlopes) const
{
    if (cells.empty())
        return false;
    const int32_t firstRow = ClampedFloor(y, height);
    // The end is exclusive, and a border that is merely touched counts: y = 2 with h = 1 ends at
    // 4, so rows 2 and 3 are both scanned.
    const int32_t endRow = ClampedFloor(y + h + 1.0f, height);
    const int32_t firstColumn = ClampedFloor(x, width);
    const int32_t endColumn = ClampedFloor(x + w + 1.0f, width);
    for (int32_t row = firstRow; row < endRow; ++row) {
        for (int32_t column = firstColumn; column < endColumn; ++column) {
            const uint32_t cell = cells[size_t(column) + size_t(row) * size_t(width)];
            if ((cell & mask) == 0)
                continue;
            if (!exactSlopes || (cell & TileCell::kSlope) == 0 || !OnOpenSideOfSlope(cell, column, row, x, y, w, h))
                return true;
        }
    }
    return false;
}

uint32_t TileMapLayer::GetCellWord(iVector2 tile) const
{
    if (!Contains(tile))
        return TileCell::kOutsideLayer;
    return cells[size_t(tile.x) + size_t(tile.y) * size_t(width)];
}

uint32_t TileMapLayer::GetRoomIndex(iVector2 tile) const
{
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
    // Goes before the cells, because Load expects cell data only after a tile set that is present.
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
        // At the largest sides this is 16777216 words, or 64 MiB, so the count is held against the
        // bytes left in the buffer before any memory is taken.
        const uint64_t count = uint64_t(read.width) * uint64_t(read.height);
        InputArchive::Check(count <= in.Buffer().Remaining() / 4, "Size invalid or out of range");
        read.cells.resize(size_t(count));
        if (count != 0)
            in.ReadBytes(read.cells.data(), size_t(count) * 4);
    }
    read.light = in.ReadBool();
    in.ReadVector(read.sourceLayers, [](InputArchive& archive, SourceLayer& source) { source.Load(archive); });
    *this = std::move(read);
}

} // namespace vek
