/*
 * Checks the deck with seeded random numbers: the curve that weighs a card by its place in the
 * previous cycle, the promise kept over full cycles, one pinned order and the error of an empty
 * deck.
 */
#include "game/world/generator/ShuffleDeck.h"

#include "../../../support/ErrorOf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

TEST(ShuffleDeck, WeightByPlaceInThePreviousCycle)
{
    struct Case
    {
        float b, weight;
    };
    // The weights equal t * t * (3 - 2 * t) with t = 2 * b held to 0 to 1: b = 0.125 gives t =
    // 0.25 and 0.0625 * 2.5 = 0.15625.
    const Case cases[] = {
        {-0.1f, 0.0f},      {0.0f, 0.0f}, {0.125f, 0.15625f}, {0.25f, 0.5f}, {0.375f, 0.84375f},
        {0.49f, 0.998816f}, {0.5f, 1.0f}, {0.8f, 1.0f},       {1.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ShuffleDeckWeight(c.b), c.weight, 1e-6f) << "b = " << c.b;
}

TEST(ShuffleDeck, DealsEveryCardOncePerCycleAndNeverOpensWithTheCardThatClosed)
{
    Random random(2026, 99);
    ShuffleDeck<int> deck({0, 1, 2, 3, 4}, random, "five cards");
    // No card is -1, so the first cycle may open with any card.
    int closing = -1;
    for (int cycle = 0; cycle < 10000; ++cycle) {
        std::vector<int> seen(5, 0);
        for (int draw = 0; draw < 5; ++draw) {
            const int card = deck.Draw(random);
            if (draw == 0) {
                ASSERT_NE(card, closing) << "cycle " << cycle;
            }
            ++seen[card];
            closing = card;
        }
        ASSERT_EQ(seen, std::vector<int>(5, 1)) << "cycle " << cycle;
    }
}

// The construction's shuffle, then the refills' weighted draws, exactly as a seed replays them.
TEST(ShuffleDeck, ExactOrderOfThreeCardsForOneSeed)
{
    Random random(42, 42u * 16052147u);
    ShuffleDeck<char> deck({'a', 'b', 'c'}, random, "three cards");
    std::string dealt;
    for (int i = 0; i < 12; ++i)
        dealt += deck.Draw(random);
    // Read in cycles of three: abc, bac, acb, abc. Using the random numbers in another order may
    // change this text.
    EXPECT_EQ(dealt, "abcbacacbabc");
}

TEST(ShuffleDeck, DrawFromNoCardsNamesTheDeck)
{
    Random random(1, 2);
    ShuffleDeck<int> deck({}, random, "the Annexes of encounter \"wreck\"");
    EXPECT_EQ(test::ErrorOf([&] { deck.Draw(random); }),
              "Cannot draw from the Annexes of encounter \"wreck\": the list is empty.");
}

} // namespace
} // namespace vek
