/*
 * Checks the tree of reachable tiles that a PathFinder builds from one start tile, and the paths
 * taken out of it. Each test builds a graph, sets a finder on it, calls Build with a query and
 * then asks the tree about nodes and tiles. The first tests use a one-row corridor, where costs
 * can be worked out by hand; one joins two such corridors into a single map. The last compares the
 * tree with Boost's Dijkstra distances on random maps, under several masks and height limits.
 */
#include "../../../support/BoostWalkGraph.h"
#include "../../../support/TestGraph.h"

#include "game/world/paths/Graph.h"
#include "game/world/paths/PathFinder.h"
#include "game/world/paths/PathTree.h"
#include "game/world/paths/TilePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace vek {
namespace {

// No finite cost exceeds infinity, so with this limit only the mask, the height limit and the map
// itself decide what is reached.
constexpr float kNoLimit = std::numeric_limits<float>::infinity();

// Open tiles are (1, 1) to (6, 1). With a single row there is one route between two tiles, so a
// cost is simply the difference in columns.
const std::vector<std::string> kCorridor = {
    "########",
    "#......#",
    "########",
};

// From (3, 1) each tile of the corridor costs its distance in columns: the tree takes every tile up to the
// limit, the ones at exactly the limit too, and the start always.
TEST(PathTree, CostLimitTakesTheTilesUpToIt)
{
    struct Case
    {
        const char* label;
        float limit;
        std::vector<iVector2> tiles; // by column
    };
    const Case cases[] = {
        {"zero: the start only", 0.0f, {{3, 1}}},
        {"between two costs", 1.5f, {{2, 1}, {3, 1}, {4, 1}}},
        {"at a tile's cost", 2.0f, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
    };
    Graph graph;
    test::BuildGraphFromRows(kCorridor, graph, false);
    PathFinder finder(graph);
    for (const Case& c : cases) {
        // With limit 2 from (3, 1), columns 1 and 5 cost exactly 2 and are taken, while column 6
        // costs 3 and is left out.
        const auto tree = finder.Build(test::SearchQuery({3, 1}, {}, 0, c.limit));
        std::vector<iVector2> tiles;
        tree->CollectReachableTiles(tiles);
        // The order of the collected tiles is not under test here. Sorting by x alone is enough
        // because every open tile lies in row 1.
        std::sort(tiles.begin(), tiles.end(), [](iVector2 a, iVector2 b) { return a.x < b.x; });
        EXPECT_EQ(tiles, c.tiles) << c.label;
        PathTreeEntry entry;
        // The start must be answered even at limit 0. No edge leads into it, so its predecessor is
        // empty.
        ASSERT_TRUE(tree->GetPathToPosition({3, 1}, entry)) << c.label;
        EXPECT_TRUE(entry.predecessor.IsEmpty()) << c.label;
        EXPECT_EQ(entry.cost, 0.0f) << c.label;
    }
}

TEST(PathTree, AnswersFromItsOwnStorageAfterLaterSearches)
{
    Graph graph;
    test::BuildGraphFromRows(kCorridor, graph, false);
    PathFinder finder(graph);
    // Columns 1 to 4 cost 0 to 3 and fit the limit of 3.5; column 5 would cost 4.
    const auto tree = finder.Build(test::SearchQuery({1, 1}, {}, 0, 3.5f));
    TilePath other;
    // Both later searches run on the same finder and graph from the other end. A tree that still
    // read search state from the nodes would now see (4, 1) at cost 2 instead of 3.
    finder.Build(test::SearchQuery({6, 1}, {}));
    finder.FindPath(test::SearchQuery({6, 1}, {}), other);

    std::vector<iVector2> tiles;
    tree->CollectReachableTiles(tiles);
    // Not sorted first: the tiles are expected in order of rising cost. The index 3 used on the
    // entries below relies on the same order.
    EXPECT_EQ(tiles, (std::vector<iVector2>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    std::vector<PathTreeEntry> entries;
    tree->CollectReachableNodes(entries);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[3].node, graph.GetNode({4, 1}));
    EXPECT_FLOAT_EQ(entries[3].cost, 3.0f);
    // The predecessor is the edge that enters the node, so its from end is the tile one step
    // nearer the start.
    EXPECT_EQ(entries[3].predecessor.Resolve().from, graph.GetNode({3, 1}));

    PathTreeEntry entry;
    ASSERT_TRUE(tree->GetPathToNode(graph.GetNode({2, 1}), entry));
    EXPECT_FLOAT_EQ(entry.cost, 1.0f);
    // A node past the cost limit and a tile off the map both give false.
    EXPECT_FALSE(tree->GetPathToNode(graph.GetNode({5, 1}), entry));
    EXPECT_FALSE(tree->GetPathToPosition({-1, 1}, entry));

    std::unordered_map<const GraphNode*, PathTreeEntry> reachable;
    tree->AddReachableTo(reachable);
    ASSERT_EQ(reachable.size(), 4u);
    EXPECT_FLOAT_EQ(reachable.at(graph.GetNode({3, 1})).cost, 2.0f);

    TilePath path;
    ASSERT_TRUE(tree->ExtractPath({4, 1}, path));
    EXPECT_EQ(path.query.costLimit, 3.5f);
    ASSERT_EQ(path.stepTargets.size(), 3u);
    // The front target is the goal, not the first tile after the start. Four tiles on the route
    // give three steps.
    EXPECT_EQ(path.stepTargets.front().node, graph.GetNode({4, 1}));
    EXPECT_FLOAT_EQ(path.totalCost, 3.0f);
    // The path still holds the three steps from above on the first pass, so a failed extraction
    // has to empty it. The tiles are one past the limit, one wall and one beyond the map's eight
    // columns.
    for (iVector2 unreached : {iVector2(5, 1), iVector2(0, 1), iVector2(8, 1)}) {
        EXPECT_FALSE(tree->ExtractPath(unreached, path));
        EXPECT_TRUE(path.steps.empty());
    }
}

// Two maps side by side in world tiles, joined by one edge each way: a tree must span both.
class JoinedGraph : public IGraphMap
{
public:
    Graph left;
    Graph right;

    // Takes world tiles and turns those of the right half into local ones: with a left width of 8,
    // (14, 1) becomes (6, 1) on the right map.
    GraphNode* GetNode(iVector2 tile) override
    {
        return tile.x < left.GetWidth() ? left.GetNode(tile)
                                        : right.GetNode(tile - iVector2(left.GetWidth(), 0));
    }
    // A search can cross the joining edges and leave its state in either half, so both are reset.
    void ResetSearch() override
    {
        left.ResetSearch();
        right.ResetSearch();
    }
};

TEST(PathTree, SpansAGraphOfSeveralMaps)
{
    JoinedGraph joined;
    test::BuildGraphFromRows(kCorridor, joined.left, false);
    // The offset puts the right map's local (1, 1) at world tile (9, 1), directly after the two
    // walls between the corridors.
    test::TestGraphBuilder(*test::GridLayer(kCorridor), joined.right).Build(false, iVector2(8, 0));
    GraphNode* leftEnd = joined.left.GetNode({6, 1});
    GraphNode* rightEnd = joined.right.GetNode({1, 1});
    constexpr int32_t kAcross = GraphEdgeFlag::kAcrossMaps;
    // The edges are added by hand once both graphs are built, one for each direction, since an
    // edge leads only from its from node to its to node.
    leftEnd->edges.push_back({leftEnd, rightEnd, GraphEdgeKind::Walk, kAcross});
    rightEnd->edges.push_back({rightEnd, leftEnd, GraphEdgeKind::Walk, kAcross});

    PathFinder finder(joined);
    const auto tree = finder.Build(test::SearchQuery({1, 1}, {}));
    TilePath path;
    ASSERT_TRUE(tree->ExtractPath({14, 1}, path));
    // Five steps to (6, 1), 3 for the joining edge to (9, 1) and five more to (14, 1) make 13.
    EXPECT_FLOAT_EQ(path.totalCost, 13.0f);
    // Masking the flag of the joining edges keeps the tree inside the left map.
    EXPECT_FALSE(finder.Build(test::SearchQuery({1, 1}, {}, kAcross))->IsReachable({9, 1}));
}

// Decks of floor with holes, ladders, walls, doors and slopes, drawn at random.
std::vector<std::string> RandomDecks(std::mt19937& random, int32_t width, int32_t height)
{
    std::vector<std::string> rows(size_t(height), std::string(size_t(width), '.'));
    std::uniform_int_distribution<int> percent(0, 99);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            char& cell = rows[size_t(y)][size_t(x)];
            const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            // Border cells take a roll too, so the sequence of rolls does not depend on what a
            // cell becomes.
            const int roll = percent(random);
            if (border)
                cell = '#';
            else if (y % 3 == 0)
                cell = roll < 10 ? '.' : '_';
            else if (roll < 6)
                cell = '#';
            else if (roll < 10)
                cell = 'D';
            else if (roll < 13 && y % 3 == 2)
                cell = roll < 12 ? '/' : '\\';
        }
    }
    // Ladders come second and overwrite whatever they cross. One from row 3 with a draw of 2 ends
    // at row 6, cutting through the next deck's floor; the bottom border is left whole.
    for (int32_t y = 3; y + 3 < height; y += 3) {
        for (int32_t x = 1; x + 1 < width; ++x) {
            if (percent(random) < 12) {
                const int32_t bottom = y + 1 + percent(random) % 4;
                for (int32_t at = y; at <= bottom && at < height - 1; ++at)
                    rows[size_t(at)][size_t(x)] = 'H';
            }
        }
    }
    return rows;
}

TEST(PathTree, BuildMatchesBoostsDijkstraOnRandomDecks)
{
    struct Case
    {
        const char* label;
        int32_t mask;
        int32_t heightLimit;
    };
    const Case cases[] = {
        {"everything", 0, 0},
        {"air blocked", 128, 1},
        {"doors and falls blocked", 1 | 64, 3},
        {"ladders blocked", 32, 2},
    };
    // The seed makes runs repeatable, but uniform_int_distribution may differ between standard
    // libraries, and the maps with it.
    std::mt19937 random(31);
    for (int map = 0; map < 8; ++map) {
        Graph graph;
        test::BuildGraphFromRows(RandomDecks(random, 24, 16), graph);
        PathFinder finder(graph);
        for (const Case& c : cases) {
            iVector2 start(1 + int32_t(random() % 22), 2);
            // Redraws among rows 2, 5, 8 and 11, each just above a floor row, until the tile has
            // kind bits. The loop needs at least one such tile to end.
            while (graph.GetNode(start)->kindBits == 0)
                start = iVector2(1 + int32_t(random() % 22), 2 + 3 * int32_t(random() % 4));
            const PathQuery query = test::SearchQuery(start, {}, c.mask, kNoLimit, c.heightLimit);
            test::BoostWalkGraph reference(graph, query);
            const std::vector<float>& distances = reference.Distances(start);
            const auto tree = finder.Build(query);
            // Distances and graph nodes share one index; an infinite distance means the reference
            // did not reach the node.
            for (size_t i = 0; i < distances.size(); ++i) {
                const GraphNode& node = graph.GetNodes()[i];
                PathTreeEntry entry;
                const bool reached = tree->GetPathToNode(&node, entry);
                ASSERT_EQ(reached, std::isfinite(distances[i])) << c.label << " map " << map << " node " << i;
                if (!reached)
                    continue;
                EXPECT_NEAR(entry.cost, distances[i], 1e-4f) << c.label << " map " << map << " node " << i;
                TilePath path;
                ASSERT_TRUE(tree->ExtractPath(node.localTile, path));
                EXPECT_NEAR(path.totalCost, distances[i], 1e-3f)
                    << c.label << " map " << map << " node " << i;
            }
        }
    }
}

} // namespace
} // namespace vek
