/*
 * Checks PathMarkers against a small hand-built world, comparing its lines, markers, boxes, zone
 * visuals and aim gizmo with positions worked out from 120 x 60 tiles. The fixture writes the
 * reachable tiles into the world's preview records and signals the change, then copies steps from
 * those records into the walk action's plan. Update turns that state into visuals, so a test
 * reaches first, plans second and updates last. What ends up on screen is read back as quads from
 * a recording device, so no picture is compared. The end marker's choice is also tested directly,
 * through a static call on single records.
 */
#include "game/visual/markers/PathMarkers.h"

#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "game/actions/movement/ActionRoam.h"
#include "game/actions/movement/ActionWalk.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/ObjectFunction.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/script/Sequence.h"
#include "game/world/paths/PathPreview.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/GridTileMap.h"
#include "../../../support/RecordedShapes.h"
#include "../VisualizerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vek {
namespace {

// The expected fades are worked out from this step: at 7 per second one frame adds 7 / 30, about
// 0.233.
constexpr float kFrame = 1.0f / 30.0f;

// Keeps the positions alone, so that a whole line compares in one EXPECT_EQ; whatever else a point
// carries is not checked by it.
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
        // The lines are built in combat on the player's turn, so both are set here; tests of the
        // other states change them afterwards.
        session->SetGameState(GameState::Combat);
        world->TurnFactions = {world->PlayerFaction};
        auto map = test::GridTileMap({"......", "______"});
        world->AssignEntityId(*map);
        // The pointer is taken from what the world returns, since map is empty after the move.
        ship = &static_cast<TileMap&>(world->AddEntity(std::move(map)));
        // The tile-map simulator places and classifies the nodes; here the floor row's by hand.
        for (int32_t x = 0; x < 6; ++x) {
            Node(x)->worldTile = iVector2(x, 0);
            Node(x)->kindBits = PathSurface::kFloor;
        }
        // The middle of tile 0, one pixel above its foot at y 60: 59 still lies in row 0, while 60
        // would be the top of row 1.
        actor = &AddCurrentActor(fpVector2(60.0f, 59.0f));
        actor->Node = Node(0);
        auto definition = std::make_shared<ActionDefinition>();
        definition->showPathUI = true;
        walk = new ActionWalk(definition);
        actor->CurrentAction = ActionPtr(walk);
        actor->ActionState = Actor::kActionSelected;
        // The walk action sets it when its cursor's tile gives it a plan.
        world->WalkCursorOnTarget = true;
        markers = std::make_unique<PathMarkers>(m_assets, *world);
    }
    void TearDown() override
    {
        // The markers were given references to the assets and the world, so they go before the
        // base fixture takes its own state down.
        markers.reset();
        // The flags sit behind a static accessor and outlive the fixture; a disablePath left on
        // would hide the path in the tests that follow.
        PathMarkers::GetDebugFlags() = PathMarkers::DebugFlags();
        VisualizerFixture::TearDown();
    }

    // The graph node of a column in row 0, the one row these tests walk on.
    GraphNode* Node(int32_t x) { return ship->GetCellAt(iVector2(x, 0)); }
    // The start and every tile up to `last`, each reached from its left neighbour; from runFrom on in run
    // range.
    void Reach(int32_t last, int32_t runFrom)
    {
        // Replaces the records of an earlier call. The nodes' edges are not cleared, which is why
        // each step below names the edge just added by its index, size - 1, and not index 0.
        world->PreviewEntries.clear();
        PathPreviewEntry start;
        // The start has no step, since nothing leads to it.
        start.node = Node(0);
        world->PreviewEntries.push_back(start);
        for (int32_t x = 1; x <= last; ++x) {
            GraphNode* from = Node(x - 1);
            from->edges.push_back({from, Node(x), GraphEdgeKind::Walk, 0});
            PathPreviewEntry entry;
            entry.node = Node(x);
            entry.step = PathNodeRef{from, static_cast<uint32_t>(from->edges.size() - 1)};
            // Reach(4, 3), for example, leaves tiles 1 and 2 in walk range and puts 3 and 4 in run
            // range; a runFrom beyond last gives walking only.
            entry.markers = x >= runFrom ? PreviewMarker::kRun : 0;
            world->PreviewEntries.push_back(entry);
        }
        // Sent once the records are complete. A test that edits them later has to send it again
        // before it updates.
        world->MovementOptionsChanged.Emit();
    }
    // The tile must have been reached, because the search result is used without a check for the
    // end. The reference lasts until the next Reach, which clears the records.
    PathPreviewEntry& Record(int32_t x)
    {
        return *std::find_if(world->PreviewEntries.begin(), world->PreviewEntries.end(),
                             [&](const PathPreviewEntry& entry) { return entry.node == Node(x); });
    }
    // The walk action's plan to the tile, the destination first.
    void PlanTo(int32_t x)
    {
        // Needs a Reach that covers the tile, since the steps are copied from its records. Both
        // lists run in parallel: PlanTo(3) gives tiles 3, 2, 1. Tile 0 is left out because the
        // start has no step, and no signal is sent, as Update reads the plan itself.
        walk->Path.steps.clear();
        walk->Path.stepTargets.clear();
        for (int32_t at = x; at >= 1; --at) {
            walk->Path.steps.push_back(Record(at).step);
            walk->Path.stepTargets.push_back({Node(at), 0});
        }
    }
    // A running total over the session's requests, which the tests do not clear: a second
    // appearance is expected to bring it to 2, not back to 1.
    int32_t SoundsPlayed() const
    {
        return static_cast<int32_t>(std::count_if(
            session->soundRequests.begin(), session->soundRequests.end(),
            [](const SoundRequest& request) { return request.cue.view() == "show_disable_shoot_icon"; }));
    }
    // Special type and function are set separately, so an object can be a door by one and not by
    // the other. On tile 1 it stands at (180, 59), and its box runs from (140, -1) to (220, 59).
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

    // Sequences of (type, done), in queue order.
    using SequenceList = std::vector<std::pair<const char*, bool>>;
    void QueueSequences(const SequenceList& sequences)
    {
        // Each call replaces the whole queue, so the cases of a loop do not add up.
        world->Sequences.clear();
        for (const auto& [type, done] : sequences) {
            world->Sequences.push_back(std::make_shared<Sequence>(type));
            world->Sequences.back()->Done = done;
        }
    }
    // The quads of one Draw, begun as the screen pass begins it.
    std::vector<test::RecordedQuad> DrawnQuads()
    {
        RecordingDevice device;
        // The recorder stands in as the graphics device until the function returns. The batch is
        // declared after it and so is destroyed first, while the recorder is still installed.
        ScopedGraphicsDevice installed(device);
        QuadBatch quads(1024);
        DrawContext context;
        context.quadBatch = &quads;
        quads.Begin(kBlendAlpha, fpMatrix4::Identity());
        markers->Draw(context, fpMatrix4::Identity());
        // The batch is ended before the device is read, so that the quads it gathered have been
        // handed over.
        quads.End();
        return test::RecordedQuads(device);
    }
    bool DrawsTexture(const std::vector<test::RecordedQuad>& drawn, const char* name) const
    {
        const uint32_t texture = m_assets.FindTexture(name).GetGLName();
        return std::any_of(drawn.begin(), drawn.end(),
                           [&](const test::RecordedQuad& quad) { return quad.texture == texture; });
    }

    TileMap* ship = nullptr;
    Actor* actor = nullptr;
    // Held by the actor's CurrentAction and kept here to edit its plan; not to be used once a test
    // has given the actor another action.
    ActionWalk* walk = nullptr;
    std::unique_ptr<PathMarkers> markers;
};

TEST_F(PathMarkersTest, AWalkThenRunPathGivesTwoLinesMeetingAtOneAnchor)
{
    // Tile 1 is in walk range and 2 to 4 in run range. With the plan ending on tile 3, the run
    // line starts at that tile's far edge, 4 * 120 = 480.
    Reach(4, 2);
    PlanTo(3);
    markers->Update(kFrame);
    // From the destination back to the start, along the floor anchors 60 px apart at the tiles' feet.
    EXPECT_EQ(Positions(markers->GetRunLine()),
              (std::vector<fpVector2>{{480, 60}, {420, 60}, {360, 60}, {300, 60}, {240, 60}}));
    // Both lines contain (240, 60), the left edge of tile 2 where the run range begins, so no gap
    // shows between them. The walk line goes on to x 0, the far edge of the start tile.
    EXPECT_EQ(Positions(markers->GetWalkLine()),
              (std::vector<fpVector2>{{240, 60}, {180, 60}, {120, 60}, {60, 60}, {0, 60}}));
    EXPECT_TRUE(markers->GetStartSurface().empty());
    EXPECT_TRUE(markers->GetEndSurface().empty());

    // The area holds the start and every reachable tile, the run flag where the range says so.
    const auto& tiles = markers->GetTileAnchors();
    // The start and four reached tiles, although the plan stops at tile 3: the area follows the
    // records, not the plan.
    EXPECT_EQ(tiles.size(), 5u);
    EXPECT_FALSE(tiles.at(iVector2(1, 0)).run);
    EXPECT_TRUE(tiles.at(iVector2(2, 0)).run);
    // The entry is the tile the step comes from, here the left neighbour.
    EXPECT_EQ(tiles.at(iVector2(2, 0)).entry, iVector2(1, 0));
}

TEST_F(PathMarkersTest, TheEndMarkerStandsAboveTheDestinationTile)
{
    Reach(4, 3);
    struct Case
    {
        int32_t destination;
        bool valid;
        int32_t key;
    };
    // A walk, a run, and a tile in run range while the cursor is off target: the last expects the
    // forbidden key without the run bit, so being forbidden outweighs the range.
    const Case cases[] = {
        {2, true, PathMarkers::kPlain},
        {4, true, PathMarkers::kPlain | PathMarkers::kRunBit},
        {3, false, PathMarkers::kForbidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        world->WalkCursorOnTarget = c.valid;
        PlanTo(c.destination);
        markers->Update(kFrame);
        EXPECT_EQ(markers->GetEndMarkerKey(), c.key);
        ASSERT_NE(markers->GetEndMarker(), nullptr);
        // Pointers are compared: the end marker is the very sprite kept under that key, not a copy
        // of it.
        EXPECT_EQ(markers->GetEndMarker(), markers->GetMarker(c.key));
        // Centred on the tile and one row above its top: destination 2 gives (2 * 120 + 60, -60) =
        // (300, -60).
        EXPECT_EQ(markers->GetEndMarker()->GetPosition(),
                  fpVector2(120.0f * static_cast<float>(c.destination) + 60.0f, -60.0f));
    }
    // The records stay and the cursor flag is still false from the last case, which showed the
    // forbidden marker, so it is the empty plan that takes the marker away.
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
    // The defaults are shared, so the value is kept here and put back after the loop. The loop
    // uses only EXPECT checks, which do not leave the function, so the restore is reached.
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
    // Every case flagged kRun expects the low bit on its key, except that occupied would win over
    // anything. Melee in run range falls back to the plain marker unless the constant allows it. A
    // door alone does not count as something to use, but a console beside it does, and only if the
    // record is flagged interactive. The occupied case also has cover and a console, to show that
    // it comes first.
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
        // Called on a record made by hand, without Update or a plan; the world is passed so that
        // the object ids can be looked up.
        EXPECT_EQ(PathMarkers::ChooseEndMarker(record, *world), c.key);
    }
    constants.showMeleeMarkerOnRunDistance = meleeOnRun;
}

TEST_F(PathMarkersTest, DoorsByTheirTypeAndCoversGetBoxesInTheirRange)
{
    Reach(3, 3);
    // One object is a door by special type alone, the next by function alone; only the first is
    // expected to get a box.
    GameObject& door = AddObject(kSpecialTypeDoor, 0, 1);
    GameObject& usedLikeADoor = AddObject(0, kObjectFunctionDoor, 1);
    GameObject& cover = AddObject(0, 0, 3);
    Record(1).markers |= PreviewMarker::kInteractive;
    Record(1).objects = {{door.Id, iVector2(1, 0)}, {usedLikeADoor.Id, iVector2(1, 0)}};
    // Reached from tile 2 (walk range) though it stands on tile 3 (run range).
    Record(2).coverBits = 1;
    Record(2).rightCoverId = cover.Id;
    // Reach sent the signal before the records were edited, so it is sent again for the doors and
    // the cover to be seen.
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

    std::vector<fpRect> drawn;
    for (const test::RecordedQuad& quad : DrawnQuads()) {
        // A mirrored quad has a negative size, so its position is not its top left corner.
        // Position x 160 with width -20 covers 140 to 160, and the smaller end with the absolute
        // size gives the plain rectangle.
        const fpVector2 end = quad.position + quad.size;
        drawn.push_back(fpRect(std::min(quad.position.x, end.x), std::min(quad.position.y, end.y),
                               std::abs(quad.size.x), std::abs(quad.size.y)));
    }
    // Counts matches instead of looking for one, so that a box or corner drawn twice fails as
    // well.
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
    // The expected corner rectangles are worked out from this texture's size, so an empty one ends
    // the test here.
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
    // The marker over tile 4 is at (540, -60), and -60 - 81 = -141.
    EXPECT_EQ(icon->GetPosition(), fpVector2(540.0f, -141.0f)) << "81 px above the marker";
    markers->Update(kFrame);
    EXPECT_EQ(SoundsPlayed(), 1) << "not again while it stays";
    EXPECT_GT(icon->GetRootScale().x, 1.0f) << "it pops up";

    // Tile 2 is in walk range, which ends the icon's first appearance; the run to tile 3 below
    // then counts as a new one.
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
    // There is already a plan to tile 2, so the line stays empty because of the frame time alone.
    markers->Update(0.0f);
    EXPECT_EQ(markers->GetTime(), 0.0);
    EXPECT_TRUE(markers->GetWalkLine().empty()) << "a frame time of 0 changes nothing";

    // On another faction's turn the clock still advances, but the lines are not built.
    world->TurnFactions = {"pirates"};
    markers->Update(kFrame);
    EXPECT_TRUE(markers->GetWalkLine().empty());
    EXPECT_GT(markers->GetTime(), 0.0);

    world->TurnFactions = {world->PlayerFaction};
    // Neither the plan nor the records were touched in between, so the waiting plan is picked up
    // by the first update of the player's turn.
    markers->Update(kFrame);
    EXPECT_FALSE(markers->GetWalkLine().empty());

    // The actor still holds the combat walk with its plan, and the marker goes all the same.
    session->SetGameState(GameState::Roaming);
    markers->Update(kFrame);
    EXPECT_EQ(markers->GetEndMarker(), nullptr) << "a combat walk is not marked while roaming";
}

TEST_F(PathMarkersTest, RoamingMarksOnlyTheRoamingWalksDestination)
{
    Reach(4, 3);
    PlanTo(2);
    // Builds the walk's line while still in combat, so that the draw at the end would show it if
    // it were left over.
    markers->Update(kFrame);
    session->SetGameState(GameState::Roaming);
    // The definition is read from the walk before CurrentAction is replaced, as that may release
    // the walk.
    auto* roam = new ActionRoam(walk->Definition);
    actor->CurrentAction = ActionPtr(roam);
    struct Case
    {
        std::vector<int32_t> steps; // destination first
        bool marked;
    };
    // Tile 5 lies beyond Reach(4) and has no record, yet it is marked: while roaming the first
    // target alone decides, not the preview.
    const Case cases[] = {{{3, 2, 1}, true}, {{5}, true}, {{}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps.size());
        roam->RoamPath.stepTargets.clear();
        for (const int32_t x : c.steps)
            roam->RoamPath.stepTargets.push_back({Node(x), 0});
        markers->Update(kFrame);
        if (!c.marked) {
            EXPECT_EQ(markers->GetEndMarker(), nullptr);
            continue;
        }
        ASSERT_NE(markers->GetEndMarker(), nullptr);
        EXPECT_EQ(markers->GetEndMarker(), markers->GetMarker(PathMarkers::kPlain));
        EXPECT_EQ(markers->GetEndMarker()->GetPosition(),
                  fpVector2(120.0f * static_cast<float>(c.steps.front()) + 60.0f, -60.0f));
    }
    // The last case left the path empty, so a destination is put back before drawing.
    roam->RoamPath.stepTargets.push_back({Node(3), 0});
    markers->Update(kFrame);
    // Nothing but the marker: no lines, boxes or warning, though the walk's line was built before.
    const auto drawn = DrawnQuads();
    // An ASSERT, because front() below needs a quad to be there.
    ASSERT_EQ(drawn.size(), 1u);
    const Texture marker = m_assets.FindTexture("textures/path/marker_walk");
    EXPECT_EQ(drawn.front().texture, marker.GetGLName());
}

TEST_F(PathMarkersTest, AZoneShowsASlotPerTileAndACounterPerCrewMemberLitForThoseInside)
{
    for (uint32_t& cell : ship->layers[0]->cells)
        cell |= TileCell::kHoleOrNoFog;
    // Three crew members, the current one on the zone's first tile, the others outside it.
    Actor& second = AddCurrentActor(fpVector2(540.0f, 59.0f));
    second.Node = Node(4);
    Actor& third = AddCurrentActor(fpVector2(660.0f, 59.0f));
    third.Node = Node(5);
    // Three crew ids make three counters, whoever is inside the zone.
    world->CrewIds = {actor->Id, second.Id, third.Id};
    // Set after the other two were added, so that the first actor is the current one whatever
    // those calls left here.
    world->TurnActorIds = {actor->Id};
    GameObject& exit = AddObject(0, 0, 1);
    TileMapZone zone;
    zone.active = true;
    zone.type = ZoneType::Type0;
    zone.tiles = {iVector2(0, 0), iVector2(1, 0)};
    zone.entityId = static_cast<int32_t>(exit.Id);
    // The ship gets a copy; the local zone is still read below for its entity id, the key of the
    // zone visuals.
    ship->zones.push_back(zone);

    struct Case
    {
        const char* name;
        SequenceList sequences;
        float alpha;
    };
    // Only an unfinished evacuation at the head of the queue hides the zone; one waiting behind
    // another sequence leaves it at full alpha.
    const Case cases[] = {
        {"no sequence", {}, 1.0f},
        {"an evacuation first", {{"evac", false}}, 0.0f},
        {"an evacuation behind another sequence", {{"talk", false}, {"evac", false}}, 1.0f},
        {"a finished evacuation", {{"evac", true}}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueueSequences(c.sequences);
        markers->Update(kFrame);
        ASSERT_EQ(markers->GetZones().size(), 1u);
        const PathMarkers::ZoneVisual& visual = markers->GetZones().at(zone.entityId);
        ASSERT_EQ(visual.slots.size(), 2u);
        // Slots stand at the middle of their tiles: x 60 and 180, y 30 in a row 60 high.
        EXPECT_EQ(visual.slots[0]->GetPosition(), fpVector2(60.0f, 30.0f));
        EXPECT_EQ(visual.slots[1]->GetPosition(), fpVector2(180.0f, 30.0f));
        EXPECT_EQ(visual.slots[0]->color.a, c.alpha);
        ASSERT_EQ(visual.counters.size(), 3u);
        // The sprite's own bounds give the spacing, so the expected places follow the picture's
        // size.
        const fpRect bounds = visual.counters[0]->GetBounds();
        // Centred over the zone entity's tile, 240 above it.
        const float left = 180.0f - 1.5f * bounds.width;
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const Sprite& counter = *visual.counters[i];
            // Only the first crew member stands on a zone tile, so one counter is lit, the first.
            EXPECT_EQ(counter.GetAnimationNameAtFrame(counter.currentFrame), i == 0 ? "active" : "inactive");
            EXPECT_EQ(counter.GetPosition(),
                      fpVector2(std::ceil(bounds.x + bounds.width / 2.0f + left + bounds.width * float(i)),
                                std::ceil(-240.0f + bounds.height / 3.0f)));
            EXPECT_EQ(counter.color.a, c.alpha);
        }
    }

    // A zone whose entity is gone is dropped.
    world->RemoveEntity(exit, false);
    // Flushed before the update, so that the entity is gone when the zone looks for it. The zone
    // itself stays in the ship's list; the missing entity alone drops its visual.
    world->FlushRemovals();
    markers->Update(kFrame);
    EXPECT_TRUE(markers->GetZones().empty());
}

TEST_F(PathMarkersTest, TheAimGizmoPlaysItsIntroThenFollowsTheGrabAndTheHover)
{
    ASSERT_NE(markers->GetAimGizmo(), nullptr);
    const Sprite& gizmo = *markers->GetAimGizmo();
    // Reads the current frame at each call, so it tells the animation after the latest update.
    const auto animation = [&] { return gizmo.GetAnimationNameAtFrame(gizmo.currentFrame); };
    actor->AimGizmoShown = true;
    actor->AimTargetPoint = fpVector2(500.0f, 200.0f);
    markers->Update(kFrame);
    EXPECT_EQ(animation(), "intro");
    EXPECT_EQ(gizmo.GetPosition(), fpVector2(500.0f, 200.0f));
    EXPECT_NEAR(markers->GetAimGizmoAlpha(), 7.0f * kFrame, 1e-5f);
    // The intro's part runs ten frames once.
    for (int32_t i = 0; i < 12; ++i)
        markers->Update(kFrame);
    // With the update above, 13 frames have passed, more than the intro's ten. The fade would have
    // reached 13 * 7 / 30, about 3, so the alpha is held at 1.
    EXPECT_EQ(animation(), "idle");
    EXPECT_EQ(markers->GetAimGizmoAlpha(), 1.0f);

    struct Case
    {
        bool grabbed;
        bool hover;
        const char* animation;
    };
    // The grab wins while the hover is on as well, and with both off the gizmo returns to idle.
    for (const Case c :
         {Case{false, true, "hover"}, Case{true, true, "active"}, Case{false, false, "idle"}}) {
        SCOPED_TRACE(c.animation);
        actor->AimGizmoDragging = c.grabbed;
        world->AimingTouchFlags[1] = c.hover;
        markers->Update(kFrame);
        EXPECT_EQ(animation(), c.animation);
    }

    actor->AimGizmoShown = false;
    markers->Update(0.1f);
    // 0.1 seconds at 7 per second takes 0.7 off the full alpha of 1.
    EXPECT_NEAR(markers->GetAimGizmoAlpha(), 0.3f, 1e-5f) << "fading out at 7 per second";
}

TEST_F(PathMarkersTest, AQueuedEvacuationHidesThePathVisualsWhereverItStands)
{
    Reach(4, 3);
    PlanTo(2);
    // The tests that expect line quads make the effect first; those that look only for boxes or
    // the marker do without it.
    markers->RecreateEffect();
    // The only update, made before any sequence is queued: the cases below change the queue and
    // draw again, so the hiding is decided while drawing.
    markers->Update(kFrame);
    struct Case
    {
        const char* name;
        SequenceList sequences;
        bool shown;
    };
    // Unlike the zones, the path is hidden by an unfinished evacuation even when it waits behind
    // another sequence.
    const Case cases[] = {
        {"no sequence", {}, true},
        {"an evacuation behind another sequence", {{"talk", false}, {"evac", false}}, false},
        {"a finished evacuation", {{"evac", true}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueueSequences(c.sequences);
        // The walk line's texture, drawn or not.
        EXPECT_EQ(DrawsTexture(DrawnQuads(), "Textures/Path/line_active_walk"), c.shown);
    }
}

TEST_F(PathMarkersTest, TheDebugSwitchHidesThePathButNotTheGizmo)
{
    Reach(4, 3);
    PlanTo(2);
    markers->RecreateEffect();
    actor->AimGizmoShown = true;
    // Well away from the end marker over tile 2, so that one point cannot be covered by the
    // other's quad.
    actor->AimTargetPoint = fpVector2(500.0f, 200.0f);
    markers->Update(kFrame);
    // The headless textures share one name: the quads are told apart by where they lie and how they blend.
    const auto drawsAt = [](const std::vector<test::RecordedQuad>& drawn, const fpVector2& point) {
        // True if a quad covers the point, edges included; the ends are sorted because mirrored
        // quads have negative sizes.
        return std::any_of(drawn.begin(), drawn.end(), [&](const test::RecordedQuad& quad) {
            const fpVector2 end = quad.position + quad.size;
            return std::min(quad.position.x, end.x) <= point.x &&
                   point.x <= std::max(quad.position.x, end.x) &&
                   std::min(quad.position.y, end.y) <= point.y && point.y <= std::max(quad.position.y, end.y);
        });
    };
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled);
        // Switched without another update, so it must take effect in Draw. TearDown resets it.
        PathMarkers::GetDebugFlags().disablePath = disabled;
        const auto drawn = DrawnQuads();
        const bool lines = std::any_of(drawn.begin(), drawn.end(), [](const test::RecordedQuad& quad) {
            // Additive blending picks out the area and the lines.
            return quad.blendMode == kBlendAdditive;
        });
        EXPECT_EQ(lines, !disabled) << "the area and the walk line";
        // The marker over tile 2 has its point at (300, -60), and 20 px above that falls inside
        // its picture.
        EXPECT_EQ(drawsAt(drawn, fpVector2(300.0f, -80.0f)), !disabled) << "the end marker";
        EXPECT_TRUE(drawsAt(drawn, fpVector2(500.0f, 200.0f))) << "the gizmo";
    }
}

} // namespace
} // namespace vek
