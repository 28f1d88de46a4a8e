/*
 * Checks how much reputation can be earned at most: for a single encounter, then over the maps of
 * several territories, and then with no territory at all. Maps and territories are written into a
 * MapBundle, while encounters and objectives come from the sample definitions or are filled in by
 * hand. The second test builds its expected sum with the function the first one checks.
 */
#include "game/menus/ranking/MaxReputation.h"

#include "engine/runtime/assets/AssetHandler.h"
#include "game/definitions/campaign/MissionObjectiveDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/space/TerritoryDefinition.h"

#include "../../../support/LogCapture.h"
#include "../../space/MapBundle.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

using test::MapXml;

std::string Node(int id, const char* encounter)
{
    return "<Node><Id>" + std::to_string(id) + "</Id><Encounter>" + encounter + "</Encounter></Node>";
}

TEST(MaxReputation, ABoardingEncounterOffersItsObjectivesReputationAndOnePerMasterLoot)
{
    test::MapBundle bundle; // the sample definitions
    const DefinitionTable<MissionObjectiveDefinition>& objectives = MissionObjectiveDefinition::GetTable();
    // The 22 below rests on this 10: the objectives give 10 + 0 + 10, the unknown one adding
    // nothing, and the two pieces of loot give 2. The number beside an objective's name does not
    // enter the sum.
    ASSERT_EQ(objectives.FindRecord("clear_the_deck")->reputation, 10);
    EncounterDefinition encounter;
    encounter.missionType = EncounterKind::Zarpo;
    encounter.missionObjectives = {{const_string_ref("clear_the_deck"), 0},
                                   {const_string_ref("no_such_objective"), 0},
                                   {const_string_ref("clear_the_deck"), 2}};
    encounter.masterLoot = {const_string_ref("bowler"), const_string_ref("bowler")};
    EXPECT_EQ(GetEncounterReputation(encounter, objectives), 22) << "an objective named twice counts twice";
    encounter.missionType = EncounterKind::Bar;
    EXPECT_EQ(GetEncounterReputation(encounter, objectives), 0) << "only boarding encounters offer any";
}

TEST(MaxReputation, EveryTerritorysMapCountsOncePerNodeAndABrokenMapAddsNothing)
{
    test::MapBundle bundle;
    // Node 5 names no encounter at all, which has to add nothing and must not end the count.
    bundle.Write("first.ge", MapXml(Node(1, "pirate_raid") + Node(2, "pirate_raid") + Node(3, "rusty_bar") +
                                    Node(4, "ghost_ship") + "<Node><Id>5</Id></Node>"));
    bundle.Write("second.ge", MapXml(Node(1, "pirate_raid")));
    // The elements are never closed, so this map cannot be parsed.
    bundle.Write("broken.ge", "<SpaceMap><Nodes>");
    bundle.Write("Definitions/test_territories.xml", R"(<?xml version='1.0'?>
<TerritoryDefinitions>
  <Territory><Name>one</Name><Map>first</Map></Territory>
  <Territory><Name>two</Name><Map>second</Map></Territory>
  <Territory><Name>lost</Name><Map>missing</Map></Territory>
  <Territory><Name>lost_again</Name><Map>missing</Map></Territory>
  <Territory><Name>damaged</Name><Map>broken</Map></Territory>
</TerritoryDefinitions>
)");
    DefinitionTable<TerritoryDefinition> territories("TerritoryDefinitions", "Territory", "Name", "", 0);
    territories.LoadFiles("Definitions/test_territories.xml");
    // All five rows have to load, or a shorter table could give the same sum without the bad maps
    // being tried.
    ASSERT_EQ(territories.GetCount(), 5u);
    const EncounterDefinition* raid = EncounterDefinition::GetTable().FindRecord("pirate_raid");
    ASSERT_NE(raid, nullptr);
    const int64_t perRaid = GetEncounterReputation(*raid, MissionObjectiveDefinition::GetTable());
    // With 0 per raid the sum below would hold even if no node were counted; with 12 it would be
    // 36.
    ASSERT_GT(perRaid, 0);

    test::LogCapture log;
    AssetHandler assets;
    EXPECT_EQ(ComputeMaxReputation(territories, assets), 3 * perRaid)
        << "the raid on two nodes of the first map and one of the second; the bar and the unknown name "
           "nothing";
    EXPECT_TRUE(log.Has({"'missing'"}));
    EXPECT_TRUE(log.Has({"'broken'"}));
    EXPECT_TRUE(log.Has({"'ghost_ship'"}));
    // Each line adds 1 or 0. The checks above show that such a line exists, but not that there is
    // just one.
    size_t missingLines = 0;
    for (const std::string& line : log.Lines())
        missingLines += line.find("'missing'") != std::string::npos;
    EXPECT_EQ(missingLines, 1u) << "a map two territories name is logged once";
}

TEST(MaxReputation, NoTerritoriesOfferNothing)
{
    test::MapBundle bundle;
    // No file is loaded into the table, so it has no rows.
    DefinitionTable<TerritoryDefinition> territories("TerritoryDefinitions", "Territory", "Name", "", 0);
    AssetHandler assets;
    EXPECT_EQ(ComputeMaxReputation(territories, assets), 0);
}

} // namespace
} // namespace vek
