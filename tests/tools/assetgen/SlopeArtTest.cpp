/*
 * Draws one slope of each kind from a recipe file written on the spot, decodes the PNGs and
 * samples two opposite corners of each. The corner inside the named triangle must be opaque and
 * the one across the diagonal untouched. A last recipe with an unknown direction must make the
 * whole run fail.
 */
#include "Art.h"

#include "engine/graphics/textures/PngDecoder.h"

#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace vek {
namespace {

// Each slope fills the triangle of its name: floors the lower one, ceilings the upper one.
TEST(SlopeArt, EachSlopeFillsItsOwnTriangle)
{
    const test::TempFolder art;
    art.Write("recipes.txt", "s/fu slope 120 60 #ff0000ff fu\ns/fd slope 120 60 #ff0000ff fd\n"
                             "s/cu slope 120 60 #ff0000ff cu\ns/cd slope 120 60 #ff0000ff cd\n");
    ASSERT_TRUE(assetgen::DrawArt(art / "recipes.txt", art / "out"));
    // A corner inside the triangle and the corner across the diagonal from it.
    using Point = std::array<int, 2>;
    // Points lie a few pixels inside the 120x60 image, clear of the diagonal: x 114 is 5 from the
    // last column 119, y 55 is 4 from the last row 59.
    const Point lowerLeft{5, 55}, lowerRight{114, 55}, upperLeft{5, 4}, upperRight{114, 4};
    struct Case
    {
        const char* name;
        Point inside;
        Point outside;
    };
    for (const Case& each : {Case{"fu", lowerRight, upperLeft}, Case{"fd", lowerLeft, upperRight},
                             Case{"cu", upperLeft, lowerRight}, Case{"cd", upperRight, lowerLeft}}) {
        SCOPED_TRACE(each.name);
        const std::string bytes = art.Read(std::string("out/s/") + each.name + ".png");
        RgbaImage image;
        std::string error;
        ASSERT_TRUE(PngDecoder::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                       each.name, image, error))
            << error;
        // Alpha is the fourth byte of a pixel; 120 is the width given in the recipes and must
        // change with them.
        const auto alpha = [&](const Point& p) {
            return image.pixels[(size_t(p[1]) * 120 + size_t(p[0])) * 4 + 3];
        };
        EXPECT_EQ(alpha(each.inside), 255);
        EXPECT_EQ(alpha(each.outside), 0);
    }
    art.Write("bad.txt", "s/x slope 10 10 #ff0000ff sideways\n");
    EXPECT_FALSE(assetgen::DrawArt(art / "bad.txt", art / "out"));
}

} // namespace
} // namespace vek
