#include "../../../engine/graphics/gl/GLTestContext.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/textures/PngWriter.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetSet.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/mission/entities/MissionSpawnRequests.h"
#include "game/session/game/GameGraphics.h"
#include "game/visual/FringeSet.h"
#include "game/visual/Visualizer.h"
#include "game/world/tilemap/ShipExtent.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/TileMapLayer.h"

#include "../../../support/BattleFixture.h"
#include "../../../support/FrameFolder.h"
#include "../../../support/GridTileMap.h"
#include "../../../support/ScreenFrame.h"
#include "../../../support/VisualizerFrame.h"

#include <cmath>
#include <filesystem>
#include <memory>

namespace vek {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr float kDt = 1.0f / 30.0f;
constexpr uint32_t kClear = 0xFF0000FFu;

// A ship of 14 x 6 cells of the sample tiles (walled round, open rows over a floor), every cell seen, drawn
// whole by the battle renderer at 1920 x 1080; the camera starts on the ship's middle and is driven by the
// pointer through the simulators' input as the game hands it on, out of combat with nobody to follow.
class CameraGLTest : public test::BattleFixture
{
protected:
    static void SetUpTestSuite()
    {
        BattleFixture::SetUpTestSuite();
        DefinitionTableBase::LoadTablesOnce(1);
        RegisterAssetType<FringeSet>("FringeSet");
    }
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
        world->PlayerFaction = "crew";
        Screen::SetScreens({Screen(iVector2(kWidth, kHeight))});
        SettingsHandler::Instance()->Set("TacticsCamera.MouseControl", Variant(1));
        m_ingame = m_assets.Get<AssetSet>(const_string_ref("ingame"));
        GameGraphics::Init(m_components);
        // First, so that it meets the ship as it joins the world.
        m_visualizer = Visualizer::Create(&m_assets, *world);
        m_visualizer->RecreateRenderTargets();
        const std::string wall(14, '#');
        std::vector<std::string> rows(4, '#' + std::string(12, '.') + '#');
        rows.front() = rows.back() = wall;
        rows.insert(rows.end() - 1, '#' + std::string(12, '_') + '#');
        auto map = test::GridTileMap(rows, world->Tilesets["Tilesets/drifter.xml"]);
        for (uint32_t& cell : map->layers[0]->cells)
            cell |= TileCell::kHoleOrNoFog;
        const GeneratorDefinition generator("ship", "", "", "", true);
        ship = Entities().SpawnShip(std::move(map), {}, generator, MissionSpawnRequests(), true, 0.0f);
        Camera2D& camera = world->Camera;
        camera.viewport = fpRect(0.0f, 0.0f, float(kWidth), float(kHeight));
        extent = ShipExtent(*ship);
        world->View.FocusPoint = world->CameraState.Target =
            fpVector2(extent.x + extent.width * 0.5f, extent.y + extent.height * 0.5f);
        Frame(kDt);
    }
    void TearDown() override
    {
        m_visualizer.reset();
        GameGraphics::Shutdown();
        m_ingame.reset();
        BattleFixture::TearDown();
    }

    // One frame with the pointer as given.
    void PointerFrame(fpVector2 at, bool down, bool pressed, bool released)
    {
        UserInput input;
        input.pointer.position = at;
        input.pointer.down = down;
        input.pointer.pressed = pressed;
        input.pointer.released = released;
        simulator->HandleInput(input);
        Frame(kDt);
    }
    // A press, a move of the distance in steps of 20 px, a release.
    void Drag(fpVector2 from, float distance)
    {
        PointerFrame(from, true, true, false);
        for (float moved = 20.0f; moved <= distance; moved += 20.0f)
            PointerFrame(from + fpVector2(moved, 0.0f), true, false, false);
        PointerFrame(from + fpVector2(distance, 0.0f), false, false, true);
    }
    RgbaImage DrawFrame(const char* name)
    {
        m_visualizer->Update(UpdateInfo{kDt, 0.0, false});
        return test::DrawVisualizerFrame(*m_visualizer, m_assets, kClear, name);
    }
    static bool IsClear(const RgbaImage& frame, int x, int y)
    {
        const uint8_t* p = frame.At(x, y);
        return p[0] == 0xff && p[1] == 0 && p[2] == 0;
    }
    // The first drawn column of the row from the left, and the first drawn row of the column from the top;
    // -1 when there is none.
    static int LeftEdge(const RgbaImage& frame, int y)
    {
        for (int x = 0; x < kWidth; ++x)
            if (!IsClear(frame, x, y))
                return x;
        return -1;
    }
    static int TopEdge(const RgbaImage& frame, int x)
    {
        for (int y = 0; y < kHeight; ++y)
            if (!IsClear(frame, x, y))
                return y;
        return -1;
    }

    TileMap* ship = nullptr;
    fpRect extent;
    std::shared_ptr<AssetSet> m_ingame;
    std::unique_ptr<Visualizer> m_visualizer;
};

TEST_F(CameraGLTest, ADragMovesTheShipByOnePointTwoTimesThePointerAndAZoomScalesItFromTheCentre)
{
    const int centreX = kWidth / 2, centreY = kHeight / 2;
    const RgbaImage before = DrawFrame("camera_before_drag.png");
    const int left = LeftEdge(before, centreY);
    const int top = TopEdge(before, centreX);
    // At zoom 1 the ship's edges lie half its size from the centre.
    EXPECT_NEAR(left, centreX - extent.width * 0.5f, 1.0f);
    EXPECT_NEAR(top, centreY - extent.height * 0.5f, 1.0f);

    Drag(fpVector2(600.0f, 700.0f), 200.0f);
    const RgbaImage dragged = DrawFrame("camera_dragged.png");
    const int leftDragged = LeftEdge(dragged, centreY);
    EXPECT_NEAR(leftDragged - left, 240, 1) << "the pan speeds the pointer's 200 px up by 1.2";
    EXPECT_NEAR(TopEdge(dragged, centreX), top, 1) << "a level drag";

    world->Camera.requestedZoom = 1.5f;
    for (int frame = 0; frame < 60 && world->Camera.zoom != 1.5f; ++frame)
        Frame(kDt);
    ASSERT_EQ(world->Camera.zoom, 1.5f);
    const RgbaImage zoomed = DrawFrame("camera_zoomed.png");
    EXPECT_NEAR(centreX - LeftEdge(zoomed, centreY), 1.5 * (centreX - leftDragged), 1.5);
    EXPECT_NEAR(centreY - TopEdge(zoomed, centreX), 1.5 * (centreY - top), 1.5);
}

} // namespace
} // namespace vek
