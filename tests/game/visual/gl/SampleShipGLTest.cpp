#include "../../../engine/graphics/gl/GLTestContext.h"

#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/world/generator/LevelGenerator.h"
#include "game/world/levels/Tileset.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/TileMapLayer.h"

#include "LitFrameFixture.h"

namespace vek {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

// The generated sample ship of the "pirate_raid" encounter, every cell revealed, in a view of 1920 x 1080
// from its top left, drawn at half size.
class SampleShipGLTest : public test::LitFrameFixture
{
protected:
    SampleShipGLTest() : LitFrameFixture(kWidth, kHeight) {}
    void SetUp() override
    {
        LitFrameFixture::SetUp();
        session->SetGameState(GameState::Combat);
        // First, so that it meets the ship as it joins the world.
        RecreateVisualizer();
        tilesets["Tilesets/drifter.xml"] = std::make_shared<Tileset>("Tilesets/drifter.xml");
        Random random(1);
        auto map = std::make_unique<TileMap>(random);
        std::vector<SpawnEntity> spawns;
        LevelGenerator(tilesets).Generate(
            *map, EncounterDefinition::GetTable().Find("pirate_raid")->generator, spawns, random);
        for (const auto& layer : map->layers)
            for (uint32_t& cell : layer->cells)
                cell |= TileCell::kHoleOrNoFog;
        world->AssignEntityId(*map);
        ship = &static_cast<TileMap&>(world->AddEntity(std::move(map)));
        // The view's corner two rows above the ship's top left solid cell.
        const iRect solid = SolidCells(*ship->layers[0]);
        corner = fpVector2(float(solid.x) * 120.0f, float(solid.y - 2) * 60.0f);
        Camera2D& camera = world->Camera;
        camera.viewport = fpRect(0.0f, 0.0f, float(kWidth), float(kHeight));
        camera.zoom = 0.5f;
        camera.position = corner + fpVector2(960.0f, 540.0f);
        camera.UpdateTransform();
        world->TileMapBuilt.Emit(*ship);
    }
    // The cells holding solid tiles.
    static iRect SolidCells(const TileMapLayer& layer)
    {
        int x0 = layer.width, y0 = layer.height, x1 = -1, y1 = -1;
        for (int y = 0; y < layer.height; ++y)
            for (int x = 0; x < layer.width; ++x)
                if ((layer.cells[size_t(x + y * layer.width)] & TileCell::kSolid) != 0) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        return iRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    }
    // Pixels of the rectangle in exactly that colour.
    static int CountColour(const RgbaImage& frame, int x0, int y0, int x1, int y1, const uint8_t (&rgb)[3])
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = frame.At(x, y);
                if (p[0] == rgb[0] && p[1] == rgb[1] && p[2] == rgb[2])
                    ++count;
            }
        return count;
    }

    LevelGenerator::TilesetMap tilesets;
    TileMap* ship = nullptr;
    fpVector2 corner;
};

TEST_F(SampleShipGLTest, TheGeneratedShipsTilesFillItsRowsOfTheView)
{
    const RgbaImage frame = DrawFrame("sample_ship.png", 1.0f / 30.0f);
    // The sample tiles, at the neutral light, lie in the ship's ten rows from two rows (60 screen pixels)
    // down, and only there.
    const uint8_t tile[3] = {0x8f, 0xa5, 0xbb};
    EXPECT_GT(CountColour(frame, 0, 60, kWidth, 360, tile), kWidth * 300 / 8) << "the ship's tiles";
    EXPECT_EQ(CountColour(frame, 0, 0, kWidth, 55, tile), 0) << "open space above the ship";
    EXPECT_EQ(CountColour(frame, 0, 370, kWidth, kHeight, tile), 0) << "open space below it";
}

} // namespace
} // namespace vek
