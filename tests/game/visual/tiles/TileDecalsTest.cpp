/*
 * Checks how a placement and an atlas picture become a drawable sprite decal: its four corners,
 * texture coordinates, premultiplied colour, order and culling rectangle. The fixture writes a
 * one-picture atlas, and Make runs MakeSpriteDecal on it with a fixed order of 7 and a second
 * colour of 3. Tests vary one part of the input at a time and compare the quad and bounds with
 * values worked out by hand.
 */
#include "game/visual/tiles/TileDecals.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/graphics/textures/TextureHandler.h"

#include "../../../support/LogCapture.h"
#include "../../../support/TempFolder.h"
#include "../../../support/TestImages.h"

#include <gtest/gtest.h>

#include <numbers>

namespace vek {
namespace {

// Its 16:9 shape sets how much less a depth margin grows vertically than horizontally.
const fpRect kScreen(0, 0, 1920, 1080);

DecalPlacement At(float x, float y, float depth = 0.0f)
{
    DecalPlacement placement;
    placement.position = fpVector2(x, y);
    placement.depth = depth;
    return placement;
}

// One 64 x 32 picture at (32, 0) of a 128 x 64 page.
class SpriteDecalTest : public ::testing::Test
{
protected:
    SpriteDecalTest()
    {
        test::WriteImage(m_bundle.Path() / "Bundle/Atlases/decals_0.png",
                         test::SolidImage(128, 64, {0, 0, 0, 255}));
        m_bundle.Write(
            "Bundle/Atlases/atlases.map",
            "atlases 1\npage decals_0 128 64 linear rgba8 1\nt textures/sign decals_0 32 0 64 32\n");
        FileHandler::Init(m_bundle / "Bundle", m_bundle / "user");
        m_textures.LoadDefinitions();
    }
    SpriteDecal Make(const DecalPlacement& placement, uint32_t colour = 0xFFFFFFFFu, bool light = false)
    {
        SpriteDecal decal;
        // The manifest spells the name with a small t, so this lookup also relies on letter case
        // not mattering.
        EXPECT_TRUE(
            MakeSpriteDecal("Textures/sign", m_textures, 7, placement, colour, 3, light, kScreen, decal));
        return decal;
    }

    test::TempFolder m_bundle;
    test::LogCapture m_log;
    TextureHandler m_textures;
};

TEST_F(SpriteDecalTest, AnUnturnedDecalCoversItsTexelSizeAtItsPosition)
{
    const SpriteDecal decal = Make(At(100, 50));
    const LightOverlayVertex* v = decal.quad.vertices.data();
    // Vertex 0 is the top left corner, 1 the bottom left and 3 the bottom right.
    EXPECT_EQ((std::array<float, 4>{v[0].x, v[0].y, v[3].x, v[3].y}),
              (std::array<float, 4>{100, 50, 164, 82}));
    EXPECT_EQ(v[1].x, 100.0f);
    EXPECT_EQ(v[1].y, 82.0f);
    // The picture spans texels 32 to 96 of 128, so u runs from 0.25 to 0.75; 32 of 64 rows give v
    // = 0.5.
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(v[3].u, 0.75f);
    EXPECT_FLOAT_EQ(v[3].v, 0.5f);
    EXPECT_EQ(decal.bounds, fpRect(100, 50, 64, 32));
    EXPECT_EQ(decal.order, 7);
    EXPECT_EQ(v[2].color2, 3u);
}

TEST_F(SpriteDecalTest, OriginScaleAndRotationPlaceTheCorners)
{
    // Scaled by 2 about its centre, then turned a quarter: 128 x 64 becomes 64 x 128 around the position.
    DecalPlacement placement = At(0, 0);
    placement.scale = fpVector2(2, 2);
    // The origin is in unscaled texels: (32, 16) is the middle of the 64 x 32 picture. Corner (0,
    // 0) goes to (-64, -32) after scaling, and the quarter turn takes (x, y) to (-y, x), which is
    // (32, -64).
    placement.origin = fpVector2(32, 16);
    placement.rotation = std::numbers::pi_v<float> / 2;
    const SpriteDecal decal = Make(placement);
    EXPECT_NEAR(decal.bounds.x, -32.0f, 1e-3f);
    EXPECT_NEAR(decal.bounds.y, -64.0f, 1e-3f);
    EXPECT_NEAR(decal.bounds.width, 64.0f, 1e-3f);
    EXPECT_NEAR(decal.bounds.height, 128.0f, 1e-3f);
    EXPECT_NEAR(decal.quad.vertices[0].x, 32.0f, 1e-3f) << "the texture's corner (0, 0)";
    EXPECT_NEAR(decal.quad.vertices[0].y, -64.0f, 1e-3f);
}

TEST_F(SpriteDecalTest, ALightLayerHalvesThePremultipliedColour)
{
    const uint32_t colour = 0x80FF4020u; // alpha 128
    const uint32_t normal = Make(At(0, 0), colour).quad.vertices[0].color;
    const uint32_t light = Make(At(0, 0), colour, true).quad.vertices[0].color;
    // Each channel is multiplied by 128 / 255: FF becomes 80, 40 becomes 20 and 20 becomes 10. The
    // light version halves these three again but keeps alpha at 80.
    EXPECT_EQ(normal, 0x80802010u);
    EXPECT_EQ(light, 0x80401008u);
}

TEST_F(SpriteDecalTest, DepthGrowsOrShrinksTheCullingRectangle)
{
    const float aspect = 1920.0f / 1080.0f;
    const fpRect deep = Make(At(100, 50, 100.0f)).bounds;
    // Depth 100 adds a margin of 65 on each side, so x = 100 - 65; vertically it is 65 / aspect.
    EXPECT_FLOAT_EQ(deep.x, 35.0f);
    EXPECT_FLOAT_EQ(deep.width, 64.0f + 130.0f);
    EXPECT_FLOAT_EQ(deep.y, 50.0f - 65.0f / aspect);
    const fpRect near = Make(At(100, 50, -100.0f)).bounds;
    // A negative depth moves the edges inwards by 0.5 per unit, here 50. The width is not held at
    // zero and comes to -36.
    EXPECT_FLOAT_EQ(near.x, 150.0f);
    EXPECT_FLOAT_EQ(near.width, 64.0f - 100.0f);
    EXPECT_EQ(GetDepthCullRect(fpRect(0, 0, 100, 0), fpRect(0, 0, 10, 10), 10.0f),
              fpRect(-6.5f, -6.5f, 23, 23))
        << "a screen without height counts as square";
}

TEST_F(SpriteDecalTest, AMissingTextureGivesNoDecal)
{
    SpriteDecal decal;
    EXPECT_FALSE(
        MakeSpriteDecal("Textures/none", m_textures, 0, At(0, 0), 0xFFFFFFFFu, 1, false, kScreen, decal));
}

} // namespace
} // namespace vek
