/*
 * Pins down how rarity names, numbers and colours relate, and how a Rarity element changes an
 * existing record. Name parsing is strict and throws on an unknown word, while the lookups from
 * number to name or colour accept a number they don't know and return a neutral answer.
 */
#include "game/definitions/items/Rarity.h"
#include "../../../support/XmlText.h"
#include "engine/foundation/settings/CheckReleaseError.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(Rarity, TypeNamesMapBothWays)
{
    const struct
    {
        const char* name;
        int32_t type;
    } cases[] = {{"common", kRarityCommon},
                 {"default", kRarityDefault},
                 {"rare", kRarityRare},
                 {"money", kRarityMoney}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParseRarityType(c.name), c.type) << c.name;
        EXPECT_EQ(RarityTypeName(c.type), c.name);
    }
    EXPECT_EQ(ParseRarityType(""), kRarityCommon);
    EXPECT_EQ(RarityTypeName(4), "");
    EXPECT_EQ(RarityTypeName(-1), "");
}

TEST(Rarity, UnknownTypeNamesFail)
{
    // Matching is case-sensitive and does not trim, so "Rare" and " rare" are as unknown as
    // "epic". ADD_FAILURE is reached only if the parse returns normally.
    for (const char* name : {"Rare", "epic", " rare"}) {
        try {
            ParseRarityType(name);
            ADD_FAILURE() << name;
        } catch (const CheckReleaseError& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Invalid rarity type: ") + name);
        }
    }
}

TEST(Rarity, ElementKeepsWhatItDoesNotGive)
{
    // An absent Type keeps the rare set beforehand, but an empty Type is still parsed and becomes
    // common. For the first case Parse receives an empty node and changes nothing.
    const struct
    {
        const char* xml;
        int32_t tier;
        int32_t type;
    } cases[] = {
        {"<Item/>", 2, kRarityRare},
        {"<Item><Rarity/></Item>", 2, kRarityRare},
        {"<Item><Rarity Type='money'/></Item>", 2, kRarityMoney},
        {"<Item><Rarity Tier='5'/></Item>", 5, kRarityRare},
        {"<Item><Rarity Tier='0' Type='default'/></Item>", 0, kRarityDefault},
        {"<Item><Rarity Type=''/></Item>", 2, kRarityCommon},
    };
    for (const auto& c : cases) {
        const auto document = test::ParseXml(c.xml);
        Rarity rarity;
        // These values differ from a fresh record's -1 and common, so a Parse that reset the
        // fields would be noticed.
        rarity.Tier = 2;
        rarity.Type = kRarityRare;
        rarity.Parse(document.child("Item").child("Rarity"));
        EXPECT_EQ(rarity.Tier, c.tier) << c.xml;
        EXPECT_EQ(rarity.Type, c.type) << c.xml;
    }
    const Rarity fresh;
    EXPECT_EQ(fresh.Tier, -1);
    EXPECT_EQ(fresh.Type, kRarityCommon);
}

TEST(Rarity, ColoursByTypeWithTheCallersFallback)
{
    const Color4 fallback(0.1f, 0.2f, 0.3f, 0.4f);
    // Common has no colour of its own and shares the fallback with unknown numbers such as 9.
    EXPECT_EQ(RarityColor(kRarityCommon, fallback), fallback);
    EXPECT_EQ(RarityColor(kRarityDefault, fallback), Color4(0.7f, 0.7f, 0.7f, 1.0f));
    EXPECT_EQ(RarityColor(kRarityRare, fallback), Color4(1.0f, 0.44f, 0.78f, 1.0f));
    EXPECT_EQ(RarityColor(kRarityMoney, fallback), Color4(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(RarityColor(9, fallback), fallback);
}

} // namespace
} // namespace vek
