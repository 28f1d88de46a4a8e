#include "../../../engine/graphics/gl/GLTestContext.h"

#include "game/actions/movement/ActionWalk.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/world/paths/PathPreview.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/GridTileMap.h"
#include "../../../support/ScreenFrame.h"
#include "LitFrameFixture.h"

#include <algorithm>

namespace vek {
namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 240;

// A ship of four rows, the bottom one floor, every cell explored, filling the view; the current crew member
// stands on (0, 2) with the walk selected, tiles (1, 2) and (2, 2) in walk range and (3, 2) to (5, 2) in run
// range, and the walk planned to (4, 2).
class PathMarkersGLTest : public test::LitFrameFixture
{
protected:
    PathMarkersGLTest() : LitFrameFixture(kWidth, kHeight) {}
    void SetUp() override
    {
        LitFrameFixture::SetUp();
        session->SetGameState(GameState::Combat);
        world->TurnFactions = {world->PlayerFaction};
        // Before the ship, so that it meets the ship as it joins.
        RecreateVisualizer();

        auto map = test::GridTileMap({"......", "......", "......", "______"});
        for (uint32_t& cell : map->layers[0]->cells)
            cell |= TileCell::kHoleOrNoFog;
        map->Body.BoxSize = fpVector2(float(kWidth), float(kHeight));
        world->AssignEntityId(*map);
        ship = &static_cast<TileMap&>(world->AddEntity(std::move(map)));
        world->TileMapBuilt.Emit(*ship);

        Actor& actor = AddCurrentActor(fpVector2(60.0f, 179.0f));
        actor.Node = Node(0);
        auto definition = std::make_shared<ActionDefinition>();
        definition->showPathUI = true;
        auto* walk = new ActionWalk(definition);
        actor.CurrentAction = ActionPtr(walk);
        actor.ActionState = Actor::kActionSelected;

        PathPreviewEntry start;
        start.node = Node(0);
        world->PreviewEntries.push_back(start);
        // The tile-map simulator places and classifies the nodes; here the floor row's by hand.
        for (int32_t x = 0; x < 6; ++x) {
            Node(x)->worldTile = iVector2(x, 2);
            Node(x)->kindBits = 0x04;
        }
        for (int32_t x = 1; x < 6; ++x) {
            GraphNode* from = Node(x - 1);
            from->edges.push_back({from, Node(x), GraphEdgeKind::Walk, 0});
            PathPreviewEntry entry;
            entry.node = Node(x);
            entry.step = PathNodeRef{from, uint32_t(from->edges.size() - 1)};
            entry.markers = x >= 3 ? PreviewMarker::kRun : 0;
            world->PreviewEntries.push_back(entry);
        }
        for (int32_t x = 4; x >= 1; --x) {
            walk->Path.steps.push_back(world->PreviewEntries[size_t(x)].step);
            walk->Path.stepTargets.push_back({Node(x), 0});
        }
        world->MovementOptionsChanged.Emit();
        m_assets.UploadPending();
    }
    GraphNode* Node(int32_t x) { return ship->GetCellAt(iVector2(x, 2)); }

    // The brightest green and blue round a point of a line, whose overlay stripes run across it.
    static std::pair<int, int> LineColour(const RgbaImage& frame, int x, int y)
    {
        int green = 0;
        int blue = 0;
        for (int dy = -10; dy <= 10; ++dy)
            for (int dx = -16; dx <= 16; ++dx) {
                const uint8_t* p = frame.At(x + dx, y + dy);
                green = std::max<int>(green, p[1]);
                blue = std::max<int>(blue, p[2]);
            }
        return {green, blue};
    }

    TileMap* ship = nullptr;
};

TEST_F(PathMarkersGLTest, TheWalkAndRunLinesTheEndMarkerAndAHealthBarSitAtTheirTiles)
{
    // A damaged crate on (5, 1): its box of 60 x 60 stands on its position.
    auto definition = std::make_shared<GameObjectDefinition>();
    definition->hitPoints = 10;
    auto made = std::make_unique<GameObject>(GameObject::kPlain, definition, Random::GetGlobal());
    made->Body.SetPosition(fpVector2(660.0f, 119.0f));
    made->Body.BoxOrigin = fpVector2(-30.0f, -60.0f);
    made->Body.BoxSize = fpVector2(60.0f, 60.0f);
    made->HitPoints = 5;
    made->Faction = const_string_ref("pirates");
    world->AssignEntityId(*made);
    world->AddEntity(std::move(made));

    const RgbaImage frame = DrawFrame("path_markers.png", 1.0f / 30.0f);
    // The floor anchors of row 2 are at y 180: the walk line over tiles 0 to 2, the run line from x 360 to
    // the destination's far side at 600.
    const auto walk = LineColour(frame, 150, 180);
    const auto run = LineColour(frame, 450, 180);
    EXPECT_GT(walk.first, 0) << "the walk line is drawn";
    EXPECT_GT(run.first, 0) << "the run line is drawn";
    EXPECT_GT(walk.second, run.second) << "in their own textures: the walk line's is the bluer";
    const auto beyond = LineColour(frame, 660, 60);
    EXPECT_EQ(beyond.first, 0) << "no line where nothing can be reached";

    // The run marker (48 x 48, its foot at the marker's point) at (4 * 120 + 60, 2 * 60 - 60).
    const uint8_t runMarker[4] = {0xff, 0xc0, 0x40, 0xff};
    EXPECT_TRUE(test::PixelNear(frame, 540, 36, runMarker, 3));
    EXPECT_FALSE(test::PixelNear(frame, 540, 100, runMarker, 3)) << "the marker ends at its foot";

    // The bar's background 20 px under the crate's box, centred on it; its left half filled.
    const Texture background = m_assets.FindTexture("healthbar_empty");
    const float left = 660.0f - background.region.width / 2.0f;
    const uint8_t fill[4] = {0xc0, 0x40, 0x40, 0xff};
    EXPECT_TRUE(
        test::PixelNear(frame, int(left + 20.0f), 139 + int(background.region.height / 2.0f), fill, 3));
    EXPECT_FALSE(test::PixelNear(frame, int(left + 20.0f), 136, fill, 3)) << "the gap under the box";
}

} // namespace
} // namespace vek
