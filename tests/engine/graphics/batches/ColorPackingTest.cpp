/*
 * Pins how float colours are packed into 32 bits and how two packed colours are blended, byte by
 * byte.
 */
#include "engine/foundation/color/Color4.h"
#include "engine/foundation/color/PackedColor.h"

#include <gtest/gtest.h>

#include <limits>

namespace vek {
namespace {

TEST(ColorPacking, PackColorTruncatesAndClampsEachChannelWithRedLow)
{
    struct Case
    {
        Color4 color;
        uint32_t packed;
        uint32_t premultiplied;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Fractions are cut off: 0.5 * 255 is 127.5 and packs as 0x7F. NaN becomes 0. Premultiplying
    // comes before clamping: red 2.0 at alpha 0.25 gives 0.5, hence 0x7F.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f, 1.0f}, 0xFF0000FFu, 0xFF0000FFu},
        {{0.0f, 0.0f, 1.0f, 0.5f}, 0x7FFF0000u, 0x7F7F0000u},
        {{0.999f, 0.5f, 0.25f, 1.0f}, 0xFF3F7FFEu, 0xFF3F7FFEu},
        {{2.0f, -1.0f, 1.0f, 0.25f}, 0x3FFF00FFu, 0x3F3F007Fu},
        {{1.0f, 1.0f, 1.0f, 0.0f}, 0x00FFFFFFu, 0x00000000u},
        {{nan, 1.0f, 1.0f, 1.0f}, 0xFFFFFF00u, 0xFFFFFF00u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packed);
        EXPECT_EQ(PackColor(c.color), c.packed);
        EXPECT_EQ(Color4::ToPackedPremultiplied(c.color), c.premultiplied);
    }
}

TEST(ColorPacking, LerpColorRgbBlendsEveryByteInWholeTwoHundredFiftyFifths)
{
    struct Case
    {
        float t;
        uint32_t expected;
    };
    const uint32_t a = 0x00000000u;
    const uint32_t b = 0xFF80FF10u;
    // t is held within 0 to 1, and 0.5 becomes 127 of 255: 0x80 gives 128 * 127 / 255, cut to 63
    // or 0x3F. Alpha blends as well.
    const Case cases[] = {{0.0f, a}, {1.0f, b}, {2.0f, b}, {-1.0f, a}, {0.5f, 0x7F3F7F07u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(LerpColorRgb(a, b, c.t), c.expected);
    }
    EXPECT_EQ(LerpColorRgb(0xFF000000u, 0x00000000u, 0.5f), 0x80000000u) << "(127 * 0 + 128 * 255) / 255";
}

} // namespace
} // namespace vek
