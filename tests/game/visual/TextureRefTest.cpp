/*
 * Checks how a TextureRef turns a texture name into a texture and a rectangle in fractions of its
 * atlas page. The fixture writes a one-page bundle to a temporary folder and loads it into a
 * TextureHandler, and the tests then load single holders or a whole list from it.
 */
#include "game/visual/TextureRef.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/graphics/textures/TextureHandler.h"

#include "../../support/LogCapture.h"
#include "../../support/TempFolder.h"
#include "../../support/TestImages.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// One 128 x 64 page holding three tiles.
constexpr const char* kManifest = R"(atlases 1
page tiles_0 128 64 linear rgba8 1
t tiles/wide tiles_0 32 0 32 64
t tiles/corner tiles_0 0 0 32 32
t tiles/strip tiles_0 64 32 64 32
)";

class TextureRefTest : public ::testing::Test
{
protected:
    TextureRefTest()
    {
        // The page image and the manifest must be on disk, and FileHandler pointed at them, before
        // LoadDefinitions reads the bundle.
        test::WriteImage(m_bundle.Path() / "Bundle/Atlases/tiles_0.png",
                         test::SolidImage(128, 64, {0, 0, 0, 255}));
        m_bundle.Write("Bundle/Atlases/atlases.map", kManifest);
        FileHandler::Init(m_bundle / "Bundle", m_bundle / "user");
        m_textures.LoadDefinitions();
    }

    static Tileset::Tile Tile(const char* file)
    {
        Tileset::Tile tile;
        tile.file = file;
        return tile;
    }

    // Declared first, so destroyed last: the folder outlives the texture handler that was loaded
    // from it.
    test::TempFolder m_bundle;
    test::LogCapture m_log;
    TextureHandler m_textures;
};

void ExpectRect(const TextureRef& holder, float left, float top, float right, float bottom)
{
    EXPECT_FLOAT_EQ(holder.left, left);
    EXPECT_FLOAT_EQ(holder.top, top);
    EXPECT_FLOAT_EQ(holder.right, right);
    EXPECT_FLOAT_EQ(holder.bottom, bottom);
}

TEST_F(TextureRefTest, ARegionGivesItsShareOfThePhysicalTexture)
{
    TextureRef holder;
    holder.Load("Tiles/wide", m_textures);
    ASSERT_NE(holder.texture.physical, nullptr);
    // The tile starts at x 32 of 128 and is 32 wide, giving 0.25 to 0.5; its 64 texels fill the
    // page's height, giving 0 to 1.
    ExpectRect(holder, 0.25f, 0.0f, 0.5f, 1.0f);
}

TEST_F(TextureRefTest, AnEmptyNameKeepsTheTextureAndRefreshesItsRectangle)
{
    TextureRef holder;
    holder.Load("Tiles/wide", m_textures);
    // Values no load could produce, so the check below proves the rectangle was worked out again.
    holder.left = holder.top = holder.right = holder.bottom = 9.0f;
    holder.Load("", m_textures);
    EXPECT_EQ(holder.texture.name, const_string_ref("tiles/wide"));
    ExpectRect(holder, 0.25f, 0.0f, 0.5f, 1.0f);

    TextureRef empty;
    empty.Load("", m_textures);
    EXPECT_EQ(empty.texture.physical, nullptr);
    ExpectRect(empty, 0.0f, 0.0f, 0.0f, 0.0f);
}

TEST_F(TextureRefTest, AnUnknownNameEmptiesTheTextureAndLeavesTheRectangle)
{
    TextureRef holder;
    holder.Load("Tiles/wide", m_textures);
    holder.Load("Tiles/missing", m_textures);
    EXPECT_EQ(holder.texture.physical, nullptr);
    ExpectRect(holder, 0.25f, 0.0f, 0.5f, 1.0f);
}

TEST_F(TextureRefTest, AListTakesOneHolderPerTileInOrder)
{
    // More holders than tiles, the last already loaded: the list must shrink to three, with
    // nothing left over from before.
    std::vector<TextureRef> holders(5);
    holders[4].Load("Tiles/wide", m_textures);
    TextureRef::LoadList(holders, {Tile("Tiles/corner"), Tile("Tiles/strip"), Tile("Tiles/wide")},
                         m_textures);
    ASSERT_EQ(holders.size(), 3u);
    ExpectRect(holders[0], 0.0f, 0.0f, 0.25f, 0.5f);
    // The strip starts at (64, 32) and is 64 x 32 on a 128 x 64 page, so it covers 0.5 to 1 both
    // ways.
    ExpectRect(holders[1], 0.5f, 0.5f, 1.0f, 1.0f);
    ExpectRect(holders[2], 0.25f, 0.0f, 0.5f, 1.0f);
}

} // namespace
} // namespace vek
