/*
 * Checks the plain functions behind the loot menu's effects against worked numbers, with no menu,
 * HUD or frames involved. They map a rarity kind to its build-up, cue, shake and flash, turn
 * elapsed or remaining time into alpha and scale, and derive a record's kind from what it
 * contains.
 */
#include "game/menus/items/LootOpening.h"

#include "game/menus/frontend/ScreenFill.h"
#include "game/mission/objects/LootRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

TEST(LootOpening, EachRarityKindOpensWithItsOwnBuildUpAndFlash)
{
    // Kinds 1, 3 and kLootKindItem share the short quiet opening, but kind 1 alone also stops a
    // shake.
    const struct
    {
        int32_t kind;
        uint32_t flashColor;
        float countdown;
        const char* cue;
        bool flashes;
        bool stopsShake;
        float shake, flashOn, flashFade;
    } cases[] = {
        {0, 0xFF64FFFFu, 0.5f, "open_loot", true, false, 0.3f, 0.03f, 0.2f},
        {1, 0xFFFFFFFFu, 0.001f, "open_bag", false, true, 0.0f, 0.0f, 0.0f},
        {2, 0xFFFF64FFu, 1.0f, "open_rare_loot", true, false, 0.6f, 0.03f, 0.5f},
        {3, 0xFFFFFFFFu, 0.001f, "open_bag", false, false, 0.0f, 0.0f, 0.0f},
        {kLootKindItem, 0xFFFFFFFFu, 0.001f, "open_bag", false, false, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const LootOpening opening = GetLootOpening(c.kind);
        EXPECT_EQ(opening.flashColor, c.flashColor);
        EXPECT_FLOAT_EQ(opening.countdownSeconds, c.countdown);
        // Wrapped in a std::string so that the text is compared and not the pointers.
        EXPECT_EQ(std::string(opening.cue), c.cue);
        EXPECT_EQ(opening.flashes, c.flashes);
        EXPECT_EQ(opening.stopsShake, c.stopsShake);
        EXPECT_FLOAT_EQ(opening.shakeSeconds, c.shake);
        EXPECT_FLOAT_EQ(opening.flashOnSeconds, c.flashOn);
        EXPECT_FLOAT_EQ(opening.flashFadeSeconds, c.flashFade);
    }
}

TEST(LootOpening, TheFlashStaysOpaqueForAFifthOfItsFadeThenFallsOffQuadratically)
{
    EXPECT_EQ(FlashFadeAlpha(0.1f), 255u);
    // ((0.6 - 0.2) / 0.8 - 1)^2 = 0.25.
    EXPECT_EQ(FlashFadeAlpha(0.6f), 63u);
    // At the end the term is ((1.0 - 0.2) / 0.8 - 1)^2 = 0, so nothing of the flash remains.
    EXPECT_EQ(FlashFadeAlpha(1.0f), 0u);
}

TEST(LootOpening, AnEntryGrowsToFullSizeOverItsHighlightAndShrinksWhileBumped)
{
    EXPECT_FLOAT_EQ(LootItemScale(0.0f, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(LootItemScale(0.25f, 0.0f), 1.0f);
    // Beyond the highlight's range it stays at full size.
    EXPECT_FLOAT_EQ(LootItemScale(1.0f, 0.0f), 1.0f);
    // Halfway through the bump it is a tenth smaller; at its ends not at all.
    EXPECT_FLOAT_EQ(LootItemScale(0.25f, 0.04f), 0.9f);
    EXPECT_FLOAT_EQ(LootItemScale(0.25f, 0.08f), 1.0f);
    // 0.06 of 0.08 is three quarters of the bump, and 4 * 0.75 * 0.25 = 0.75 of the full tenth.
    // The curve is therefore a parabola; a straight ramp would give 0.5.
    EXPECT_NEAR(LootItemScale(0.25f, 0.06f), 1.0f - 0.1f * 0.75f, 1e-6f);
}

TEST(LootOpening, TheIconSwellsHalfwayThroughItsOpenFlash)
{
    EXPECT_FLOAT_EQ(LootIconGrowth(0.15f, 0.15f), 0.0f);
    EXPECT_FLOAT_EQ(LootIconGrowth(0.075f, 0.15f), 1.0f);
    EXPECT_FLOAT_EQ(LootIconGrowth(0.0f, 0.15f), 0.0f);
    // A flash length of 0 must yield no growth instead of dividing by it.
    EXPECT_FLOAT_EQ(LootIconGrowth(0.1f, 0.0f), 0.0f);
}

TEST(LootRecordKinds, ABagTakesTheBestRarityInsideAndOutOfRangeTypesCountAsCommon)
{
    LootRecord item;
    // A record without children is not a bag, so it gets the separate item kind whatever rarity it
    // carries.
    EXPECT_EQ(GetLootRarityKind(item), kLootKindItem);
    const struct
    {
        // The highest valid type wins, so {3, 2} gives 3. Types outside the range become 0 and are
        // not held to the nearest limit: {7, 1} gives 1, not 3.
        int32_t types[2];
        int32_t kind;
    } cases[] = {{{0, 0}, 0}, {{1, 0}, 1}, {{0, 2}, 2}, {{3, 2}, 3}, {{-4, 0}, 0}, {{7, 1}, 1}};
    for (const auto& c : cases) {
        LootRecord bag;
        for (int32_t type : c.types) {
            LootRecord child;
            child.rarityType = type;
            bag.children.push_back(child);
        }
        EXPECT_EQ(GetLootRarityKind(bag), c.kind) << c.types[0] << "," << c.types[1];
    }
    // Deeper bags count too.
    LootRecord inner;
    inner.children.resize(1);
    inner.children[0].rarityType = 2;
    LootRecord outer;
    outer.children.push_back(inner);
    // The outer bag's only child is itself a bag, so the 2 can only come from searching the levels
    // below.
    EXPECT_EQ(GetLootRarityKind(outer), 2);
}

} // namespace
} // namespace vek
