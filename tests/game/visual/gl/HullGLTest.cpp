#include "../../../engine/graphics/gl/GLTestContext.h"

#include "game/definitions/encounters/HullDefinition.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/GridTileMap.h"
#include "../../../support/OutsideMark.h"
#include "../../../support/ScreenFrame.h"
#include "LitFrameFixture.h"

#include <string>

namespace vek {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 360;

// A ship of drifter floors six columns by four rows, one cell of open space around it, revealed and wearing
// the sample hull "hull_standard". A layer listed before the foreground one holds one floor tile over the
// hull, at column 6 of row 0.
class HullGLTest : public test::LitFrameFixture
{
protected:
    HullGLTest() : LitFrameFixture(kWidth, kHeight) {}
    void SetUp() override
    {
        LitFrameFixture::SetUp();
        RecreateVisualizer();
    }

    TileMap& AddShip(bool player)
    {
        auto tileset = std::make_shared<Tileset>("Tilesets/drifter.xml");
        const std::string open(8, '.'), ship = "." + std::string(6, '_') + ".";
        auto map = test::GridTileMap({open, ship, ship, ship, ship, open}, tileset);
        map->layers.insert(map->layers.begin(),
                           test::GridLayer({"......_.", open, open, open, open, open}, tileset));
        map->foregroundLayerIndex = 1;
        TileMapLayer& cells = *map->layers[1];
        test::MarkOutside(cells);
        for (uint32_t& word : cells.cells)
            if ((word & TileCell::kOutsideHull) == 0)
                word |= TileCell::kHoleOrNoFog;
        map->hull = HullDefinition::Find("hull_standard");
        map->Body.BoxSize = fpVector2(float(kWidth), float(kHeight));
        world->AssignEntityId(*map);
        if (player)
            world->PlayerShipId = map->Id;
        TileMap& added = static_cast<TileMap&>(world->AddEntity(std::move(map)));
        world->TileMapBuilt.Emit(added);
        m_assets.UploadPending();
        return added;
    }
};

// The sample pieces' colours ("Hull/border" and "Hull/corner_out"), drawn at full light.
constexpr uint8_t kBorder[4] = {0x58, 0x68, 0x78, 0xff};
constexpr uint8_t kCornerOut[4] = {0xc0, 0x90, 0x40, 0xff};
constexpr uint8_t kClear[4] = {0xff, 0x00, 0x00, 0xff};

TEST_F(HullGLTest, TheBorderRunsJustOutsideTheWallsWithTheOuterCornersAtTheCorners)
{
    AddShip(false);
    const RgbaImage frame = DrawFrame("hull_enemy.png");
    // The ship's top edge lies at y = 60, its right one at x = 840.
    EXPECT_TRUE(test::PixelNear(frame, 480, 45, kBorder)) << "15 px above the top wall";
    EXPECT_TRUE(test::PixelNear(frame, 855, 180, kBorder)) << "15 px right of the right wall";
    EXPECT_TRUE(test::PixelNear(frame, 885, 15, kCornerOut)) << "beyond the top right corner";
    EXPECT_TRUE(test::PixelNear(frame, 480, 62, kBorder)) << "another ship's hull covers its tiles' edge";
    EXPECT_TRUE(test::PixelNear(frame, 480, 20, kClear)) << "open space beyond the border";
    EXPECT_TRUE(test::PixelNear(frame, 780, 45, kBorder)) << "in front of every layer of its ship";
}

TEST_F(HullGLTest, ThePlayersHullLiesBehindItsTiles)
{
    AddShip(true);
    const RgbaImage frame = DrawFrame("hull_player.png");
    EXPECT_TRUE(test::PixelNear(frame, 480, 45, kBorder)) << "the border outside";
    EXPECT_TRUE(test::PixelNear(frame, 480, 62, kBorder)) << "over the edge of the foreground layer";
    EXPECT_FALSE(test::PixelNear(frame, 780, 45, kBorder)) << "under the layer listed before it";
    EXPECT_FALSE(test::PixelNear(frame, 780, 45, kClear));
}

} // namespace
} // namespace vek
