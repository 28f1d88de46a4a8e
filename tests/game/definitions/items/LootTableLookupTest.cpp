/*
 * Tests the parsing of loot definitions and the index that finds items of several kinds by name,
 * or by loot table and tier. The rows are parsed into tables first and Build then files them. The
 * entries of the lookup point back at the definitions in those tables, so the tables must outlive
 * it. Names share one space across the kinds, and a clash stops the build. The last test checks
 * the text report of drop chances, with excluded items taken into account.
 */
#include "game/definitions/items/LootTableLookup.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "game/definitions/items/LootDefinition.h"

#include "../../../support/ErrorOf.h"
#include "../LootItemTables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// Keeps the order and the repeats of the entries, since both are part of what the tests compare.
std::vector<std::string> NamesOf(const LootTierEntries& entries)
{
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.emplace_back(entry->GetName().view());
    return names;
}

TEST(LootDefinition, ContentGroupsAndTheirDefaults)
{
    // The template holds two content groups, the second of them empty. The row "inherits" gives no
    // content and takes over both. The row "replaces" gives an empty LootContent, which counts as
    // a value of its own and clears the groups.
    const test::LootItemTables tables(R"(
<Loot Abstract="true"><Name>base</Name><Money>5</Money>
  <LootContent><Tables><Table Name="guns" Weight="2" TierBias="1" TierMinRange="0" TierMaxRange="2"/>
    <Table Name=""/></Tables><Tables/></LootContent>
  <FallbackContent><Tables><Table Name="hats"/></Tables></FallbackContent></Loot>
<Loot><Name>inherits</Name><Template>base</Template><Crew>2</Crew><Quest>q</Quest><Container>1</Container></Loot>
<Loot><Name>replaces</Name><Template>base</Template><LootContent/></Loot>
)");
    const LootDefinition& inherits = tables.loot["inherits"];
    EXPECT_EQ(inherits.money, 5);
    EXPECT_EQ(inherits.crew, 2);
    EXPECT_EQ(inherits.quest, const_string_ref("q"));
    EXPECT_TRUE(inherits.container);
    ASSERT_EQ(inherits.lootContent.size(), 2u);
    ASSERT_EQ(inherits.lootContent[0].size(), 2u);
    // An empty Tables element still makes a group, so the positions of the groups match the row.
    EXPECT_TRUE(inherits.lootContent[1].empty());
    const LootTableChoice& guns = inherits.lootContent[0][0];
    EXPECT_EQ(guns.name, "guns");
    EXPECT_FLOAT_EQ(guns.weight, 2.0f);
    EXPECT_EQ(guns.tierBias, 1);
    EXPECT_EQ(guns.tierMinRange, 0);
    EXPECT_EQ(guns.tierMaxRange, 2);
    // A choice may have an empty name. With no other attributes its weight is 0 and both ends of
    // its tier range are 10000.
    const LootTableChoice& nothing = inherits.lootContent[0][1];
    EXPECT_EQ(nothing.name, "");
    EXPECT_FLOAT_EQ(nothing.weight, 0.0f);
    EXPECT_EQ(nothing.tierMinRange, 10000);
    EXPECT_EQ(nothing.tierMaxRange, 10000);
    EXPECT_EQ(inherits.fallbackContent.size(), 1u);
    EXPECT_TRUE(tables.loot["replaces"].lootContent.empty());
    // Fallback content is inherited on its own, so emptying the loot content does not touch it.
    EXPECT_EQ(tables.loot["replaces"].fallbackContent.size(), 1u);

    // Leaving out the Name attribute is an error, unlike the empty name accepted above.
    EXPECT_THAT(test::ErrorOf([] {
                    test::LootItemTables broken("<Loot><Name>b</Name><LootContent><Tables><Table Weight='1'/>"
                                                "</Tables></LootContent></Loot>");
                }),
                testing::HasSubstr("Missing attribute: "));
}

TEST(LootTableLookup, IndexesEveryItemKindByNameAndByTableAndTier)
{
    // One item of each kind. pistol is listed twice for guns tier 1 and once for tier 3, and kit
    // shares tier 1 with it.
    const test::LootItemTables tables(
        "<Loot><Name>box</Name><Loot><Table Name='crates' Tier='1'/></Loot></Loot>",
        "<Weapon><Name>pistol</Name><Loot><Table Name='guns' Tier='1'/><Table Name='guns' Tier='3'/>"
        "<Table Name='guns' Tier='1'/></Loot></Weapon>",
        "<Utility><Name>kit</Name><Loot><Table Name='guns' Tier='1'/></Loot></Utility>",
        "<Treasure><Name>gold</Name></Treasure>", "<Hat><Name>bowler</Name></Hat>");
    LootTableLookup lookup;
    lookup.Build(tables.Sources());
    // These checks compare addresses, so an entry has to refer to the definition in the table and
    // not to a copy. The pointer for another kind stays null, as the loot pointer of pistol shows.
    EXPECT_EQ(lookup.Find("box")->loot, tables.loot.Table().Find("box").get());
    EXPECT_EQ(lookup.Find("pistol")->weapon, tables.weapons.Table().Find("pistol").get());
    EXPECT_EQ(lookup.Find("pistol")->loot, nullptr);
    EXPECT_EQ(lookup.Find("kit")->utility, tables.utilities.Table().Find("kit").get());
    EXPECT_EQ(lookup.Find("gold")->treasure, tables.treasure.Table().Find("gold").get());
    EXPECT_EQ(lookup.Find("bowler")->hat, tables.hats.Table().Find("bowler").get());
    EXPECT_EQ(&lookup.Find("bowler")->GetItem(), lookup.Find("bowler")->item);

    // A name that is not found gives an entry with a null item and an empty name, not a null
    // pointer, so a caller has to test item. Case matters, which is why "Pistol" is missing.
    for (const char* missing : {"", "Pistol", "nothing"}) {
        const LootTableEntry* entry = lookup.Find(missing);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->item, nullptr);
        EXPECT_EQ(entry->GetName(), const_string_ref());
    }
    // Repeats are kept, so pistol has two of the three places in this tier. The weapon entries
    // come before the utility.
    EXPECT_EQ(NamesOf(lookup.GetTierEntries("guns", 1)),
              (std::vector<std::string>{"pistol", "pistol", "kit"}));
    EXPECT_EQ(NamesOf(lookup.GetTierEntries("guns", 3)), std::vector<std::string>{"pistol"});
    // A gap between two used tiers and a table that no item lists both give an empty list.
    EXPECT_TRUE(lookup.GetTierEntries("guns", 2).empty());
    EXPECT_TRUE(lookup.GetTierEntries("hats", 1).empty());

    // Works on a copy, so the entry inside the lookup keeps its pointers.
    LootTableEntry cleared = *lookup.Find("pistol");
    cleared.Clear();
    EXPECT_EQ(cleared.weapon, nullptr);
    EXPECT_EQ(cleared.GetName(), const_string_ref());
}

TEST(LootTableLookup, TwoItemsOfOneNameFailTheBuild)
{
    // The two rows are of different kinds and would be fine in their own tables. They clash only
    // in the shared index.
    const test::LootItemTables tables("", "<Weapon><Name>flare</Name></Weapon>",
                                      "<Utility><Name>flare</Name></Utility>");
    LootTableLookup lookup;
    try {
        lookup.Build(tables.Sources());
        // Ends the test when Build does not throw, so the check after the catch block runs only
        // after a failed build.
        FAIL() << "no error";
    } catch (const CheckReleaseError& error) {
        EXPECT_THAT(error.what(),
                    testing::HasSubstr("Found two loot objects with the same name: flare. Names must "
                                       "be unique even across type of loot, e.g. weapons and "
                                       "utilities."));
    }
    // Neither flare can be found after the failure, not even the one that was read first.
    EXPECT_EQ(lookup.Find("flare")->item, nullptr);
}

TEST(LootTableLookup, DropChanceReport)
{
    // In table 0 guns is the only choice, so it has the full weight, split evenly between pistol
    // and smg at 50% each. In table 1 the weights 1, 1 and 2 add up to 4, which gives 25% each to
    // mixed and to the empty name, shown as <nothing>. The other half belongs to unknown, which no
    // item lists and which gets no row.
    const test::LootItemTables tables(
        R"(
<Loot><Name>crate</Name><LootContent>
  <Tables><Table Name="guns" Weight="2"/></Tables>
  <Tables><Table Name="mixed" Weight="1" TierMinRange="0" TierMaxRange="1"/><Table Name="" Weight="1"/>
    <Table Name="unknown" Weight="2"/></Tables>
  <Tables><Table Name="guns"/></Tables>
</LootContent></Loot>
<Loot><Name>fallback_only</Name><FallbackContent><Tables><Table Name="guns" Weight="1"/></Tables></FallbackContent>
</Loot>)",
        "<Weapon><Name>pistol</Name><Loot><Table Name='guns' Tier='1'/>"
        "<Table Name='mixed' Tier='1'/></Loot></Weapon>"
        "<Weapon><Name>smg</Name><Loot><Table Name='guns' Tier='1'/></Loot></Weapon>"
        "<Weapon><Name>rifle</Name><Loot><Table Name='mixed' Tier='2'/></Loot></Weapon>"
        "<Weapon><Name>cannon</Name><Loot><Table Name='mixed' Tier='3'/></Loot></Weapon>");
    LootTableLookup lookup;
    lookup.Build(tables.Sources());
    // The range of mixed runs from the target tier to one above it. For target 1 that is tiers 1
    // and 2: pistol at 1 is excluded, so rifle at 2 gets the whole 25%. For target 2 it is tiers 2
    // and 3: cannon at 3 is excluded, so rifle gets 25% again. For target 3 only cannon is in
    // reach and rifle drops to 0%.
    const std::string report = lookup.ComposeDropChanceReport(tables.loot.Table(), {"cannon", "pistol"});
    // Table 0: the excluded pistol still takes its part of a tier that holds an item that is not.
    // Table 1: the "mixed" quarter goes to the tiers around the target that hold an item not excluded,
    // halved by distance, so only the rifle's tier 2 gets it, and at offset 3 it goes nowhere. The
    // weightless last group and the loot with only fallback content are not shown.
    const std::string expected =
        "\n---------------------------\ncrate\n---------------------------\n"
        "Table 0\n"
        "                     -Item-      Tier 1      Tier 2      Tier 3      Containers\n"
        "                    pistol*     50.000%     50.000%     50.000%      guns \n"
        "                       smg      50.000%     50.000%     50.000%      guns \n"
        "Table 1\n"
        "                     -Item-      Tier 1      Tier 2      Tier 3      Containers\n"
        "                     rifle      25.000%     25.000%      0.000%      mixed \n"
        "                 <nothing>      25.000%     25.000%     25.000%      \n";
    // Compares the whole text, so column widths, the space after a container name and the star on
    // the excluded pistol count too.
    EXPECT_EQ(report, expected);
}

} // namespace
} // namespace vek
