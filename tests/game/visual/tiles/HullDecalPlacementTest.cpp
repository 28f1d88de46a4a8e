/*
 * Places decals along hand-made outlines and checks which kinds are chosen, where they land and
 * how large they get; further tests cover the deck, the direction bits and the index by
 * themselves. In the fixture, Kind registers a decal definition, Edge adds an outline, and Place
 * hands both to PlaceHullDecals with the map and a seeded generator, which fills hull. Kinds,
 * outlines and hull persist between calls, so tests that loop over cases reset them first. The
 * last test runs the whole hull build and compares the results field by field.
 */
#include "game/visual/tiles/HullDecalPlacement.h"

#include "engine/foundation/math/Angle.h"
#include "engine/foundation/math/Random.h"
#include "game/definitions/encounters/HullDecalDefinition.h"
#include "game/definitions/encounters/HullDirections.h"
#include "game/visual/Culling.h"

#include "HullFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace vek {
namespace {

// The vent is 32 wide (outwards) and 48 high (along the edge).
constexpr float kVentAlong = 48.0f;

class HullDecalPlacementTest : public ::testing::Test
{
protected:
    HullDecalPlacementTest()
    {
        map = test::GridTileMap(std::vector<std::string>(12, std::string(12, '#')));
        // The map shares the definition object with the fixture, so kinds that a test adds later
        // are visible through the map as well.
        map->hull = hullDefinition;
    }

    // A kind of the vent picture allowed on the sides given, listed by the hull.
    HullDecalDefinition& Kind(uint32_t directions)
    {
        HullDecalDefinition& kind = kinds.emplace_back();
        kind.texture = const_string_ref("Hull/vent");
        kind.allowedDirections = directions;
        hullDefinition->decals.push_back(&kind);
        // A test may go on setting fields through this reference until Place runs, because the
        // hull definition points at the same object.
        return kind;
    }
    // One open outline from a to b, facing left of its direction on screen.
    void Edge(const fpVector2& a, const fpVector2& b) { outlines.emplace_back(std::vector<fpVector2>{a, b}); }

    void Place(uint32_t seed = 3)
    {
        HullDecalIndex::List list;
        for (const HullDecalDefinition& kind : kinds)
            list.push_back(&kind);
        // Made anew on each call: a built index keeps its first list, so a reused one would miss
        // kinds added or cleared since.
        HullDecalIndex index;
        index.Build(list);
        // One position per tile of the 12 x 12 map from the constructor, 144 in all. The number
        // has to follow if that map changes size.
        std::vector<fpVector2> grid(144, fpVector2(0.5f, 0.5f));
        Random random(seed);
        // The request only points at its parts. The index, the grid and the generator end with
        // this function, so nothing that outlives the call may refer to them.
        HullDecalRequest request;
        request.map = map.get();
        request.outlines = &outlines;
        request.hull = &hull;
        request.textures = &folder.textures;
        request.index = &index;
        request.relativePositions = &grid;
        request.random = &random;
        request.scratch = &scratch;
        PlaceHullDecals(request);
    }
    int32_t CountOf(const HullDecalDefinition& kind) const
    {
        return int32_t(std::count_if(hull.frontDecals.begin(), hull.frontDecals.end(),
                                     [&](const HullDecal& decal) { return decal.definition == &kind; }) +
                       std::count_if(hull.backDecals.begin(), hull.backDecals.end(),
                                     [&](const HullDecal& decal) { return decal.definition == &kind; }));
    }

    // Has to stay ahead of map: the constructor makes a tile map with this generator, and members
    // are destroyed in reverse order, so the generator outlives the map.
    test::GlobalRandom globalRandom;
    test::HullFolder folder{test::HullPieces()};
    std::shared_ptr<HullDefinition> hullDefinition = test::TestHull();
    std::unique_ptr<TileMap> map;
    // Stable addresses: the hull definition points at them.
    std::deque<HullDecalDefinition> kinds;
    std::vector<Polygon> outlines;
    HullDecalScratch scratch;
    HullVisual hull;
};

// A top edge 1200 long facing up, with nothing above it.
const fpVector2 kTopLeft(0, 600), kTopRight(1200, 600);

TEST_F(HullDecalPlacementTest, AnEdgeTakesOneDecalPerVisitAndOffersTheStretchesBesideIt)
{
    HullDecalDefinition& loose = Kind(kHullNorth);
    HullDecalDefinition& hugging = Kind(kHullNorth);
    hugging.hugDirection = kHullEast;
    Edge(kTopLeft, kTopRight);
    Place();
    // At 48 px each, 25 vents would fill the 1200 px. One visit places a single decal, so reaching
    // 10 requires the free stretches on both sides of it to be offered again.
    EXPECT_GE(CountOf(loose), 10) << "the stretches come back in the same pass";
    // Once any decal stands on the edge, no whole segment is left. The hugging kind can therefore
    // be placed once if it comes first, and not at all if the loose kind does.
    EXPECT_LE(CountOf(hugging), 1) << "a hugging kind only takes a whole segment";
    const std::vector<HullDecal>& decals = hull.frontDecals;
    for (size_t i = 0; i < decals.size(); ++i) {
        EXPECT_NEAR(decals[i].position.y, 600.0f, 1e-3f);
        EXPECT_NEAR(decals[i].angle, 3.0f * kPi / 2.0f, 1e-4f) << "facing up";
        for (size_t j = i + 1; j < decals.size(); ++j)
            EXPECT_FALSE(OverlapsStrictly(decals[i].collisionBox, decals[j].collisionBox)) << i << " " << j;
    }
}

TEST_F(HullDecalPlacementTest, MaxAllowedLimitsAKindPerHull)
{
    struct Case
    {
        int32_t maxAllowed;
        int32_t lowest;
        int32_t highest;
    };
    // A maxAllowed of 0 means no limit, hence the wide range. For 1 and 2 the edge has room for
    // more, so the limit is reached exactly.
    for (const Case& each : {Case{2, 2, 2}, Case{1, 1, 1}, Case{0, 10, 100}}) {
        SCOPED_TRACE(each.maxAllowed);
        // The hull definition and the placed decals point into kinds, so these are emptied
        // together, before a new kind is added. The outlines go too, or the edges of earlier cases
        // would take decals as well.
        kinds.clear();
        hullDefinition->decals.clear();
        hull = HullVisual();
        outlines.clear();
        Kind(kHullNorth).maxAllowed = each.maxAllowed;
        Edge(kTopLeft, kTopRight);
        Place();
        EXPECT_GE(int32_t(hull.frontDecals.size()), each.lowest);
        EXPECT_LE(int32_t(hull.frontDecals.size()), each.highest);
    }
}

TEST(DecalDeck, AKindPlacedThreeTimesIsAQuarterAsLikely)
{
    // Draw returns a kind's place in the order of Add, so 0 is the kind placed three times. A
    // ratio of 1 to 4 means about 4000 of the 20000 draws. The tolerance admits roughly 3740 to
    // 4250, more than four standard deviations of about 57 to either side, and the ratio only
    // holds if drawing leaves the deck unchanged.
    DecalDeck deck;
    deck.Add(3);
    deck.Add(0);
    Random random(11);
    int32_t first = 0;
    constexpr int32_t kDraws = 20000;
    for (int32_t i = 0; i < kDraws; ++i)
        first += deck.Draw(random) == 0 ? 1 : 0;
    EXPECT_NEAR(double(first) / double(kDraws - first), 0.25, 0.02);
}

TEST_F(HullDecalPlacementTest, ASideFacingTheDockNearTheDockingPointStaysBare)
{
    struct Case
    {
        const char* name;
        iVector2 dockTile;
        float edgeX;
        bool decorated;
    };
    // Dock tile (10, 5) lies right of the middle: the docking side faces right, the point is (1320, 210).
    const Case cases[] = {
        {"at the docking point", {10, 5}, 1320.0f, false},
        {"120 px beside it", {10, 5}, 1440.0f, false},
        {"further away", {10, 5}, 1500.0f, true},
        {"docking on the left", {2, 5}, 1320.0f, true},
        {"a saved exit tile far beyond the map", {2000000000, 5}, 1320.0f, true},
    };
    // The bare zone ends between 120 px, which stays bare, and 1500 - 1320 = 180 px, which is
    // decorated. With the dock on the left the docking side faces left, so an edge facing right is
    // decorated even at x 1320. Two billion fits a 32-bit int but its product with a tile size
    // does not, so the last case covers a point far outside that range.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        kinds.clear();
        hullDefinition->decals.clear();
        hull = HullVisual();
        outlines.clear();
        Kind(kHullEast);
        map->exitTile = each.dockTile;
        // Running down, so facing right.
        Edge(fpVector2(each.edgeX, 0), fpVector2(each.edgeX, 420));
        // The edge runs from y 0 to 420, so its middle is level with the docking point at 210 and
        // the cases differ only in x.
        Place();
        EXPECT_EQ(!hull.frontDecals.empty(), each.decorated);
    }
}

TEST_F(HullDecalPlacementTest, TheScaleFillsTheEdgeOrIsDrawnAndNeverShrinksBelowItsMinimum)
{
    struct Case
    {
        const char* name;
        bool fillEdge;
        float length;
        bool placed;
        float lowest;
        float highest;
    };
    const Case cases[] = {
        {"filling a long edge: the maximum", true, 1200.0f, true, 3.0f, 3.0f},
        {"filling a short edge: its length", true, 100.0f, true, 100.0f / kVentAlong, 100.0f / kVentAlong},
        {"drawn", false, 1200.0f, true, 1.0f, 2.9999f},
        {"too short for the minimum", true, 40.0f, false, 0, 0},
    };
    // The scale that fills an edge is its length over 48. For 1200 px that is 25, cut to the
    // maximum of 3; for 100 px it is about 2.08 and is used as it is; for 40 px it is about 0.83,
    // below the minimum of 1, so nothing is placed. The upper bound of 2.9999 for the drawn case
    // stays under 3 even with the tolerance, which tells a drawn scale from a filling one.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        kinds.clear();
        hullDefinition->decals.clear();
        hull = HullVisual();
        outlines.clear();
        HullDecalDefinition& kind = Kind(kHullNorth);
        kind.scaleMin = 1.0f;
        kind.scaleMax = 3.0f;
        kind.fillEdge = each.fillEdge;
        // Otherwise the stretches beside the first decal could take more, and the check below
        // expects exactly one.
        kind.maxAllowed = 1;
        Edge(kTopLeft, kTopLeft + fpVector2(each.length, 0));
        Place();
        ASSERT_EQ(hull.frontDecals.size(), each.placed ? 1u : 0u);
        if (!each.placed)
            continue;
        const HullDecal& decal = hull.frontDecals[0];
        EXPECT_GE(decal.scale.x, each.lowest - 1e-5f);
        EXPECT_LE(decal.scale.x, each.highest + 1e-5f);
        EXPECT_EQ(decal.scale.x, decal.scale.y);
        // The middle of the 32 x 48 picture in its own pixels, whatever the scale.
        EXPECT_EQ(decal.pivot, fpVector2(16, 24));
    }
}

TEST_F(HullDecalPlacementTest, AnEdgeTakesTheEnvironmentOfTheNearestRoomThatIsNotDefault)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rooms;
        const char* wanted;
        bool placed;
    };
    // Room 0 covers the map; room 1 is the left half, room 2 the right half; the edge lies on the right.
    const Case cases[] = {
        {"the nearer of two", {"default", "engine", "bridge"}, "bridge", true},
        {"not the farther", {"default", "engine", "bridge"}, "engine", false},
        {"a default room is skipped", {"default", "engine", "default"}, "engine", true},
        {"room 0's when all are default", {"default", "default", "default"}, "default", true},
        {"none without rooms, matching only kinds without one", {}, "", true},
        {"none without rooms", {}, "engine", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        kinds.clear();
        hullDefinition->decals.clear();
        hull = HullVisual();
        outlines.clear();
        map->rooms.clear();
        // Rooms are measured in tiles: room 0 spans columns 0 to 11, room 1 columns 0 to 5 and
        // room 2 columns 6 to 11. Tiles are 120 px wide, so the edge from 960 to 1200 covers
        // columns 8 and 9, inside room 2. Room 1 can only win when room 2 is a default room.
        for (size_t i = 0; i < each.rooms.size(); ++i) {
            RoomInfo& room = map->rooms.emplace_back();
            room.environmentName = each.rooms[i];
            room.x = i == 2 ? 6 : 0;
            room.width = i == 0 ? 12 : 6;
            room.height = 12;
        }
        // The only kind asks for the environment under test, so whether a decal appears tells
        // which environment the edge was given.
        Kind(kHullNorth).environment = const_string_ref(each.wanted);
        Edge(fpVector2(960, 600), fpVector2(1200, 600));
        Place();
        EXPECT_EQ(!hull.frontDecals.empty(), each.placed);
    }
}

TEST_F(HullDecalPlacementTest, SortBackKindsGoToTheBackList)
{
    Kind(kHullNorth).sortBack = true;
    Edge(kTopLeft, kTopRight);
    Place();
    // A sortBack kind must leave the front list empty, not merely appear in the back list as well.
    EXPECT_TRUE(hull.frontDecals.empty());
    EXPECT_FALSE(hull.backDecals.empty());
}

TEST_F(HullDecalPlacementTest, AnEdgeWithoutOpenSpaceOutwardsTakesNoDecal)
{
    // The side at y 600 runs right and faces up, the one at y 500 runs left and faces down. Both
    // directions are allowed here, so only the missing space can keep the long sides bare.
    Kind(kHullNorth | kHullSouth);
    // A strip 100 px high: each long side faces the other across 100 px.
    outlines.emplace_back(std::vector<fpVector2>{{0, 600}, {1200, 600}, {1200, 500}, {0, 500}, {0, 600}});
    Place();
    for (const HullDecal& decal : hull.frontDecals)
        EXPECT_TRUE(std::fabs(decal.position.x) < 1.0f || std::fabs(decal.position.x - 1200.0f) < 1.0f)
            << "only the short ends face open space";
}

TEST(HullDirections, AnOutwardNormalSnapsToItsDirection)
{
    struct Case
    {
        float angle;
        uint32_t bit;
    };
    const Case cases[] = {{0.0f, kHullEast},
                          {0.3f, kHullEast},
                          {0.5f, kHullSouthEast},
                          {kPi / 2.0f, kHullSouth},
                          {kPi, kHullWest},
                          {3.0f * kPi / 2.0f, kHullNorth},
                          {5.0f * kPi / 4.0f, kHullNorthWest},
                          {7.0f * kPi / 4.0f, kHullNorthEast},
                          {6.2f, kHullEast},
                          {3.0f * kPi / 4.0f, kHullSouthWest}};
    // Angles grow clockwise from east because y points down. Each direction reaches pi / 8, about
    // 0.39, to either side of its centre: 0.3 is still east and 0.5 is already south-east. 6.2 is
    // about 0.08 short of a full turn and wraps round to east.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.angle);
        EXPECT_EQ(HullDirectionOf(AngleToVector(each.angle)), each.bit);
    }
    EXPECT_EQ(HullDirectionOf(fpVector2()), kHullEast) << "a zero normal has angle 0";
}

TEST(HullDecalIndex, KindsAreListedByPriorityFromHighToLowAndByEachDirection)
{
    HullDecalDefinition low, high, second, negative;
    low.allowedDirections = kHullNorth | kHullWest;
    high.priority = 5;
    high.allowedDirections = kHullNorth;
    second.allowedDirections = kHullNorth;
    negative.priority = -1;
    HullDecalIndex index;
    index.Build({&low, &high, &second, &negative});
    EXPECT_EQ(index.Priorities(), (std::vector<int32_t>{5, 0, -1}));
    // The argument is the priority itself, not a place in Priorities(), where place 0 holds 5.
    // Kinds of equal priority keep the order in which they were given to Build.
    EXPECT_EQ(index.ByPriority(0), (HullDecalIndex::List{&low, &second}));
    // Lists by direction follow the order given to Build, not the priority: high stands between
    // low and second despite its 5.
    EXPECT_EQ(index.ByDirection(kHullNorth), (HullDecalIndex::List{&low, &high, &second}));
    EXPECT_EQ(index.ByDirection(kHullWest), (HullDecalIndex::List{&low}));
    EXPECT_TRUE(index.ByDirection(kHullEast).empty());
    index.Build({&negative});
    EXPECT_EQ(index.Priorities().size(), 3u) << "a built index is kept";
    EXPECT_EQ(&index.Get(), &index);
    EXPECT_EQ(index.Priorities().size(), 3u);
}

// Byte for byte: the decals' and quads' fields, their definitions and textures included.
template <class T> bool Bytes(const T& a, const T& b)
{
    // Stricter than == for floats: 0 and -0 differ, while NaNs with the same bits match. It suits
    // only types without padding, whose bytes are not set reliably.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Goes field by field because the bytes of the whole struct could include padding. Physical
// textures are compared by identity, so both sides have to come from the same texture folder.
bool Same(const HullDecal& a, const HullDecal& b)
{
    return a.definition == b.definition && a.texture.physical == b.texture.physical &&
           Bytes(a.texture.region, b.texture.region) && Bytes(a.bounds, b.bounds) &&
           Bytes(a.collisionBox, b.collisionBox) && Bytes(a.position, b.position) &&
           Bytes(a.angle, b.angle) && Bytes(a.scale, b.scale) && a.colour == b.colour &&
           Bytes(a.pivot, b.pivot);
}

bool Same(const HullQuad& a, const HullQuad& b)
{
    return a.texture.physical == b.texture.physical && Bytes(a.texture.region, b.texture.region) &&
           Bytes(a.p0, b.p0) && Bytes(a.p1, b.p1) && Bytes(a.p2, b.p2) && Bytes(a.p3, b.p3) &&
           Bytes(a.s0, b.s0) && Bytes(a.t0, b.t0) && Bytes(a.s1, b.s1) && Bytes(a.t1, b.t1) &&
           Bytes(a.bounds, b.bounds);
}

template <class T> bool SameFields(const std::vector<T>& a, const std::vector<T>& b)
{
    // The sizes are compared first because std::equal reads as many elements from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const T& x, const T& y) { return Same(x, y); });
}

TEST(HullBuild, TheSameMapAndSeedGiveTheSameHullAndAnotherSeedMovesOnlyTheDecals)
{
    test::GlobalRandom globalRandom;
    test::HullFolder folder{test::HullPieces()};
    HullDecalDefinition vent;
    vent.texture = const_string_ref("Hull/vent");
    vent.allowedDirections = kHullNorth | kHullEast | kHullSouth | kHullWest;
    vent.scaleMin = 0.8f;
    vent.scaleMax = 1.2f;
    vent.rotationMax = 10.0f;
    auto hullDefinition = test::TestHull();
    // The definition keeps a plain pointer to the local vent, which is declared earlier and so
    // outlives it.
    hullDefinition->decals.push_back(&vent);
    // One-row steps on the upper right, a notch at the bottom and a hole that opens onto it bring
    // steps, corners and an opened outline into one build.
    std::unique_ptr<TileMap> map = test::HullShip(
        {"..........", ".##.......", ".######...", ".########.", ".####o###.", ".##....##.", ".........."},
        hullDefinition);
    HullBuildCache cache;
    cache.index.Build({&vent});
    // Each call gets its own hull and generator but shares the cache, so anything left in the
    // cache that affects a build would show up as a difference between first and again.
    const auto build = [&](uint32_t seed) {
        HullVisual hull;
        Random random(seed);
        EXPECT_TRUE(BuildHullVisual(*map, hull, folder.textures, cache, random));
        return hull;
    };
    const HullVisual first = build(21), again = build(21), other = build(22);
    // Two empty lists would compare equal, so the repeat check needs at least one decal.
    ASSERT_FALSE(first.frontDecals.empty());
    EXPECT_TRUE(SameFields(first.quads, again.quads));
    EXPECT_TRUE(SameFields(first.frontDecals, again.frontDecals));
    EXPECT_TRUE(SameFields(first.backDecals, again.backDecals));
    EXPECT_TRUE(SameFields(first.quads, other.quads));
    EXPECT_FALSE(SameFields(first.frontDecals, other.frontDecals));
}

} // namespace
} // namespace vek
