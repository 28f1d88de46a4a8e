/*
 * Draws a ship's debug overlays over a small hand-built map and checks the pixels they leave.
 * SetUp prepares the font, the debug draw and the graph; a test then sets toggles and calls Draw,
 * which queues the shapes, renders them to an image and empties the queue. The placement error
 * test uses the global world debug draw instead, which it creates and releases itself.
 */
#include "../../../engine/graphics/gl/GLTestContext.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/graphics/text/Font.h"
#include "engine/graphics/text/FontDirectory.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "game/battle/ships/NodeKind.h"
#include "game/battle/ships/ShipDebugOverlays.h"
#include "game/session/game/WorldDebugDraw.h"
#include "game/world/EntityRegistry.h"

#include "../../../support/GridTileMap.h"
#include "../../../support/ScreenFrame.h"
#include "../../../support/TempFolder.h"

#include <memory>
#include <optional>

namespace vek {
namespace {

// Four cells of 120 by two of 60 fill the frame, so tile {x, y} starts at pixel (120x, 60y): tile
// {2, 1} at (240, 60). The points the tests probe follow from this.
constexpr int kWidth = 480;
constexpr int kHeight = 120;
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint8_t kBackground[4] = {0, 0, 0, 255};
constexpr uint8_t kGreen[4] = {0, 255, 0, 255};
constexpr uint8_t kYellow[4] = {255, 255, 0, 255};
constexpr uint8_t kGrey[4] = {128, 128, 128, 255};
constexpr uint8_t kWhite[4] = {255, 255, 255, 255};
constexpr uint8_t kOrange[4] = {255, 128, 0, 255};
constexpr uint8_t kRed[4] = {255, 0, 0, 255};

// A ship of two rows of four cells, shown one world pixel to a frame pixel. Its top row starts with a
// floor, a ladder foot and a wall, with one walking edge from the floor to the ladder.
class ShipOverlaysGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Random::InitGlobal(7);
        Screen::SetScreens({Screen(iVector2(kWidth, kHeight))});
        FileHandler::Init(VEK_BUNDLE_DIR, user / "user");
        // The font's file and the asset types are registered before the font is fetched by its
        // name.
        RegisterFontFile("debug_small", "Fonts/mono_16.fnt");
        RegisterEngineAssetTypes();
        font = assets.Get<Font>(const_string_ref("debug_small"));
        ASSERT_NE(font, nullptr);
        // Finishes the uploads the font load left waiting before text is drawn with it.
        assets.UploadPending();
        draw = std::make_unique<DebugDraw>(&assets, font);
        draw->SetProjection(fpRect(0.0f, 0.0f, float(kWidth), float(kHeight)));

        map = test::GridTileMap({"..#.", "...."});
        Graph& graph = map->GetGraph();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                GraphNode& node = *graph.GetNode({x, y});
                // Local and world tiles are the same, as if the ship stood at the world's origin.
                node.localTile = node.worldTile = {x, y};
                node.owner = map.get();
            }
        graph.GetNode({0, 0})->kindBits = NodeKind::kFloor;
        graph.GetNode({1, 0})->kindBits = NodeKind::kFloor;
        graph.GetNode({1, 0})->ladder = true;
        graph.GetNode({2, 0})->kindBits = NodeKind::kSolid;
        // The edge is stored in one direction only, so a test can tell the floor's side of it from
        // the ladder's.
        graph.GetNode({0, 0})->edges.push_back({graph.GetNode({0, 0}), graph.GetNode({1, 0})});
    }
    void TearDown() override
    {
        map.reset();
        Random::ShutdownGlobal();
        Screen::SetScreens({});
    }

    // The view covers the whole ship, so no cell is left out. Without an actor tile the overlays
    // are drawn as if no actor were current.
    RgbaImage Draw(const ShipDebugToggles& toggles, std::optional<iVector2> actorTile = std::nullopt)
    {
        DrawShipOverlays(entities, *map, toggles, fpRect(0.0f, 0.0f, float(kWidth), float(kHeight)),
                         actorTile, *draw);
        const RgbaImage image =
            test::DrawTargetFrame(kClear, [this](DrawContext& context) { draw->Render(context); });
        draw->Clear();
        return image;
    }

    // Lines land within a pixel of where they are drawn, by the rasteriser's rounding.
    static bool Near(const RgbaImage& image, int x, int y, const uint8_t (&colour)[4])
    {
        // Neighbours off the image are skipped, so a probe at x = 479 reads columns 478 and 479
        // only.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (x + dx >= 0 && y + dy >= 0 && x + dx < kWidth && y + dy < kHeight &&
                    test::PixelNear(image, x + dx, y + dy, colour))
                    return true;
        return false;
    }
    // Pixels of the colour inside the rectangle: text lights some.
    static int CountColour(const RgbaImage& image, const fpRect& rect, const uint8_t (&colour)[4])
    {
        // The tolerance of 40 also counts glyph pixels a little off the full colour.
        int count = 0;
        for (int y = int(rect.y); y < int(rect.y + rect.height); ++y)
            for (int x = int(rect.x); x < int(rect.x + rect.width); ++x)
                count += test::PixelNear(image, x, y, colour, 40) ? 1 : 0;
        return count;
    }
    // Columns [from, to) of the cell's middle rows that text has lit.
    static int LitColumns(const RgbaImage& image, int from, int to)
    {
        // A column counts once, at its first lit row, so the result is at most to - from. Rows 16
        // to 43 stay clear of outlines along the cell's top and bottom.
        int lit = 0;
        for (int x = from; x < to; ++x)
            for (int y = 16; y < 44; ++y)
                if (image.At(x, y)[0] > 128) {
                    ++lit;
                    break;
                }
        return lit;
    }

    const test::TempFolder user;
    AssetHandler assets;
    std::shared_ptr<Font> font;
    // Holds a pointer to the asset handler, so it is declared after it and destroyed before it.
    std::unique_ptr<DebugDraw> draw;
    EntityRegistry entities;
    std::unique_ptr<TileMap> map;
};

TEST_F(ShipOverlaysGLTest, TheGraphOutlinesNodesByKindAndPointsEachEdgeAtItsTarget)
{
    ShipDebugToggles toggles;
    toggles.graph = true;
    const RgbaImage image = Draw(toggles);
    // The probes sit four pixels inside the left side of cells 0, 1 and 2, halfway down, where
    // each node's own outline runs.
    EXPECT_TRUE(Near(image, 4, 30, kGreen)) << "the floor";
    EXPECT_TRUE(Near(image, 124, 30, kYellow)) << "the ladder's foot";
    EXPECT_TRUE(Near(image, 244, 30, kGrey)) << "the wall";
    // The floor's centre is at x = 60 and the border at 120, so x = 90 lies on the half of the
    // edge that leaves the floor. An edge from the ladder back to the floor would light x = 150 in
    // the same way.
    EXPECT_TRUE(Near(image, 90, 30, kWhite)) << "the walking edge, on the floor's side";
    EXPECT_TRUE(test::PixelNear(image, 150, 30, kBackground)) << "no edge leads back";
    EXPECT_TRUE(test::PixelNear(image, 60, 15, kBackground)) << "outlines only";
}

TEST_F(ShipOverlaysGLTest, APlacementErrorIsOutlinedInRedAtItsTileWithoutAnyOverlay)
{
    CreateWorldDebugDraw(&assets, font);
    DebugDraw& shown = *GetWorldDebugDraw();
    shown.SetProjection(fpRect(0.0f, 0.0f, float(kWidth), float(kHeight)));
    // The rectangle is tile {1, 1}: x from 120 to 240 and y from 60 to 120. No toggle is involved
    // in drawing it.
    DrawPlacementError({120.0f, 60.0f, 120.0f, 60.0f}, 60.0f);
    const RgbaImage image =
        test::DrawTargetFrame(kClear, [&shown](DrawContext& context) { shown.Render(context); });
    // The image is already taken, and TearDown does not release this debug draw. The shown
    // reference must not be used after this.
    ReleaseWorldDebugDraw();
    EXPECT_TRUE(Near(image, 120, 90, kRed)) << "its left edge";
    EXPECT_TRUE(Near(image, 239, 90, kRed)) << "its right edge";
    EXPECT_TRUE(Near(image, 180, 60, kRed)) << "its top edge";
    EXPECT_TRUE(test::PixelNear(image, 180, 90, kBackground)) << "outlined only";
    EXPECT_TRUE(test::PixelNear(image, 60, 90, kBackground)) << "nothing beside it";
    EXPECT_TRUE(test::PixelNear(image, 180, 30, kBackground)) << "nothing above it";
}

TEST_F(ShipOverlaysGLTest, CellWordsGiveWayToRoomIndicesAndBlockFlagsShowWhereSet)
{
    ShipDebugToggles toggles;
    toggles.tiles = true;
    // The tiles toggle stays on for the second image, so the drop in lit columns shows that the
    // room index replaces the word and is not added to it.
    const int words = LitColumns(Draw(toggles), 0, 120);
    toggles.tileRooms = true;
    const int rooms = LitColumns(Draw(toggles), 0, 120);
    // Eight hexadecimal digits, against the one digit of room 0.
    EXPECT_GT(words, 30);
    EXPECT_GT(rooms, 0);
    // One digit against eight would be about an eighth of the columns; a third leaves room for the
    // widths of different digits.
    EXPECT_LT(rooms, words / 3);

    // Only cell {1, 0} gets a flag, so the text must show in columns 120 to 239 and cell 0 must
    // stay dark.
    map->GetGraph().GetNode({1, 0})->blockingFlags = 16;
    ShipDebugToggles blocks;
    blocks.tilePathBlock = true;
    const RgbaImage image = Draw(blocks);
    EXPECT_EQ(LitColumns(image, 0, 120), 0) << "no flags, no text";
    EXPECT_GT(LitColumns(image, 120, 240), 0);
}

TEST_F(ShipOverlaysGLTest, RoomsDoorsAndCrewPositionsAreOutlinedAndNamed)
{
    RoomInfo galley;
    galley.name = "galley";
    galley.roomIndex = 1;
    galley.x = 1;
    galley.width = 1;
    galley.height = 1;
    // The map already holds room 0, which spans the whole ship, so the galley becomes the second
    // room.
    map->rooms.push_back(galley);
    map->rooms[0].doorTiles = {{2, 1}};
    map->doorTiles = {{2, 0}};
    map->crewPositions.push_back({{3, 1}, 2, "gunner", true});

    ShipDebugToggles rooms;
    rooms.rooms = true;
    RgbaImage image = Draw(rooms);
    EXPECT_TRUE(Near(image, 120, 30, kOrange)) << "the galley's left side";
    EXPECT_TRUE(Near(image, 479, 90, kGrey)) << "room 0 round the whole ship";
    // The rectangle lies two pixels inside the galley's cell, so that its title is counted and
    // most of its outline is not.
    EXPECT_GT(CountColour(image, fpRect(122.0f, 2.0f, 116.0f, 56.0f), kOrange), 10) << "its title";

    ShipDebugToggles doors;
    doors.doors = true;
    // Tile {2, 1} is a door of room 0 and starts at x = 240. Its mark needs an actor tile to
    // choose the room by; {0, 1} is outside the galley and so picks room 0.
    EXPECT_FALSE(Near(Draw(doors), 240, 90, kYellow)) << "no current actor, no room";
    image = Draw(doors, iVector2(0, 1));
    EXPECT_TRUE(Near(image, 240, 90, kYellow)) << "the door tile of the actor's room";
    EXPECT_TRUE(Near(image, 244, 30, kRed)) << "the ship's door tile";

    ShipDebugToggles crew;
    crew.crewPositions = true;
    image = Draw(crew);
    // Tile {3, 1} starts at (360, 60), and its outline is probed four pixels in.
    EXPECT_TRUE(Near(image, 364, 90, kOrange)) << "the crew position's tile";
    EXPECT_GT(CountColour(image, fpRect(368.0f, 66.0f, 104.0f, 48.0f), kOrange), 10) << "its name and value";
}

TEST_F(ShipOverlaysGLTest, NothingIsDrawnOutsideTheView)
{
    ShipDebugToggles toggles;
    toggles.graph = true;
    toggles.tiles = true;
    // Called directly, because Draw passes a view of the whole ship. This view starts at x = 1000,
    // past the ship's end at 480, while the projection still shows the ship, so a shape wrongly
    // queued would appear in the image.
    DrawShipOverlays(entities, *map, toggles, fpRect(1000.0f, 0.0f, 480.0f, 120.0f), std::nullopt, *draw);
    const RgbaImage image =
        test::DrawTargetFrame(kClear, [this](DrawContext& context) { draw->Render(context); });
    EXPECT_EQ(LitColumns(image, 0, kWidth), 0);
    EXPECT_TRUE(test::PixelNear(image, 4, 30, kBackground));
}

} // namespace
} // namespace vek
