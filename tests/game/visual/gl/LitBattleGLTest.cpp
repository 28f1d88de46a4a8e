/*
 * Draws a walled ship through the whole lit renderer and compares tile pixels with the light its
 * room should give. AddShip builds the map, joins it to the world and announces it to the renderer
 * made in SetUp; DrawFrame then yields the image. Ambient works out the expected colour from the
 * same environment table on the CPU, so the tests hold no fixed lit colours. Ambient light, a
 * light decal and fog are each probed in turn.
 */
#include "../../../engine/graphics/gl/GLTestContext.h"

#include "game/definitions/encounters/EnvironmentDefinition.h"
#include "game/session/game/EnvironmentGradient.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/ConeLight.h"
#include "../../../support/GridTileMap.h"
#include "../../../support/ScreenFrame.h"
#include "LitFrameFixture.h"

#include <cmath>

namespace vek {
namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 240;
// The sample set "drifter"'s tile colour.
constexpr uint8_t kTile[3] = {0x8f, 0xa5, 0xbb};

// A ship of drifter walls (their pictures cover the left half of every 60 pixels) filling the view, six
// columns and four rows, in one room of the given environment, the columns from the first revealed; a
// light layer holds the sample cone at (300, 0).
class LitBattleGLTest : public test::LitFrameFixture
{
protected:
    LitBattleGLTest() : LitFrameFixture(kWidth, kHeight) {}
    void SetUp() override
    {
        LitFrameFixture::SetUp();
        RecreateVisualizer();
    }

    TileMap& AddShip(const char* environment, int revealedFrom, bool withLight)
    {
        auto tileset = std::make_shared<Tileset>("Tilesets/drifter.xml");
        auto map = test::GridTileMap(std::vector<std::string>(4, "######"), tileset);
        TileMapLayer& cells = *map->layers[0];
        // Only columns from revealedFrom on get the bit: 0 reveals the whole ship, 3 leaves
        // columns 0 to 2, the pixels left of x 360, under the fog.
        for (int32_t y = 0; y < cells.height; ++y)
            for (int32_t x = revealedFrom; x < cells.width; ++x)
                cells.cells[size_t(x + y * cells.width)] |= TileCell::kHoleOrNoFog;
        map->rooms[0].environmentName = environment;
        // The index follows from the name, so it is brought up to date after the name is set and
        // before the map is announced.
        map->rooms[0].UpdateEnvironmentIndex();
        if (withLight)
            map->layers.push_back(test::ConeLightLayer(fpVector2(300, 0)));
        map->Body.BoxSize = fpVector2(float(kWidth), float(kHeight));
        world->AssignEntityId(*map);
        // The map pointer is empty after the move; from here on the ship is reached through the
        // returned reference.
        TileMap& ship = static_cast<TileMap&>(world->AddEntity(std::move(map)));
        world->TileMapBuilt.Emit(ship);
        m_assets.UploadPending();
        return ship;
    }

    // The room's ambient at depth 0 times the tile's colour, as the gradient row gives it.
    struct Pixel
    {
        uint8_t bytes[4];
    };
    // A throwaway room turns the name into a row index, and the first texel of that row scales the
    // tile's colour channel by channel. A texel value of 128 on the tile's red 143 gives 143 * 128
    // / 255 = 71.8, rounded to 72.
    static Pixel Ambient(const char* environment)
    {
        const auto& table = EnvironmentDefinition::GetTable();
        const std::vector<uint8_t> gradient = EnvironmentGradient::Build(table);
        RoomInfo room;
        room.environmentName = environment;
        room.UpdateEnvironmentIndex();
        // Rows lie one after another, kWidth texels of four bytes each, so the product is the byte
        // offset of the row's first texel, depth 0.
        const uint8_t* texel = &gradient[size_t(room.environmentIndex) * EnvironmentGradient::kWidth * 4];
        Pixel expected{};
        for (int i = 0; i < 3; ++i)
            expected.bytes[i] = uint8_t(std::lround(kTile[i] * texel[i] / 255.0));
        expected.bytes[3] = 255;
        return expected;
    }
    static int Brightness(const RgbaImage& frame, int x, int y)
    {
        const uint8_t* p = frame.At(x, y);
        return p[0] + p[1] + p[2];
    }
};

TEST_F(LitBattleGLTest, TheEngineRoomTintsItsTilesAsItsGradientRowSays)
{
    AddShip("engine_room", 0, false);
    const RgbaImage frame = DrawFrame("lit_engine_room.png");
    const Pixel expected = Ambient("engine_room");
    // x 365 is five pixels into the covered half from 360 to 389; a probe from 390 to 419 would
    // miss the wall picture.
    EXPECT_TRUE(test::PixelNear(frame, 365, 120, expected.bytes, 4)) << "no light, ambient alone";
}

TEST_F(LitBattleGLTest, ALightDecalLightsTheTileUnderItAndNotItsVerticalMirror)
{
    AddShip("engine_room", 0, true);
    const RgbaImage frame = DrawFrame("lit_cone.png");
    // y 32 lies in the top row and y 208 in the bottom one, at the same x, so a light drawn upside
    // down would brighten the wrong probe. The margin of 12 on the summed channels is about four a
    // channel.
    const int lit = Brightness(frame, 364, 32);
    const int mirror = Brightness(frame, 364, kHeight - 32);
    EXPECT_GT(lit, mirror + 12) << "the cone lights the top row";
    const Pixel expected = Ambient("engine_room");
    EXPECT_TRUE(test::PixelNear(frame, 364, kHeight - 32, expected.bytes, 4)) << "the bottom row is unlit";
}

TEST_F(LitBattleGLTest, AnUnexploredRoomIsDarkUnderTheFogWhileARevealedOneShows)
{
    AddShip("engine_room", 3, false);
    const RgbaImage frame = DrawFrame("lit_fog.png");
    const uint8_t black[4] = {0, 0, 0, 255};
    // x 60 begins a covered half, so the black here is not just a gap between the wall pictures.
    EXPECT_TRUE(test::PixelNear(frame, 60, 120, black, 6)) << "the unexplored columns";
    const Pixel expected = Ambient("engine_room");
    // Five pixels into column 5, which starts at x 660 and is revealed.
    EXPECT_TRUE(test::PixelNear(frame, 665, 120, expected.bytes, 4)) << "the revealed ones";
}

} // namespace
} // namespace vek
