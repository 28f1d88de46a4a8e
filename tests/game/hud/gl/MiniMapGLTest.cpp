#include "engine/runtime/assets/AssetSet.h"
#include "game/actions/movement/ActionWalk.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/presentation/PointerDefinition.h"
#include "game/hud/PointerVisual.h"
#include "game/hud/minimap/MiniMapMenu.h"
#include "game/hud/minimap/MiniMapRenderer.h"
#include "game/hud/minimap/MiniMapTargets.h"
#include "game/session/game/GameGraphics.h"
#include "game/session/game/ScreenResolution.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/GameObject.h"
#include "game/world/paths/Graph.h"
#include "game/world/tilemap/TileCell.h"

#include "../../../engine/graphics/gl/GLTestContext.h"
#include "../../../support/GridTileMap.h"
#include "../../../support/ScreenFrame.h"
#include "../HudFixture.h"

namespace vek {
namespace {

using test::PixelNear;

// A quarter of the layout: one pixel per four virtual units.
constexpr int kWidth = 480;
constexpr int kHeight = 270;
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint8_t kBlack[4] = {0, 0, 0, 255};
// The sample cell and marker colours, as the 4-bit targets keep them.
constexpr uint8_t kFilled[4] = {0x55, 0x66, 0x77, 255};
constexpr uint8_t kInner[4] = {0x22, 0x33, 0x33, 255};
constexpr uint8_t kZone[4] = {0xE0, 0x40, 0x40, 255};
constexpr uint8_t kCorner[4] = {0xF0, 0xF0, 0xF0, 255};
constexpr uint8_t kGoal[4] = {0xFF, 0xD0, 0x40, 255};
constexpr uint8_t kMapFrame[4] = {0x20, 0x30, 0x40, 255};

int PixelsLike(const RgbaImage& image, int left, int top, int size, const uint8_t (&colour)[4])
{
    int count = 0;
    for (int y = top; y < top + size; ++y)
        for (int x = left; x < left + size; ++x)
            count += PixelNear(image, x, y, colour, 24) ? 1 : 0;
    return count;
}

// The marker's ring, blended into the cells below: red and green well above blue, unlike any cell's colour.
int YellowPixels(const RgbaImage& image, int left, int top, int size)
{
    int count = 0;
    for (int y = top; y < top + size; ++y)
        for (int x = left; x < left + size; ++x) {
            const uint8_t* p = image.At(x, y);
            count += p[0] > p[2] + 40 && p[1] > p[2] + 40 ? 1 : 0;
        }
    return count;
}

class MiniMapGLTest : public test::HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        Random::InitGlobal(7);
        Screen::SetScreens({Screen(iVector2(kWidth, kHeight))});
        ScreenResolution::Apply(0.0f);
        GameGraphics::Init(m_components);
        m_ingame = m_assets.Get<AssetSet>(const_string_ref("ingame"));
        m_assets.UploadPending();

        // Two rooms behind walls: the left one revealed, the right one unexplored.
        auto made = test::GridTileMap({
            "########",
            "#..#...#",
            "#..#...#",
            "#..#...#",
            "########",
        });
        TileMapLayer& layer = *made->layers[0];
        for (int32_t y = 1; y <= 3; ++y)
            for (int32_t x = 1; x <= 2; ++x)
                layer.cells[static_cast<size_t>(x + y * layer.width)] |= TileCell::kHoleOrNoFog;
        TileMapZone zone;
        zone.type = ZoneType::Type1;
        zone.tiles = {{2, 3}};
        made->zones.push_back(zone);
        made->dockingState = DockingState::Docked;
        world->AssignEntityId(*made);
        world->AddEntity(std::move(made));

        // The camera shows 1920 x 1080 pixels around the ship's centre (480, 150).
        world->Camera.position = fpVector2(480.0f, 150.0f);
        world->Camera.viewport = fpRect(0.0f, 0.0f, 1920.0f, 1080.0f);
        world->Camera.UpdateTransform();

        components = std::make_unique<GameUIComponents>(m_components, *world, *simulator, *ui);
        map = std::make_shared<MiniMapRenderer>(components.get(), nullptr, MenuItemDesc::Empty(), nullptr);
        map->SetRect(fpRect(200.0f, 100.0f, 1520.0f, 880.0f));
        map->SetScale(4.0f);
        map->SetActive(true);
        map->Update(UpdateInfo{1.0f / 60.0f, 0.0, false});
    }
    void TearDown() override
    {
        map.reset();
        components.reset();
        m_ingame.reset();
        GameGraphics::Shutdown();
        Random::ShutdownGlobal();
        HudFixture::TearDown();
    }

    std::shared_ptr<AssetSet> m_ingame;
    std::unique_ptr<GameUIComponents> components;
    std::shared_ptr<MiniMapRenderer> map;
};

TEST_F(MiniMapGLTest, TheShipsCellsItsZoneAndTheCameraCornersLandWhereTheyShould)
{
    // The first frame paints the ship's image and goes back to the default framebuffer; the next one
    // only shows it.
    test::DrawTargetFrame(kClear, [this](DrawContext& context) { map->Draw(context); });
    const RgbaImage image =
        test::DrawTargetFrame(kClear, [this](DrawContext& context) { map->Draw(context); });

    // At scale 4 a cell is 72 x 36 units (18 x 9 pixels); the ship's centre sits on the widget's, so its
    // corner is at (960, 540) - 0.6 * (480, 150) = (672, 450) units, pixel (168, 112.5).
    EXPECT_TRUE(PixelNear(image, 168 + 18 + 9, 112 + 18 + 4, kInner, 12)) << "a revealed room's cell (1, 2)";
    EXPECT_TRUE(PixelNear(image, 168 + 5 * 18 + 9, 112 + 18 + 4, kFilled, 12)) << "an unexplored cell (5, 2)";
    EXPECT_TRUE(PixelNear(image, 168 + 3 * 18 + 9, 112 + 9 + 4, kFilled, 12)) << "the wall between";
    EXPECT_TRUE(PixelNear(image, 168 + 8 * 18 + 4, 112 + 18 + 4, kBlack)) << "beyond the ship";

    // The zone's icon (12 texels, 48 units) stands with its bottom centre on tile (2, 3)'s bottom centre:
    // (672 + 2.5 * 72, 450 + 4 * 36) = (852, 594) units; its middle is pixel (213, 142.5).
    EXPECT_TRUE(PixelNear(image, 213, 142, kZone, 12));

    // The camera's 1920 x 1080 are drawn 1152 x 648 units around the centre: (384, 216) to (1536, 864),
    // a corner texture of 32 units inside each corner.
    EXPECT_TRUE(PixelNear(image, 100, 58, kCorner, 12)) << "top left";
    EXPECT_TRUE(PixelNear(image, 380, 58, kCorner, 12)) << "top right";
    EXPECT_TRUE(PixelNear(image, 100, 212, kCorner, 12)) << "bottom left";
    EXPECT_TRUE(PixelNear(image, 380, 212, kCorner, 12)) << "bottom right";
    EXPECT_TRUE(PixelNear(image, 240, 58, kBlack)) << "only the corners are marked";
    EXPECT_TRUE(PixelNear(image, 92, 58, kBlack)) << "nothing outside the camera's rectangle";
}

TEST_F(MiniMapGLTest, AShipSlidingAwayIsDrawnWhereTheBattleShowsIt)
{
    world->Registry.TileMaps.ForEach(
        [](TileMap& ship) { ship.currentPosition = ship.Body.GetPosition() + fpVector2(240.0f, 0.0f); });
    map->Update(UpdateInfo{1.0f / 60.0f, 0.0, false});
    test::DrawTargetFrame(kClear, [this](DrawContext& context) { map->Draw(context); });
    const RgbaImage image =
        test::DrawTargetFrame(kClear, [this](DrawContext& context) { map->Draw(context); });

    // 240 pixels to the right are 144 units at scale 4, 36 pixels of the frame: the ship's corner is at
    // pixel (204, 112.5), and its zone goes with it.
    EXPECT_TRUE(PixelNear(image, 204 + 18 + 9, 112 + 18 + 4, kInner, 12)) << "the revealed cell (1, 2)";
    EXPECT_TRUE(PixelNear(image, 204 + 5 * 18 + 9, 112 + 18 + 4, kFilled, 12))
        << "the unexplored cell (5, 2)";
    EXPECT_TRUE(PixelNear(image, 213 + 36, 142, kZone, 12)) << "the zone's icon";
    EXPECT_TRUE(PixelNear(image, 168 + 18, 112 + 18 + 4, kBlack)) << "where the docked ship would be";
}

TEST_F(MiniMapGLTest, APointersIconShowsOverAnExploredTileOnly)
{
    m_assets.GetTexture("Pointers/minimap_goal");
    m_assets.UploadPending();
    const auto definition = std::make_shared<GameObjectDefinition>();
    for (const fpVector2 at : {fpVector2(180.0f, 150.0f), fpVector2(660.0f, 150.0f)}) {
        auto made = std::make_unique<GameObject>(GameObject::kPlain, definition, Random::GetGlobal());
        made->Body.SetPosition(at);
        world->AssignEntityId(*made);
        const Entity& target = world->AddEntity(std::move(made));
        auto pointer = std::make_unique<PointerVisual>(PointerDefinition::GetTable().Find("objective"));
        DrawContext lookupOnly;
        pointer->Draw(lookupOnly, m_assets);
        ASSERT_FALSE(pointer->GetMinimapIcon().IsEmpty());
        world->Pointers[World::PointerKey("objective", target.Id)] = std::move(pointer);
    }
    test::DrawTargetFrame(kClear, [this](DrawContext& context) { map->Draw(context); });
    const RgbaImage image =
        test::DrawTargetFrame(kClear, [this](DrawContext& context) { map->Draw(context); });

    // The icon's 16 texels are 16 pixels; its bottom centre stands on the target: cell (1, 2)'s centre is
    // pixel (195, 135), cell (5, 2)'s, in the unexplored room, (294, 135).
    EXPECT_GT(PixelsLike(image, 187, 119, 16, kGoal), 10) << "over the revealed room";
    EXPECT_EQ(PixelsLike(image, 286, 119, 16, kGoal), 0) << "over the unexplored room";
}

TEST_F(MiniMapGLTest, TheExpandedMenuFramesItsPanelSevenUnitsInsideAndTheCompactViewHasNoFrame)
{
    const auto menu = std::make_shared<MiniMapMenu>(components.get());
    m_assets.UploadPending();
    menu->Toggle();
    ASSERT_TRUE(menu->IsExpanded());
    menu->Update(UpdateInfo{1.0f / 60.0f, 0.0, false});
    const auto draw = [&menu](DrawContext& context) { menu->Draw(context); };
    test::DrawTargetFrame(kClear, draw);
    const RgbaImage expanded = test::DrawTargetFrame(kClear, draw);

    // The big panel spans (260, 140) to (1660, 940) units; the frame's 4-unit border lies 7 units inside:
    // x 267-271 and 1649-1653, y 147-151 and 929-933. A pixel is 4 units; probes at the middle of each side.
    struct Probe
    {
        const char* side;
        int border[2];
        int outside[2];
    };
    const Probe probes[] = {
        {"left", {67, 135}, {65, 135}},
        {"right", {412, 135}, {414, 135}},
        {"top", {240, 37}, {240, 35}},
        {"bottom", {240, 232}, {240, 234}},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.side);
        EXPECT_TRUE(PixelNear(expanded, probe.border[0], probe.border[1], kMapFrame, 12))
            << "the frame's border";
        EXPECT_TRUE(PixelNear(expanded, probe.outside[0], probe.outside[1], kBlack))
            << "nothing between the panel's edge and the frame";
    }

    menu->Collapse();
    menu->Update(UpdateInfo{1.0f / 60.0f, 0.0, false});
    const RgbaImage compact = test::DrawTargetFrame(kClear, draw);
    for (const Probe& probe : probes)
        EXPECT_FALSE(PixelNear(compact, probe.border[0], probe.border[1], kMapFrame, 12)) << probe.side;
}

TEST_F(MiniMapGLTest, TheWalkTargetIsMarkedAboveItsTileUntilAnAimIsTaken)
{
    session->SetGameState(GameState::Combat);
    world->TurnFactions = {world->PlayerFaction};
    world->CurrentFactionIndex = 0;
    auto made = std::make_unique<Actor>(std::make_shared<ActorDefinition>(), Random::GetGlobal());
    made->Faction = const_string_ref(world->PlayerFaction);
    made->Body.SetPosition(made->TileToWorld(iVector2(5, 2)));
    world->AssignEntityId(*made);
    Actor& actor = static_cast<Actor&>(world->AddEntity(std::move(made)));
    world->TurnActorIds = {actor.Id};
    world->SelectedTurnActor = 0;
    // A walk planned to tile (1, 1) of the revealed room.
    GraphNode destination;
    destination.worldTile = iVector2(1, 1);
    auto* walk = new ActionWalk(std::make_shared<ActionDefinition>());
    walk->Path.stepTargets = {{&destination, 0}};
    actor.CurrentAction = ActionPtr(walk);
    actor.ActionState = Actor::kActionSelected;
    world->WalkCursorOnTarget = true;
    map->Update(UpdateInfo{1.0f / 60.0f, 0.0, false});
    const auto draw = [this](DrawContext& context) { map->Draw(context); };
    test::DrawTargetFrame(kClear, draw);
    const RgbaImage marked = test::DrawTargetFrame(kClear, draw);
    world->AimingTouchFlags[0] = true;
    const RgbaImage aiming = test::DrawTargetFrame(kClear, draw);
    actor.CurrentAction.reset();

    // The tile's bottom centre (180, 120) lands at (672 + 108, 450 + 72) = (780, 522) units, pixel
    // (195, 130.5); the ring of 12 texels, 12 pixels, stands on it: x 189-201, y 118.5-130.5.
    EXPECT_GT(YellowPixels(marked, 189, 119, 12), 12) << "the ring above the tile";
    EXPECT_EQ(YellowPixels(marked, 189, 131, 12), 0) << "nothing below its foot";
    EXPECT_EQ(YellowPixels(marked, 261, 128, 12), 0) << "nothing over the member's own tile (267, 139.5)";
    EXPECT_EQ(YellowPixels(aiming, 189, 119, 12), 0) << "gone while an aim is taken";
}

TEST_F(MiniMapGLTest, MinimapsShareAShipsImageAndATargetIsFreedOnlyWhenNoneShowsItsShip)
{
    auto made = [] { return test::GridTileMap({"..", ".."}); };
    const auto a = made(), b = made(), c = made();
    const MiniMapTargetClaim first = ClaimMiniMapTarget(*a);
    ASSERT_NE(first.target, nullptr);
    EXPECT_TRUE(first.fresh) << "a new ship is painted";
    const MiniMapTargetClaim again = ClaimMiniMapTarget(*a);
    EXPECT_EQ(again.target, first.target) << "a second minimap draws the same image";
    EXPECT_FALSE(again.fresh) << "and does not paint it again";
    const MiniMapTargetClaim second = ClaimMiniMapTarget(*b);
    ASSERT_NE(second.target, nullptr);
    EXPECT_NE(second.target, first.target);
    EXPECT_EQ(ClaimMiniMapTarget(*c).target, nullptr) << "a third ship while both are held";

    ReleaseMiniMapTarget(*a);
    EXPECT_EQ(ClaimMiniMapTarget(*c).target, nullptr) << "one minimap still shows the first ship";
    ReleaseMiniMapTarget(*a);
    const MiniMapTargetClaim third = ClaimMiniMapTarget(*c);
    EXPECT_EQ(third.target, first.target) << "freed once nobody shows it";
    EXPECT_TRUE(third.fresh);
    ReleaseMiniMapTarget(*b);
    ReleaseMiniMapTarget(*c);
}

TEST_F(MiniMapGLTest, ASecondMinimapShowsTheImageTheFirstPaintedAtItsOwnPlace)
{
    const auto other =
        std::make_shared<MiniMapRenderer>(components.get(), nullptr, MenuItemDesc::Empty(), nullptr);
    // A strip above the first, at half its scale: cells of 36 x 18 units, the ship's corner at
    // (960, 50) - 0.3 * (480, 150) = (816, 5) units.
    other->SetRect(fpRect(0.0f, 0.0f, 1920.0f, 100.0f));
    other->SetScale(2.0f);
    other->Update(UpdateInfo{1.0f / 60.0f, 0.0, false});
    const auto draw = [this, &other](DrawContext& context) {
        map->Draw(context);
        other->Draw(context);
    };
    test::DrawTargetFrame(kClear, draw);
    const RgbaImage image = test::DrawTargetFrame(kClear, draw);
    EXPECT_TRUE(PixelNear(image, 168 + 18 + 9, 112 + 18 + 4, kInner, 12)) << "the first map's revealed cell";
    // Cell (1, 2)'s middle: (816 + 54, 5 + 45) units, pixel (217.5, 12.5); cell (5, 2)'s 36 pixels right.
    EXPECT_TRUE(PixelNear(image, 217, 12, kInner, 12)) << "the second's revealed cell";
    EXPECT_TRUE(PixelNear(image, 253, 12, kFilled, 12)) << "the second's unexplored cell";
}

} // namespace
} // namespace vek
