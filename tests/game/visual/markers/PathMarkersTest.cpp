#include "game/visual/markers/PathMarkers.h"

#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "game/actions/movement/ActionWalk.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/ObjectFunction.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/world/paths/PathPreview.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/GridTileMap.h"
#include "../../../support/RecordedShapes.h"
#include "../VisualizerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vek {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

std::vector<fpVector2> Positions(const std::vector<PolylinePoint>& line)
{
    std::vector<fpVector2> points;
    for (const PolylinePoint& point : line)
        points.push_back(point.position);
    return points;
}

// A walk over a floor of six tiles: the actor stands on (0, 0), the reachable tiles are to its right, and
// the records the walk preview would leave are written by the test.
class PathMarkersTest : public test::VisualizerFixture
{
protected:
    void SetUp() override
    {
        VisualizerFixture::SetUp();
        session->SetGameState(GameState::Combat);
        world->TurnFactions = {world->PlayerFaction};
        auto map = test::GridTileMap({"......", "______"});
        world->AssignEntityId(*map);
        ship = &static_cast<TileMap&>(world->AddEntity(std::move(map)));
        // The tile-map simulator places and classifies the nodes; here the floor row's by hand.
        for (int32_t x = 0; x < 6; ++x) {
            Node(x)->worldTile = iVector2(x, 0);
            Node(x)->kindBits = PathSurface::kFloor;
        }
        actor = &AddCurrentActor(fpVector2(60.0f, 59.0f));
        actor->Node = Node(0);
        auto definition = std::make_shared<ActionDefinition>();
        definition->showPathUI = true;
        walk = new ActionWalk(definition);
        actor->CurrentAction = ActionPtr(walk);
        actor->ActionState = Actor::kActionSelected;
        markers = std::make_unique<PathMarkers>(m_assets, *world);
    }
    void TearDown() override
    {
        markers.reset();
        VisualizerFixture::TearDown();
    }

    GraphNode* Node(int32_t x) { return ship->GetCellAt(iVector2(x, 0)); }
    // The start and every tile up to `last`, each reached from its left neighbour; from runFrom on in run
    // range.
    void Reach(int32_t last, int32_t runFrom)
    {
        world->PreviewEntries.clear();
        PathPreviewEntry start;
        start.node = Node(0);
        world->PreviewEntries.push_back(start);
        for (int32_t x = 1; x <= last; ++x) {
            GraphNode* from = Node(x - 1);
            from->edges.push_back({from, Node(x), GraphEdgeKind::Walk, 0});
            PathPreviewEntry entry;
            entry.node = Node(x);
            entry.step = PathNodeRef{from, static_cast<uint32_t>(from->edges.size() - 1)};
            entry.markers = x >= runFrom ? PreviewMarker::kRun : 0;
            world->PreviewEntries.push_back(entry);
        }
        world->MovementOptionsChanged.Emit();
    }
    PathPreviewEntry& Record(int32_t x)
    {
        return *std::find_if(world->PreviewEntries.begin(), world->PreviewEntries.end(),
                             [&](const PathPreviewEntry& entry) { return entry.node == Node(x); });
    }
    // The walk action's plan to the tile, the destination first.
    void PlanTo(int32_t x)
    {
        walk->Path.steps.clear();
        walk->Path.stepTargets.clear();
        for (int32_t at = x; at >= 1; --at) {
            walk->Path.steps.push_back(Record(at).step);
            walk->Path.stepTargets.push_back({Node(at), 0});
        }
    }
    int32_t SoundsPlayed() const
    {
        return static_cast<int32_t>(std::count_if(
            session->soundRequests.begin(), session->soundRequests.end(),
            [](const SoundRequest& request) { return request.cue.view() == "show_disable_shoot_icon"; }));
    }
    GameObject& AddObject(int32_t specialType, int32_t function, int32_t x)
    {
        auto definition = std::make_shared<GameObjectDefinition>();
        definition->specialType = specialType;
        definition->objectFunction = function;
        auto made = std::make_unique<GameObject>(GameObject::kPlain, definition, Random::GetGlobal());
        made->Body.SetPosition(fpVector2(120.0f * static_cast<float>(x) + 60.0f, 59.0f));
        made->Body.BoxOrigin = fpVector2(-40.0f, -60.0f);
        made->Body.BoxSize = fpVector2(80.0f, 60.0f);
        made->HitPoints = 1;
        world->AssignEntityId(*made);
        return static_cast<GameObject&>(world->AddEntity(std::move(made)));
    }

    TileMap* ship = nullptr;
    Actor* actor = nullptr;
    ActionWalk* walk = nullptr;
    std::unique_ptr<PathMarkers> markers;
};

TEST_F(PathMarkersTest, AWalkThenRunPathGivesTwoLinesMeetingAtOneAnchor)
{
    Reach(4, 2);
    PlanTo(3);
    markers->Update(kFrame);
    // From the destination back to the start, along the floor anchors 60 px apart at the tiles' feet.
    EXPECT_EQ(Positions(markers->GetRunLine()),
              (std::vector<fpVector2>{{480, 60}, {420, 60}, {360, 60}, {300, 60}, {240, 60}}));
    EXPECT_EQ(Positions(markers->GetWalkLine()),
              (std::vector<fpVector2>{{240, 60}, {180, 60}, {120, 60}, {60, 60}, {0, 60}}));
    EXPECT_TRUE(markers->GetStartSurface().empty());
    EXPECT_TRUE(markers->GetEndSurface().empty());

    // The area holds the start and every reachable tile, the run flag where the range says so.
    const auto& tiles = markers->GetTileAnchors();
    EXPECT_EQ(tiles.size(), 5u);
    EXPECT_FALSE(tiles.at(iVector2(1, 0)).run);
    EXPECT_TRUE(tiles.at(iVector2(2, 0)).run);
    EXPECT_EQ(tiles.at(iVector2(2, 0)).entry, iVector2(1, 0));
}

TEST_F(PathMarkersTest, TheEndMarkerStandsAboveTheDestinationTile)
{
    Reach(4, 3);
    struct Case
    {
        int32_t destination;
        int32_t key;
    };
    for (const Case c : {Case{2, PathMarkers::kPlain}, Case{4, PathMarkers::kPlain | PathMarkers::kRunBit}}) {
        SCOPED_TRACE(c.destination);
        PlanTo(c.destination);
        markers->Update(kFrame);
        EXPECT_EQ(markers->GetEndMarkerKey(), c.key);
        ASSERT_NE(markers->GetEndMarker(), nullptr);
        EXPECT_EQ(markers->GetEndMarker(), markers->GetMarker(c.key));
        EXPECT_EQ(markers->GetEndMarker()->GetPosition(),
                  fpVector2(120.0f * static_cast<float>(c.destination) + 60.0f, -60.0f));
    }
    walk->Path.steps.clear();
    walk->Path.stepTargets.clear();
    markers->Update(kFrame);
    EXPECT_EQ(markers->GetEndMarker(), nullptr) << "no path, no target: no marker";
}

TEST_F(PathMarkersTest, TheEndMarkerFollowsTheDestinationRecord)
{
    Reach(2, 2);
    GameObject& door = AddObject(kSpecialTypeDoor, kObjectFunctionDoor, 2);
    GameObject& console = AddObject(0, 0, 2);
    Constants& constants = const_cast<Constants&>(Constants::GetDefault());
    const bool meleeOnRun = constants.showMeleeMarkerOnRunDistance;
    struct Case
    {
        const char* name;
        int32_t markers;
        int32_t coverBits;
        std::vector<uint32_t> objects;
        bool meleeOnRun;
        int32_t key;
    };
    const Case cases[] = {
        {"walk", 0, 0, {}, false, PathMarkers::kPlain},
        {"run", PreviewMarker::kRun, 0, {}, false, PathMarkers::kPlain | 1},
        {"cover", 0, 1, {}, false, PathMarkers::kCover},
        {"cover in run range", PreviewMarker::kRun, 2, {}, false, PathMarkers::kCover | 1},
        {"melee", PreviewMarker::kNextToTarget, 0, {}, false, PathMarkers::kMelee},
        {"melee in run range",
         PreviewMarker::kNextToTarget | PreviewMarker::kRun,
         0,
         {},
         false,
         PathMarkers::kPlain | 1},
        {"melee in run range, shown",
         PreviewMarker::kNextToTarget | PreviewMarker::kRun,
         0,
         {},
         true,
         PathMarkers::kMelee | 1},
        {"only a door to use", PreviewMarker::kInteractive, 0, {door.Id}, false, PathMarkers::kPlain},
        {"a console",
         PreviewMarker::kInteractive | PreviewMarker::kRun,
         0,
         {door.Id, console.Id},
         false,
         PathMarkers::kInteraction | 1},
        {"listed but not flagged", 0, 0, {console.Id}, false, PathMarkers::kPlain},
        {"occupied",
         PreviewMarker::kOccupied | PreviewMarker::kInteractive,
         1,
         {console.Id},
         true,
         PathMarkers::kForbidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathPreviewEntry record;
        record.node = Node(2);
        record.markers = c.markers;
        record.coverBits = c.coverBits;
        for (const uint32_t id : c.objects)
            record.objects.push_back({id, iVector2(2, 0)});
        constants.showMeleeMarkerOnRunDistance = c.meleeOnRun;
        EXPECT_EQ(PathMarkers::ChooseEndMarker(record, *world), c.key);
    }
    constants.showMeleeMarkerOnRunDistance = meleeOnRun;
}

TEST_F(PathMarkersTest, DoorsByTheirTypeAndCoversGetBoxesInTheirRange)
{
    Reach(3, 3);
    GameObject& door = AddObject(kSpecialTypeDoor, 0, 1);
    GameObject& usedLikeADoor = AddObject(0, kObjectFunctionDoor, 1);
    GameObject& cover = AddObject(0, 0, 3);
    Record(1).markers |= PreviewMarker::kInteractive;
    Record(1).objects = {{door.Id, iVector2(1, 0)}, {usedLikeADoor.Id, iVector2(1, 0)}};
    // Reached from tile 2 (walk range) though it stands on tile 3 (run range).
    Record(2).coverBits = 1;
    Record(2).rightCoverId = cover.Id;
    world->MovementOptionsChanged.Emit();
    markers->Update(kFrame);
    EXPECT_EQ(markers->GetWalkObjects(), (std::set<uint32_t>{door.Id}));
    EXPECT_EQ(markers->GetRunObjects(), (std::set<uint32_t>{cover.Id})) << "by the cover's own tile";
}

TEST_F(PathMarkersTest, ABoxFramesAReachableDoorWithItsCornersMirroredOutwards)
{
    Reach(3, 3);
    GameObject& door = AddObject(kSpecialTypeDoor, 0, 1);
    Record(1).markers |= PreviewMarker::kInteractive;
    Record(1).objects = {{door.Id, iVector2(1, 0)}};
    world->MovementOptionsChanged.Emit();
    markers->Update(kFrame);

    RecordingDevice device;
    ScopedGraphicsDevice installed(device);
    QuadBatch quads(1024);
    DrawContext context;
    context.quadBatch = &quads;
    quads.Begin(kBlendAlpha, fpMatrix4::Identity());
    markers->Draw(context, fpMatrix4::Identity());
    quads.End();
    std::vector<fpRect> drawn;
    for (const test::RecordedQuad& quad : test::RecordedQuads(device)) {
        const fpVector2 end = quad.position + quad.size;
        drawn.push_back(fpRect(std::min(quad.position.x, end.x), std::min(quad.position.y, end.y),
                               std::abs(quad.size.x), std::abs(quad.size.y)));
    }
    const auto count = [&](const fpRect& wanted) {
        return std::count_if(drawn.begin(), drawn.end(), [&](const fpRect& rect) {
            return std::abs(rect.x - wanted.x) < 0.01f && std::abs(rect.y - wanted.y) < 0.01f &&
                   std::abs(rect.width - wanted.width) < 0.01f &&
                   std::abs(rect.height - wanted.height) < 0.01f;
        });
    };
    // The door's box: 80 x 60 with its top-left corner at (140, -1).
    EXPECT_EQ(count(fpRect(140, -1, 80, 60)), 1) << "the box texture stretched over it";
    const Texture corner = m_assets.FindTexture("Textures/Path/box_action_corner");
    ASSERT_FALSE(corner.IsEmpty());
    const float w = corner.region.width;
    const float h = corner.region.height;
    for (const fpVector2 at :
         {fpVector2(140, -1), fpVector2(220, -1), fpVector2(140, 59), fpVector2(220, 59)}) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        EXPECT_EQ(count(fpRect(at.x - w / 2.0f, at.y - h / 2.0f, w, h)), 1) << "a corner centred on it";
    }
}

TEST_F(PathMarkersTest, TheCannotShootIconShowsWithItsSoundOncePerAppearance)
{
    Reach(4, 3);
    PlanTo(4);
    markers->Update(kFrame);
    EXPECT_TRUE(markers->IsCannotShootShown()) << "a run costs the shot";
    EXPECT_EQ(SoundsPlayed(), 1);
    const Sprite* icon = markers->GetCannotShootIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetPosition(), fpVector2(540.0f, -141.0f)) << "81 px above the marker";
    markers->Update(kFrame);
    EXPECT_EQ(SoundsPlayed(), 1) << "not again while it stays";
    EXPECT_GT(icon->GetRootScale().x, 1.0f) << "it pops up";

    PlanTo(2);
    markers->Update(kFrame);
    EXPECT_FALSE(markers->IsCannotShootShown()) << "a walk keeps the shot";
    PlanTo(3);
    markers->Update(kFrame);
    EXPECT_TRUE(markers->IsCannotShootShown());
    EXPECT_EQ(SoundsPlayed(), 2) << "shown again, heard again";
}

TEST_F(PathMarkersTest, WithoutTimeOrOutsideThePlayersTurnNothingIsRebuilt)
{
    Reach(4, 3);
    PlanTo(2);
    markers->Update(0.0f);
    EXPECT_EQ(markers->GetTime(), 0.0);
    EXPECT_TRUE(markers->GetWalkLine().empty()) << "a frame time of 0 changes nothing";

    world->TurnFactions = {"pirates"};
    markers->Update(kFrame);
    EXPECT_TRUE(markers->GetWalkLine().empty());
    EXPECT_GT(markers->GetTime(), 0.0);

    world->TurnFactions = {world->PlayerFaction};
    markers->Update(kFrame);
    EXPECT_FALSE(markers->GetWalkLine().empty());

    session->SetGameState(GameState::Roaming);
    markers->Update(kFrame);
    EXPECT_EQ(markers->GetEndMarker(), nullptr) << "roaming has no walk of its own to mark yet";
}

} // namespace
} // namespace vek
