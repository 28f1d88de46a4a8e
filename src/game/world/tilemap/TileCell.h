#pragma once

#include "game/world/levels/Tileset.h"

#include <cstdint>

namespace vek {

// The bits of a tile-map cell word, shared by the generator, the map queries and the battle code.
namespace TileCell {

constexpr uint32_t kTileIndexMask = 0x3FF;
constexpr uint32_t kLadder = 0x400;
constexpr uint32_t kRoomIndexMask = 0xF800;
constexpr int kRoomIndexShift = 11;
constexpr uint32_t kOutsideHull = 0x10000;
constexpr uint32_t kHoleOrNoFog = 0x20000;
constexpr uint32_t kFlipX = 0x100000;
constexpr uint32_t kFlipY = 0x200000;
constexpr uint32_t kSolid = 0x1000000;
constexpr uint32_t kStopsProjectiles = 0x2000000;
constexpr uint32_t kInactiveObject = 0x4000000;
constexpr uint32_t kSlopeCrossing = 0x8000000;

constexpr uint32_t kSlope = 0x20000000;
constexpr uint32_t kFloorSlope = 0x40000000;
constexpr uint32_t kSlopeRising = 0x80000000;
constexpr uint32_t kSlopeMask = kSlope | kFloorSlope | kSlopeRising;

// Cells holding none of these bits let the outside of the hull flow through them.
constexpr uint32_t kBlocksOutside = 0x010303FF;
// What the world's tile queries test.
constexpr uint32_t kOutsideOrHole = kOutsideHull | kHoleOrNoFog;
// A cell word asked for outside the layer.
constexpr uint32_t kOutsideLayer = 0xFFFF;
constexpr uint32_t kRoomCount = 32;

constexpr uint32_t RoomIndexOf(uint32_t cell)
{
    return (cell & kRoomIndexMask) >> kRoomIndexShift;
}

// Slope bits of a tile's slope before mirroring.
constexpr uint32_t SlopeBits(Tileset::SlopeType slope)
{
    switch (slope) {
    case Tileset::SlopeType::FloorUp: return kSlope | kFloorSlope | kSlopeRising;
    case Tileset::SlopeType::FloorDown: return kSlope | kFloorSlope;
    case Tileset::SlopeType::CeilingUp: return kSlope;
    case Tileset::SlopeType::CeilingDown: return kSlope | kSlopeRising;
    case Tileset::SlopeType::None: break;
    }
    return 0;
}

// A horizontal mirror turns a rising slope into a falling one, a vertical mirror a floor into a ceiling;
// a cell without slope stays without.
constexpr uint32_t MirroredSlopeBits(uint32_t slopeBits, bool flipX, bool flipY)
{
    if ((slopeBits & kSlope) == 0)
        return 0;
    return slopeBits ^ (flipX ? kSlopeRising : 0) ^ (flipY ? kFloorSlope : 0);
}

} // namespace TileCell
} // namespace vek
