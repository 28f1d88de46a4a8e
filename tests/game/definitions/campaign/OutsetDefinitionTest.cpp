/*
 * Checks the rows that describe how a campaign starts: money, inventory size, crew, item lists,
 * completed quests and encounters, and the place on the map. The tests go from a bare row with
 * defaults, over the reading of crew levels and their errors, to rows laid over a template. Each
 * list decides by its own Inherit attribute whether the template's entries stay, independently of
 * the other lists and of the single values.
 */
#include "game/definitions/campaign/OutsetDefinition.h"

#include "../RowTable.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

using Outsets = test::RowTable<OutsetDefinition>;

// Fills each kind of list with at least one entry, so that the rows built on it can show what is
// kept and what is dropped.
const char kTemplateRow[] = R"(
<Outset><Name>start</Name><Money>500</Money><InventorySize>6</InventorySize>
  <Crewmates><Crew><Name>ada</Name><Weapon>pistol</Weapon><Utility1>medkit</Utility1></Crew>
    <Crew><Name>bo</Name></Crew></Crewmates>
  <Items><Item>scrap</Item></Items><Hats><Hat>cap</Hat></Hats><CompletedQuests><Quest>q1</Quest></CompletedQuests>
  <CompletedEncounters><Encounter Reputation="3">e1</Encounter></CompletedEncounters>
  <Territory>rim</Territory><SpaceMapPosition>dock</SpaceMapPosition></Outset>
)";

TEST(OutsetDefinition, AnEmptyRowHoldsTheDefaults)
{
    const Outsets table("OutsetDefinitions", "Outset", "<Outset><Name>bare</Name></Outset>");
    const OutsetDefinition& bare = table["bare"];
    EXPECT_EQ(bare.money, 0);
    EXPECT_EQ(bare.inventorySize, 0);
    EXPECT_TRUE(bare.crew.empty());
    EXPECT_TRUE(bare.items.empty());
    EXPECT_TRUE(bare.completedEncounters.empty());
    EXPECT_TRUE(bare.territory.empty());
}

TEST(OutsetDefinition, CrewLevelsSkipUntypedLevelsAndStoreMoneyUnclamped)
{
    const Outsets table("OutsetDefinitions", "Outset", R"(
<Outset><Name>rich</Name><Money>2000000</Money><Crewmates><Crew><Name>ada</Name><Utility2>shield</Utility2>
  <Level Type="combat">3</Level><Level Type="tech">0</Level><Level>5</Level><Level Type="tech">2</Level>
</Crew></Crewmates></Outset>)");
    const OutsetDefinition& rich = table["rich"];
    // The amount is stored as written; reading the row applies no upper limit.
    EXPECT_EQ(rich.money, 2000000);
    ASSERT_EQ(rich.crew.size(), 1u);
    const OutsetDefinition::Crewmate& ada = rich.crew[0];
    EXPECT_EQ(ada.name, "ada");
    EXPECT_EQ(ada.utility2, "shield");
    EXPECT_TRUE(ada.weapon.empty());
    // Four Level elements leave two entries: the 5 has no type and is skipped, and the two tech
    // levels share one key.
    ASSERT_EQ(ada.levels.size(), 2u);
    EXPECT_EQ(ada.levels.at(const_string_ref("combat")), 3);
    EXPECT_EQ(ada.levels.at(const_string_ref("tech")), 2); // the later one of a type wins
}

TEST(OutsetDefinition, ALevelThatIsNoIntegerStopsTheLoad)
{
    // The whole text must be a number that fits. A trailing letter, an empty text, a leading space
    // and a value above the 32-bit limit of 2147483647 are each refused and not read in part.
    for (const char* text : {"2x", "", " 2", "99999999999"}) {
        // The table is loaded in its constructor, so building the temporary is enough to trigger
        // the error.
        EXPECT_THROW(Outsets("OutsetDefinitions", "Outset",
                             std::string("<Outset><Name>a</Name><Crewmates><Crew><Level Type=\"t\">") + text +
                                 "</Level></Crew></Crewmates></Outset>"),
                     std::exception)
            << '"' << text << '"';
    }
}

TEST(OutsetDefinition, InheritDecidesWhetherTheTemplatesListsStay)
{
    const Outsets table("OutsetDefinitions", "Outset", std::string(kTemplateRow) + R"(
<Outset><Name>own_crew</Name><Template>start</Template>
  <Crewmates Inherit="false"><Crew><Name>cy</Name></Crew></Crewmates></Outset>
<Outset><Name>more_crew</Name><Template>start</Template><Crewmates><Crew><Name>cy</Name></Crew></Crewmates>
  <Items><Item>gem</Item></Items><Hats Inherit="false"/></Outset>
<Outset><Name>own_encounters</Name><Template>start</Template>
  <CompletedEncounters Inherit="false"><Encounter>e2</Encounter></CompletedEncounters><Money>7</Money></Outset>
)");
    const OutsetDefinition& own = table["own_crew"];
    // Inherit="false" drops ada and bo, yet money and territory below still come from the
    // template.
    ASSERT_EQ(own.crew.size(), 1u);
    EXPECT_EQ(own.crew[0].name, "cy");
    EXPECT_EQ(own.money, 500);
    EXPECT_EQ(own.territory, "rim");

    const OutsetDefinition& more = table["more_crew"];
    // Two inherited crewmates come first and the new one is added behind them: 2 + 1 = 3.
    ASSERT_EQ(more.crew.size(), 3u);
    EXPECT_EQ(more.crew[0].name, "ada");
    EXPECT_EQ(more.crew[0].weapon, "pistol");
    EXPECT_EQ(more.crew[1].name, "bo");
    EXPECT_EQ(more.crew[2].name, "cy");
    EXPECT_EQ(more.items, (std::vector<const_string_ref>{"scrap", "gem"}));
    // An empty element with Inherit="false" is the way to clear a list without giving new entries.
    EXPECT_TRUE(more.hats.empty());
    EXPECT_EQ(more.completedQuests, std::vector<const_string_ref>{"q1"});

    const OutsetDefinition& encounters = table["own_encounters"];
    ASSERT_EQ(encounters.completedEncounters.size(), 1u);
    EXPECT_EQ(encounters.completedEncounters[0].name, "e2");
    // The new encounter states no Reputation and gets 0, not the 3 of the template's entry.
    EXPECT_EQ(encounters.completedEncounters[0].reputation, 0);
    EXPECT_EQ(encounters.crew.size(), 2u);
    EXPECT_EQ(encounters.money, 7);
    EXPECT_EQ(encounters.spaceMapPosition, "dock");
    // The template's own record still holds its encounter, so replacing the list in a derived row
    // leaves the template unchanged.
    EXPECT_EQ(table["start"].completedEncounters[0].reputation, 3);
}

} // namespace
} // namespace vek
