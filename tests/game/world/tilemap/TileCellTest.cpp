/*
 * Pins the bit layout of a cell word: where the slope and the room index sit, what mirroring does
 * to a slope, and the values of two masks. The tests share no state and compare with literals, so
 * a moved bit shows up here.
 */
#include "game/world/tilemap/TileCell.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

using Slope = Tileset::SlopeType;

TEST(TileCell, SlopeBitsOfEachSlope)
{
    EXPECT_EQ(TileCell::SlopeBits(Slope::FloorUp), 0xE0000000u);
    EXPECT_EQ(TileCell::SlopeBits(Slope::FloorDown), 0x60000000u);
    EXPECT_EQ(TileCell::SlopeBits(Slope::CeilingUp), 0x20000000u);
    EXPECT_EQ(TileCell::SlopeBits(Slope::CeilingDown), 0xA0000000u);
    EXPECT_EQ(TileCell::SlopeBits(Slope::None), 0u);
}

TEST(TileCell, MirroringTurnsOneSlopeIntoAnother)
{
    struct Case
    {
        Slope slope;
        bool flipX;
        bool flipY;
        Slope expected;
    };
    // Going by the words above, flipX toggles bit 31 and flipY bit 30, while bit 29 stays set:
    // 0xE0000000 becomes 0x60000000, 0xA0000000, or 0x20000000 with both.
    const Case cases[] = {
        {Slope::FloorUp, true, false, Slope::FloorDown},
        {Slope::FloorUp, false, true, Slope::CeilingDown},
        {Slope::FloorUp, true, true, Slope::CeilingUp},
        {Slope::FloorDown, true, false, Slope::FloorUp},
        {Slope::CeilingUp, false, true, Slope::FloorDown},
        {Slope::CeilingDown, true, false, Slope::CeilingUp},
        {Slope::CeilingDown, false, false, Slope::CeilingDown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TileCell::MirroredSlopeBits(TileCell::SlopeBits(c.slope), c.flipX, c.flipY),
                  TileCell::SlopeBits(c.expected))
            << int(c.slope) << " x" << c.flipX << " y" << c.flipY;
}

TEST(TileCell, NoSlopeStaysNoSlopeWhateverTheMirroring)
{
    EXPECT_EQ(TileCell::MirroredSlopeBits(0, true, true), 0u);
    EXPECT_EQ(TileCell::MirroredSlopeBits(TileCell::kFloorSlope, true, false), 0u);
}

TEST(TileCell, RoomIndexIsBitsElevenToFifteen)
{
    EXPECT_EQ(TileCell::RoomIndexOf(0xF800u), 31u);
    // Set bits on either side of the field, 0 to 9 and 16, must not leak in: 0x0800 >> 11 is 1.
    EXPECT_EQ(TileCell::RoomIndexOf(0x0800u | 0x3FFu | 0x10000u), 1u);
    EXPECT_EQ(TileCell::kBlocksOutside, 0x010303FFu);
    EXPECT_EQ(TileCell::kOutsideOrHole, 0x30000u);
}

} // namespace
} // namespace vek
