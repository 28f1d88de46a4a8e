/*
 * Checks how tile names in a tile set become ladder pieces and the solid tile's index. The fixture
 * puts an atlas page and its manifest into a temporary bundle, then loads the definitions that the
 * tile sets refer to. A test lists tile names in order, builds the coordinate list from XML made
 * of them, and turns the resulting texture references back into image numbers. An expected image
 * number is therefore a position in the test's own name list.
 */
#include "game/visual/tiles/TileCoordinateList.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/graphics/textures/TextureHandler.h"
#include "game/world/levels/Tileset.h"

#include "../../../support/LogCapture.h"
#include "../../../support/TempFolder.h"
#include "../../../support/TestImages.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

// Eight 16 x 16 images side by side on one page: image i's left edge is at i / 8.
class TileCoordinateListTest : public ::testing::Test
{
protected:
    TileCoordinateListTest()
    {
        test::WriteImage(m_bundle.Path() / "Bundle/Atlases/tiles_0.png",
                         test::SolidImage(128, 16, {0, 0, 0, 255}));
        std::string manifest = "atlases 1\npage tiles_0 128 16 linear rgba8 1\n";
        for (int i = 0; i < 8; ++i)
            manifest += "t tiles/t" + std::to_string(i) + " tiles_0 " + std::to_string(16 * i) + " 0 16 16\n";
        m_bundle.Write("Bundle/Atlases/atlases.map", manifest);
        // The image and manifest are already on disk here. The handler has to point at the bundle
        // before LoadDefinitions looks for them.
        FileHandler::Init(m_bundle / "Bundle", m_bundle / "user");
        m_textures.LoadDefinitions();
    }
    // Tiles named in order after the empty tile, the k-th drawn by image k.
    TileCoordinateList Build(std::initializer_list<const char*> names)
    {
        std::string xml = "<Tileset><TileSize>120 60</TileSize><Tiles>";
        int i = 0;
        for (const char* name : names)
            xml += std::string("<Tile Name=\"") + name + "\" File=\"t" + std::to_string(i++) + "\"/>";
        const Tileset tileset("Tilesets/test.xml", xml + "</Tiles></Tileset>");
        return TileCoordinateList::Build(tileset, m_textures);
    }
    static std::vector<int> Images(const std::vector<TextureRef>& refs)
    {
        std::vector<int> images;
        // Image 3 starts at 48 / 128 = 0.375, and times 8 that is 3. The added 0.5 keeps a
        // slightly low float from being cut down to 2.
        for (const TextureRef& ref : refs)
            images.push_back(static_cast<int>(ref.left * 8.0f + 0.5f));
        return images;
    }

    test::TempFolder m_bundle;
    test::LogCapture m_log;
    TextureHandler m_textures;
};

TEST_F(TileCoordinateListTest, NumberedPiecesStopAtTheFirstGap)
{
    // Image 2 (ladder_end_03) is left out because no _02 precedes it, and image 5 (ladder_mid)
    // because numbered mids exist.
    const TileCoordinateList list = Build({"floor", "ladder_end_01", "ladder_end_03", "ladder_mid_01",
                                           "ladder_mid_02", "ladder_mid", "ladder_bottom", "solid"});
    EXPECT_EQ(list.tiles.size(), 9u) << "the empty tile and the eight";
    EXPECT_EQ(Images(list.ladderEnds), std::vector<int>{1});
    EXPECT_EQ(Images(list.ladderMids), (std::vector<int>{3, 4}));
    EXPECT_EQ(Images({list.ladderBottom}), std::vector<int>{6});
    EXPECT_EQ(list.ladderPlatform.texture.physical, nullptr);
    // Name 7 is tile 8, since the empty tile holds index 0.
    EXPECT_EQ(list.solidTile, 8);
}

TEST_F(TileCoordinateListTest, ALoneUnnumberedMidServesWhenNoneIsNumbered)
{
    // A _02 without a _01 does not start a numbered series, so image 2 is unused.
    const TileCoordinateList list = Build({"ladder_platform", "ladder_mid", "ladder_mid_02"});
    EXPECT_EQ(Images(list.ladderMids), std::vector<int>{1});
    EXPECT_EQ(Images({list.ladderPlatform}), std::vector<int>{0});
    EXPECT_TRUE(list.ladderEnds.empty());
    EXPECT_EQ(list.solidTile, -1);
}

} // namespace
} // namespace vek
