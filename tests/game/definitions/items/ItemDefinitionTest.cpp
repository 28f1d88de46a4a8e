/*
 * Checks how XML rows become item and hat definitions, and how the words for interactions and
 * object functions become numbers. The hat test loads a whole sample table, so its values have
 * already passed through inheritance between rows. The item tests parse inline XML straight into a
 * definition, which brings out the defaults, what a second parse keeps and the text of errors. The
 * looped checks print their row's name or input, so a failure tells which case broke.
 */
#include "game/definitions/items/HatDefinition.h"
#include "game/definitions/objects/InteractionType.h"
#include "game/definitions/objects/ObjectFunction.h"

#include "../../../support/ErrorOf.h"
#include "../../../support/XmlText.h"
#include "../SampleBundle.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vek {
namespace {

using Names = std::vector<const_string_ref>;
using Slots = std::vector<std::pair<std::string, int32_t>>;

Slots SlotsOf(const ItemDefinition& item)
{
    // Plain pairs in slot order bring the equality and printing that EXPECT_EQ needs.
    Slots slots;
    for (const LootTableSlot& slot : item.GetLoot().tables)
        slots.emplace_back(slot.table, slot.tier);
    return slots;
}

// Templates, overrides, overlays and "Inherit"="false", all on the sample hats.
TEST(HatDefinition, SampleRowsInheritOverrideAndResetTheirLists)
{
    test::SampleBundle bundle;
    const auto table = bundle.Load<HatDefinition>("HatDefinitions", "Hat", "Definitions/hats.xml");
    // golden_bowler and party_hat expect the same cost, quest and wear counters, but party_hat's
    // get counters hold a single entry of its own: a list can be reset while the other values
    // carry over. golden_bowler shows the opposite, with hats_collected kept ahead of
    // rare_hats_collected.
    const struct
    {
        const char* name;
        const char* character;
        float scale;
        float shopScale;
        int32_t tier;
        int32_t type;
        int32_t cost;
        const char* quest;
        bool buyOnce;
        Slots slots;
        const char* commonHat;
        Names wear;
        Names get;
    } cases[] = {
        {"bowler",
         "hat_bowler",
         50,
         80,
         1,
         kRarityDefault,
         60,
         "",
         true,
         {{"hats_common", 1}, {"shop_hats", 1}},
         "",
         {},
         {"hats_collected"}},
        {"golden_bowler",
         "hat_golden_bowler",
         50,
         80,
         3,
         kRarityRare,
         900,
         "gold_rush",
         true,
         {},
         "bowler",
         {"rare_hats_worn"},
         {"hats_collected", "rare_hats_collected"}},
        {"party_hat",
         "hat_party",
         50,
         70,
         3,
         kRarityMoney,
         900,
         "gold_rush",
         true,
         {},
         "bowler",
         {"rare_hats_worn"},
         {"party_hats_collected"}},
    };
    for (const auto& c : cases) {
        const auto hat = table->Find(c.name);
        // Ends the test on a missing row, since the checks below dereference the pointer.
        ASSERT_NE(hat, nullptr) << c.name;
        EXPECT_EQ(hat->GetBundle(), const_string_ref("base_game")) << c.name;
        EXPECT_EQ(hat->GetLocalizedClassId(), const_string_ref("item_class_hat")) << c.name;
        EXPECT_EQ(hat->GetCharacter(), const_string_ref(c.character)) << c.name;
        EXPECT_FLOAT_EQ(hat->GetScale(), c.scale) << c.name;
        EXPECT_FLOAT_EQ(hat->GetShopScale(), c.shopScale) << c.name;
        EXPECT_EQ(hat->GetRarity().Tier, c.tier) << c.name;
        EXPECT_EQ(hat->GetRarity().Type, c.type) << c.name;
        EXPECT_EQ(hat->GetLoot().cost, c.cost) << c.name;
        EXPECT_EQ(hat->GetLoot().questRequired, const_string_ref(c.quest)) << c.name;
        EXPECT_EQ(hat->GetLoot().buyOnce, c.buyOnce) << c.name;
        EXPECT_EQ(SlotsOf(*hat), c.slots) << c.name;
        EXPECT_EQ(hat->GetCommonHat(), const_string_ref(c.commonHat)) << c.name;
        EXPECT_EQ(hat->GetAchievementWearCounters(), c.wear) << c.name;
        EXPECT_EQ(hat->GetAchievementGetCounters(), c.get) << c.name;
    }
    // A template is no entry of its own: base_hat cannot be found, and the count covers just the
    // three hats above.
    EXPECT_EQ(table->Find("base_hat"), nullptr);
    EXPECT_EQ(table->GetCount(), 3u);
}

TEST(ItemDefinition, DefaultsAndRowsThatGiveLittle)
{
    // One item takes both rows in turn, so the second parse shows what survives from the first.
    ItemDefinition item;
    EXPECT_FLOAT_EQ(item.GetScale(), 60.0f);
    EXPECT_FLOAT_EQ(item.GetShopScale(), 60.0f);
    EXPECT_EQ(item.GetRarity().Tier, -1);
    EXPECT_EQ(item.GetRarity().Type, kRarityCommon);

    const auto document = test::ParseXml(
        "<Rows><Item><Character>crate</Character><Loot Reputation='5'><Table Name='junk' Tier='4'/>"
        "</Loot></Item><Item><Character Scale='30'/><Rarity/></Item></Rows>");
    item.Parse(document.child("Rows").first_child());
    EXPECT_EQ(item.GetCharacter(), const_string_ref("crate"));
    EXPECT_FLOAT_EQ(item.GetScale(), 60.0f);
    EXPECT_EQ(item.GetLoot().reputation, 5);
    EXPECT_EQ(SlotsOf(item), (Slots{{"junk", 4}}));

    item.Parse(document.child("Rows").last_child());
    EXPECT_TRUE(item.GetCharacter().empty()); // an empty element overrides
    EXPECT_FLOAT_EQ(item.GetScale(), 30.0f);
    // The second row has no Loot element, so the reputation stays at 5 from the first parse, while
    // the list of tables is emptied rather than carried over.
    EXPECT_EQ(item.GetLoot().reputation, 5);
    EXPECT_TRUE(SlotsOf(item).empty());
}

TEST(ItemDefinition, BadRowsFailWithTheirReason)
{
    // The first message spells out the path from the document's root, so the row has to sit under
    // HatDefinitions for the text to match.
    const struct
    {
        const char* xml;
        const char* message;
    } cases[] = {
        {"<HatDefinitions><Hat><Loot><Table Tier='1'/></Loot></Hat></HatDefinitions>",
         "Missing attribute: /HatDefinitions/Hat/Loot/Table/@Name"},
        {"<HatDefinitions><Hat><Rarity Type='legendary'/></Hat></HatDefinitions>",
         "Invalid rarity type: legendary"},
    };
    for (const auto& c : cases) {
        const auto document = test::ParseXml(c.xml);
        HatDefinition hat;
        EXPECT_EQ(test::ErrorOf([&] { hat.Parse(document.first_child().first_child()); }), c.message)
            << c.xml;
    }
}

TEST(InteractionTypes, ListsOrTheirWords)
{
    // The words are bits: talk is 1 and use is 2, so together they give 3. Both | and ; separate
    // words, blanks around a word are dropped and an empty piece is skipped. A repeated word sets
    // its bit once, so "use;;use" gives 2 and not 4. An unknown word adds nothing, and "Talk"
    // counts as unknown.
    const struct
    {
        const char* text;
        uint32_t expected;
    } cases[] = {
        {"talk|use", 3}, {" talk ; use ", 3}, {"talk;wave", 1}, {"", 0},
        {"none", 0},     {"damage|auto", 12}, {"Talk", 0},      {"use;;use", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseInteractionTypes(c.text, std::strlen(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(ObjectFunction, WordsMapExactly)
{
    // An unknown word gives 0, the same as "none" or an empty text, so the result alone cannot
    // tell "vendor" from no function. Case counts: "shop" is 9, "Shop" is 0.
    const struct
    {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"", 0},     {"none", 0},   {"generic", 1},     {"button", 2}, {"cover", 3},
        {"door", 4}, {"turret", 5}, {"console_map", 6}, {"loot", 7},   {"loot_hat", 8},
        {"shop", 9}, {"Shop", 0},   {"vendor", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseObjectFunction(c.text), c.expected) << '"' << c.text << '"';
}

} // namespace
} // namespace vek
