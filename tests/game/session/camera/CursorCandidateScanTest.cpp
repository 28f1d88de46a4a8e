/*
 * Checks how a cursor step chooses among a plain list of tiles. A tile qualifies when its offset
 * points closely enough along the step and lies within the limits of the current pass; the lowest
 * score among the qualifying tiles then wins. When one pass finds nothing, the next is tried, and
 * the start tile comes back when none finds a tile.
 */
#include "game/session/camera/CursorCandidateScan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vek {
namespace {

// Start value for the best score, which a scan both reads and updates. It has to be reset before
// each scan, or the score of the previous winner would shut out the new candidates.
constexpr float kNoScore = std::numeric_limits<float>::max();

TEST(CursorCandidateScan, ACandidateExactlyAtTheThresholdDoesNotQualify)
{
    // The cosine between offset and direction must be strictly above the pass's threshold: (3, 4)
    // against straight down gives 4 / 5 = 0.8 and fails at 0.8. The two integers limit columns and
    // rows, and 0 sets no limit, as (2, 5) shows.
    struct Case
    {
        iVector2 offset;
        fpVector2 direction;
        CursorScanPass pass;
        bool qualifies;
    };
    const Case cases[] = {
        {{0, 1}, {1.0f, 0.0f}, {0.0f, 0, 0}, false},  // cosine 0
        {{1, 1}, {1.0f, 0.0f}, {0.0f, 0, 0}, true},
        {{3, 4}, {0.0f, 1.0f}, {0.8f, 0, 0}, false},  // cosine 0.8
        {{4, 3}, {0.0f, 1.0f}, {0.6f, 0, 0}, false},  // cosine 0.6
        {{2, 5}, {0.0f, 1.0f}, {0.6f, 0, 0}, true},
        {{3, 9}, {0.0f, 1.0f}, {0.6f, 2, 0}, false},  // past the column limit
        {{6, 1}, {1.0f, 0.0f}, {0.5f, 7, 5}, true},
        {{6, 0}, {1.0f, 0.0f}, {0.5f, 5, 5}, false},
        {{-1, 0}, {1.0f, 0.0f}, {0.5f, 0, 0}, false}, // behind
    };
    for (const Case& c : cases)
        EXPECT_EQ(QualifiesForCursorStep(c.offset, c.direction, c.pass), c.qualifies)
            << c.offset.x << "," << c.offset.y << " at " << c.pass.threshold;
}

TEST(CursorCandidateScan, TheScoreWeighsColumnsAndTheDriftAcrossTheStep)
{
    EXPECT_FLOAT_EQ(ScoreCursorCandidate({1, 0}, {1.0f, 0.0f}), 90.0f);
    EXPECT_FLOAT_EQ(ScoreCursorCandidate({0, 1}, {0.0f, 1.0f}), 60.0f);
    // Across a rightward step the row offset counts twice.
    EXPECT_FLOAT_EQ(ScoreCursorCandidate({1, 1}, {1.0f, 0.0f}), std::sqrt(90.0f * 90.0f + 60.0f * 60.0f) + 60.0f);
}

TEST(CursorCandidateScan, TheNearestTileInTheDirectionWinsUnlessRejected)
{
    // The cursor's own tile is in the list and must not win, although nothing is nearer.
    const std::vector<iVector2> tiles = {{5, 5}, {7, 5}, {6, 5}, {6, 6}, {4, 5}};
    const CursorScanPasses plain = GetCursorScanPasses(false, false);
    float best = kNoScore;
    const iVector2 right = ScanCursorCandidates({5, 5}, {1.0f, 0.0f}, tiles, plain, best, [](iVector2) { return false; });
    EXPECT_EQ(right, iVector2(6, 5));
    EXPECT_FLOAT_EQ(best, 90.0f);

    best = kNoScore;
    const iVector2 past = ScanCursorCandidates({5, 5}, {1.0f, 0.0f}, tiles, plain, best,
                                               [](iVector2 t) { return t == iVector2(6, 5); });
    // (6, 6) scores about 168 with its drift of one row, while (7, 5) scores 2 * 90 = 180, so the
    // diagonal tile comes next.
    EXPECT_EQ(past, iVector2(6, 6)) << "the blocked tile is passed over for the next best";

    best = kNoScore;
    // Upward, no tile lies ahead: the others are level with the cursor or below it.
    const iVector2 none = ScanCursorCandidates({5, 5}, {0.0f, -1.0f}, tiles, plain, best, [](iVector2) { return false; });
    EXPECT_EQ(none, iVector2(5, 5));
}

TEST(CursorCandidateScan, TheBiasedSearchFallsBackToItsSecondPass)
{
    // Three columns off is outside the first vertical pass (column limit 2), inside the second.
    const std::vector<iVector2> tiles = {{3, 4}};
    float best = kNoScore;
    // The offset's cosine with the downward step is 4 / 5, so the second pass also needs a
    // threshold below 0.8 to let it in.
    const iVector2 found = ScanCursorCandidates({0, 0}, {0.0f, 1.0f}, tiles, GetCursorScanPasses(true, true), best,
                                                [](iVector2) { return false; });
    EXPECT_EQ(found, iVector2(3, 4));
}

} // namespace
} // namespace vek
