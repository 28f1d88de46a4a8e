#include "../../../engine/graphics/gl/GLTestContext.h"

#include "engine/graphics/batches/LightOverlayBatch.h"
#include "engine/graphics/textures/DynamicTexture.h"
#include "engine/graphics/textures/PngWriter.h"
#include "game/visual/FringeSet.h"
#include "game/visual/tiles/FringeDrawing.h"
#include "game/world/entities/Ladder.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/FrameFolder.h"
#include "../../../support/PhysicsBodies.h"
#include "../../../support/ScreenFrame.h"
#include "LitFrameFixture.h"

#include <cstdlib>
#include <filesystem>

namespace vek {
namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 300;
constexpr uint32_t kClear = 0xFF000000u;
// The sample set "drifter": its colour, its ladder pieces' and its fringes'.
constexpr uint8_t kTile[4] = {0x8f, 0xa5, 0xbb, 0xff};
constexpr uint8_t kLadder[4] = {187, 201, 214, 255};
constexpr uint8_t kFringe[4] = {210, 219, 227, 255};
constexpr uint8_t kBlack[4] = {0, 0, 0, 255};

// A texture of one colour: white with the given alpha. Pixels are four bytes each, so the loop
// starts at byte 3 and touches the alpha alone.
Texture Filled(const iVector2& size, uint8_t alpha)
{
    std::vector<uint8_t> pixels(size_t(size.x * size.y) * 4, 255);
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = alpha;
    TextureDescription description;
    description.size = size;
    description.linear = false;
    return DynamicTexture::Create(description, pixels.data());
}

// A 6 x 5 ship of the sample tile set: open rows 0 to 2 with a wall at the right of row 1 and a mirrored
// slope picture (no solid cell) at column 1 of row 2, a floor row 3 and the hull row 4; a ladder of two
// tiles stands on the floor at column 3. The renderer is made before the ship joins, as the battle's is.
class TileMapGLTest : public test::LitFrameFixture
{
protected:
    TileMapGLTest() : LitFrameFixture(kWidth, kHeight) {}
    void SetUp() override
    {
        LitFrameFixture::SetUp();
        RecreateVisualizer();
    }

    // Every cell explored, so that no fog lies over the world pass.
    TileMap& AddShip()
    {
        auto tileset = std::make_shared<Tileset>("Tilesets/drifter.xml");
        const auto tile = [&](const char* name) {
            return static_cast<uint32_t>(tileset->FindTileIndex(const_string_ref(name), -1));
        };
        const uint32_t solid = TileCell::kSolid | TileCell::kStopsProjectiles;
        const uint32_t none = TileCell::kTileIndexMask;
        auto layer = std::make_shared<TileMapLayer>();
        layer->width = 6;
        layer->height = 5;
        layer->cells.assign(30, none);
        layer->cells[5 + 1 * 6] = tile("wall") | solid;
        layer->cells[1 + 2 * 6] = tile("slope_floor_up") | TileCell::kFlipX;
        for (int c = 0; c < 6; ++c) {
            layer->cells[size_t(c + 3 * 6)] = tile("floor") | solid;
            layer->cells[size_t(c + 4 * 6)] = tile("solid") | solid;
        }
        for (uint32_t& cell : layer->cells)
            cell |= TileCell::kHoleOrNoFog;
        layer->tileset = tileset;
        auto map = std::make_unique<TileMap>(Random::GetGlobal());
        map->layers = {layer};
        map->foregroundLayerIndex = 0;
        map->rooms.resize(1);
        map->InitGraph();
        map->Body.BoxSize = fpVector2(float(kWidth), float(kHeight));
        world->AssignEntityId(*map);
        TileMap& ship = static_cast<TileMap&>(world->AddEntity(std::move(map)));

        auto ladder = std::make_unique<Ladder>(Random::GetGlobal());
        ladder->Length = 2;
        ladder->ParentMapId = int32_t(ship.Id);
        world->AssignEntityId(*ladder);
        Ladder& added = static_cast<Ladder&>(world->AddEntity(std::move(ladder)));
        test::GiveBoxBody(world->Physics, added, fpRect(360, 60, 120, 120), 8, b2_staticBody);
        added.Body.SetPosition(fpVector2(420, 180));
        world->TileMapBuilt.Emit(ship);
        m_assets.UploadPending();
        return ship;
    }

    // The tiles, the ladder and the fringes where the ship puts them, in neutral light; where nothing is
    // drawn the frame keeps its clear colour.
    static void ExpectShipPixels(const RgbaImage& frame, const uint8_t (&clear)[4])
    {
        EXPECT_TRUE(test::PixelNear(frame, 247, 202, kTile)) << "a floor tile's lit square";
        EXPECT_TRUE(test::PixelNear(frame, 135, 165, kTile)) << "the mirrored slope fills its lower left";
        EXPECT_TRUE(test::PixelNear(frame, 225, 165, clear)) << "and leaves its lower right";
        EXPECT_TRUE(test::PixelNear(frame, 420, 90, kLadder)) << "the ladder's platform piece";
        EXPECT_TRUE(test::PixelNear(frame, 60, 175, kFringe)) << "the floor's fringe above its tile";
        EXPECT_TRUE(test::PixelNear(frame, 596, 90, kFringe)) << "the wall's fringe left of it";
        EXPECT_TRUE(test::PixelNear(frame, 300, 30, clear)) << "open space";
    }
};

TEST_F(TileMapGLTest, TheShipsLayerShowsItsTilesItsLadderAndItsFringes)
{
    const TileMap& ship = AddShip();
    const TileMapVisual& visual = *visualizer->FindTileMapVisual(ship.Id);
    const TileLayerVisual& layer = visual.layers.at(0);
    ASSERT_NE(layer.fringeSet, nullptr);
    const Texture white = Filled(iVector2(4, 4), 255);
    const Texture table = Filled(iVector2(256, 64), 0);
    const RgbaImage frame = test::DrawTargetFrame(kClear, [&](DrawContext&) {
        LightOverlayBatch batch(1024);
        batch.SetCamera(
            Camera::CreateOrthoForScreen(fpMatrix4::Identity(), Screen::Get(0), true, -1024.0f, 1024.0f));
        batch.SetOverlayTexture(white);
        batch.SetLightSettingLut(table);
        batch.Begin(kBlendAlpha, fpMatrix4::Identity());
        std::vector<const TextureSpan*> scratch;
        const fpRect view(0, 0, kWidth, kHeight);
        layer.DrawSpans(batch, view, scratch);
        const TileMapLayer& cells = *ship.layers[0];
        DrawFringes(batch, *layer.fringeSet, ship, cells, LayerTileRect(view, cells, fpVector2(), true, 1),
                    fpVector3(0, 0, 0));
        batch.End();
    });
    std::filesystem::create_directories(test::FrameFolder());
    EXPECT_TRUE(WritePng((test::FrameFolder() / "ship_tiles.png").string(), frame));
    ExpectShipPixels(frame, kBlack);
}

// The whole battle frame: the draw list's layer entry through the light batch, the light map and the fog.
TEST_F(TileMapGLTest, TheWorldPassDrawsTheExploredShipAsItsLayerDoes)
{
    AddShip();
    const uint8_t red[4] = {255, 0, 0, 255};
    ExpectShipPixels(DrawFrame("ship_world_pass.png"), red);
}

} // namespace
} // namespace vek
