/*
 * Compares the tree's answers with those of a plain scan and then pins down two edge cases,
 * touching edges and nodes without items. Because a query may return extra neighbours, the random
 * test asks that the scan's hits be contained in the tree's, not that the two be equal. The small
 * tests hold one item each, so there the exact result can be checked.
 */
#include "game/visual/tiles/BinTree2D.h"

#include "engine/foundation/math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vek {
namespace {

std::vector<int> Scan(const std::vector<fpRect>& rects, const fpRect& query)
{
    // Walking by index leaves the hits in ascending order, which std::includes needs.
    std::vector<int> hits;
    for (size_t i = 0; i < rects.size(); ++i)
        if (OverlapsStrictly(rects[i], query))
            hits.push_back(static_cast<int>(i));
    return hits;
}

// A query gives every rectangle it overlaps, each once; it may add neighbours of the same node.
TEST(BinTree2D, AQueryFindsWhatAScanOfTheSameRectanglesFinds)
{
    // A fixed seed, so a failing query can be repeated.
    Random random(11);
    const fpRect root(-500.0f, 0.0f, 4000.0f, 1800.0f);
    std::vector<fpRect> rects;
    for (int i = 0; i < 300; ++i) {
        // The size is drawn first and taken off the position's range below, which keeps each
        // rectangle inside the root.
        const float w = random.RangeFloat(10.0f, 600.0f), h = random.RangeFloat(10.0f, 300.0f);
        rects.emplace_back(random.RangeFloat(root.x, root.Right() - w),
                           random.RangeFloat(root.y, root.Bottom() - h), w, h);
    }
    BinTree2D<int> tree(root, 60.0f);
    for (size_t i = 0; i < rects.size(); ++i)
        tree.Insert(static_cast<int>(i), rects[i]);
    for (int q = 0; q < 200; ++q) {
        // Queries may start outside the root, which spans x -500 to 3500, and may be close to
        // empty.
        const fpRect query(random.RangeFloat(-800.0f, 3800.0f), random.RangeFloat(-200.0f, 1800.0f),
                           random.RangeFloat(0.0f, 1920.0f), random.RangeFloat(0.0f, 1080.0f));
        std::vector<int> found;
        tree.Query(query, found);
        // Sorting brings duplicates side by side for adjacent_find and gives std::includes its
        // order.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "an item twice";
        const std::vector<int> expected = Scan(rects, query);
        EXPECT_TRUE(std::includes(found.begin(), found.end(), expected.begin(), expected.end()))
            << "query " << q;
    }
}

TEST(BinTree2D, EdgesThatOnlyTouchDoNotCount)
{
    BinTree2D<int> tree(fpRect(0, 0, 1000, 1000), 60.0f);
    tree.Insert(1, fpRect(100, 100, 100, 100));
    struct Case
    {
        fpRect query;
        bool found;
    };
    // The item spans 100 to 200 both ways. A query from x = 200 or one ending at (100, 100) merely
    // touches it, while one from 199 overlaps by a pixel; the last is larger than the root.
    for (const Case& each : {Case{fpRect(200, 100, 50, 50), false}, Case{fpRect(0, 0, 100, 100), false},
                             Case{fpRect(199, 199, 10, 10), true}, Case{fpRect(0, 0, 2000, 2000), true}}) {
        std::vector<int> found;
        tree.Query(each.query, found);
        EXPECT_EQ(found.size(), each.found ? 1u : 0u) << each.query.x << ", " << each.query.y;
    }
}

TEST(BinTree2D, ANodeWithoutItemsReportsNothingThroughItsSentinel)
{
    // Every item goes deep; the root keeps its empty bounds, which no query overlaps.
    BinTree2D<int> tree(fpRect(0, 0, 960, 960), 60.0f);
    tree.Insert(7, fpRect(10, 10, 20, 20));
    std::vector<int> found;
    tree.Query(fpRect(900, 900, 50, 50), found);
    EXPECT_TRUE(found.empty());
    // The query reaches 15 and the item starts at 10, so they share five pixels and the item has
    // to turn up.
    tree.Query(fpRect(0, 0, 15, 15), found);
    EXPECT_EQ(found, std::vector<int>{7});
}

} // namespace
} // namespace vek
