/*
 * Checks which node SpaceWorld::FindNearestNode picks for a point and a distance limit. The
 * fixture's constructor writes a six-node map, loads it into the session and then sets the
 * revealed flags and bounds by hand, so the test itself only queries the world. Hidden nodes take
 * part only when there is no limit, and bounds decide only when no revealed node is near enough.
 */
#include "engine/runtime/assets/AssetHandler.h"

#include "MapBundle.h"
#include "SpaceWorldFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace vek {
namespace {

// Nodes in list order: 1 revealed at the origin; 2 hidden close by; 3 and 4 revealed and drawn with
// overlapping bounds; 5 revealed, as far below 1 as a point between them is above 5; 6 hidden and drawn.
class SpaceWorldNearestNodeTest : public test::SpaceWorldTest
{
protected:
    SpaceWorldNearestNodeTest()
    {
        bundle.Write("m.ge", test::MapXml("<Node><Id>1</Id><Position>0,0</Position></Node>"
                                          "<Node><Id>2</Id><Position>30,0</Position></Node>"
                                          "<Node><Id>3</Id><Position>200,0</Position></Node>"
                                          "<Node><Id>4</Id><Position>260,0</Position></Node>"
                                          "<Node><Id>5</Id><Position>0,60</Position></Node>"
                                          "<Node><Id>6</Id><Position>400,0</Position></Node>"));
        AssetHandler assets;
        session.spaceMap.Load("m", assets);
        // Every flag is assigned after the load, so the cases do not depend on what loading gives
        // a node.
        for (SpaceMapNode& node : session.spaceMap.GetNodes())
            node.revealed = node.id != 2 && node.id != 6;
        // Left, top, width, height: node 3 spans x 150 to 250 and node 4 x 240 to 280, so a point
        // at x 245 lies in both, 45 from node 3 and 15 from node 4.
        session.spaceMap.FindNodeById(3)->bounds = {150.0f, -20.0f, 100.0f, 40.0f};
        session.spaceMap.FindNodeById(4)->bounds = {240.0f, -20.0f, 40.0f, 40.0f};
        session.spaceMap.FindNodeById(6)->bounds = {350.0f, -20.0f, 100.0f, 40.0f};
    }

    test::MapBundle bundle;
};

TEST_F(SpaceWorldNearestNodeTest, TheNearestNodeIsFoundWithinTheLimitThenByItsBounds)
{
    constexpr float kNoLimit = std::numeric_limits<float>::max();
    struct Case
    {
        const char* name;
        fpVector2 point;
        float limit;
        // 0: none.
        int32_t found;
    };
    const Case cases[] = {
        {"a hidden node is passed over", {25.0f, 0.0f}, 100.0f, 1},
        {"without a limit a hidden node counts", {25.0f, 0.0f}, kNoLimit, 2},
        {"a tie keeps the earlier node", {0.0f, 30.0f}, 100.0f, 1},
        {"nodes 100 away are too far and no bounds hold the point", {100.0f, 0.0f}, 100.0f, 0},
        {"too far, but inside a node's bounds", {160.0f, 0.0f}, 30.0f, 3},
        {"inside two bounds the nearer node wins", {245.0f, 0.0f}, 10.0f, 4},
        {"the top left corner is inside", {240.0f, -20.0f}, 10.0f, 4},
        {"the right edge is outside", {280.0f, 0.0f}, 10.0f, 0},
        {"the bottom edge is outside", {260.0f, 20.0f}, 10.0f, 0},
        {"a hidden node's bounds do not count", {400.0f, 0.0f}, 10.0f, 0},
        {"without a limit any distance counts", {1000.0f, 0.0f}, kNoLimit, 6},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const SpaceMapNode* node = world.FindNearestNode(test.point, test.limit);
        EXPECT_EQ(node ? node->id : 0, test.found);
    }
    // Leaving the limit out acts like kNoLimit: hidden node 2, 5 away, beats node 1, 25 away.
    EXPECT_EQ(world.FindNearestNode({25.0f, 0.0f})->id, 2);
}

} // namespace
} // namespace vek
