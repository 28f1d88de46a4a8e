#include "../../../engine/graphics/gl/GLTestContext.h"

#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/visual/RigidCharacterFactory.h"
#include "game/world/generator/LevelGenerator.h"
#include "game/world/levels/Tileset.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/TileMapLayer.h"

#include "LitFrameFixture.h"

#include <cstdlib>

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
        world->Characters = std::make_unique<RigidCharacterSimulator>();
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
    // A gunner standing at the point, its character in the registry before it joins and posed there once,
    // as the battle's character passes have it.
    void AddGunner(const fpVector2& at)
    {
        auto made = std::make_unique<Actor>(std::make_shared<ActorDefinition>(), Random::GetGlobal());
        made->Body.SetPosition(at);
        made->Body.BoxOrigin = fpVector2(-30.0f, -100.0f);
        made->Body.BoxSize = fpVector2(60.0f, 100.0f);
        made->HitPoints = 10;
        made->Faction = const_string_ref(world->PlayerFaction);
        world->AssignEntityId(*made);
        RigidCharacterSimulator::CharacterRecord& record = world->Characters->Registry[made->Id];
        record.character = visualizer->GetCharacters().Create("Characters/Crew/gunner");
        ASSERT_NE(record.character, nullptr);
        record.character->position = at;
        RigidCharacterFactory::Update(*record.character, fpVector2(), 0.0f);
        record.bounds = fpRect(-30.0f, -100.0f, 60.0f, 100.0f);
        world->AddEntity(std::move(made));
    }
    // How many pixels of the rectangle differ clearly between two frames.
    static int Changed(const RgbaImage& a, const RgbaImage& b, int x0, int y0, int x1, int y1)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = a.At(x, y);
                const uint8_t* q = b.At(x, y);
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24)
                    ++count;
            }
        return count;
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

TEST_F(SampleShipGLTest, TwoGunnersStandOnTheShipAndChangeOnlyTheirOwnPixels)
{
    const RgbaImage empty = DrawFrame("sample_ship_empty.png", 1.0f / 30.0f);
    // Screen pixels are world pixels halved, from the view's corner.
    const auto screen = [&](const fpVector2& point) {
        return iVector2(int((point.x - corner.x) / 2.0f), int((point.y - corner.y) / 2.0f));
    };
    const fpVector2 first = corner + fpVector2(600.0f, 650.0f), second = corner + fpVector2(1200.0f, 650.0f);
    AddGunner(first);
    AddGunner(second);
    const RgbaImage frame = DrawFrame("sample_ship_gunners.png", 1.0f / 30.0f);
    for (const fpVector2& at : {first, second}) {
        SCOPED_TRACE(testing::Message() << at.x);
        // The character's 60 x 100 box, at half size.
        const iVector2 foot = screen(at);
        EXPECT_GT(Changed(empty, frame, foot.x - 15, foot.y - 50, foot.x + 15, foot.y), 100)
            << "the gunner is drawn";
    }
    // Between them and below the ship the frame is the ship alone.
    const iVector2 middle = screen(corner + fpVector2(900.0f, 650.0f));
    EXPECT_EQ(Changed(empty, frame, middle.x - 20, middle.y - 50, middle.x + 20, middle.y), 0);
    EXPECT_EQ(Changed(empty, frame, 0, 400, kWidth, kHeight), 0);
}

} // namespace
} // namespace vek
