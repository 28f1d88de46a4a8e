/*
 * Checks how the rules turn a loaded map, the campaign's progress and its quests into bounds,
 * reputation totals, locks and map pointers. A test builds a small map with LoadMap, writes
 * progress straight into persistent or session, runs the rules and reads the outcome from the
 * nodes, the world, the session or the recorders. The map must be loaded before nodes are changed,
 * because the rules work on session.spaceMap in place. The marker tests add a ship, an open quest
 * and the node carrying its target's name, so pointers can be traced back to nodes.
 */
#include "game/space/rules/SpaceMapRules.h"

#include "../RecordingMapMarks.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/progress/AchievementCounterDefinition.h"
#include "engine/runtime/progress/AchievementDefinition.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/space/SpaceActor.h"

#include "../../../support/LogCapture.h"
#include "../navigation/NavigationFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace vek {
namespace {

using test::GraphNodeSpec;

// Two boarding locations worth 4 and 5 (one reputation per master loot), both counting towards
// "rules_reputation", and a bar.
constexpr const char* kEncounters =
    "<EncounterDefinitions>"
    "<Encounter><Name>rules_north</Name><MissionType>zarpo</MissionType>"
    "<ReputationAchievementCounter>rules_reputation</ReputationAchievementCounter>"
    "<MasterLoot><Loot>a</Loot><Loot>b</Loot><Loot>c</Loot><Loot>d</Loot></MasterLoot></Encounter>"
    "<Encounter><Name>rules_south</Name><MissionType>zarpo</MissionType>"
    "<ReputationAchievementCounter>rules_reputation</ReputationAchievementCounter>"
    "<MasterLoot><Loot>a</Loot><Loot>b</Loot><Loot>c</Loot><Loot>d</Loot><Loot>e</Loot></MasterLoot>"
    "</Encounter>"
    "<Encounter><Name>rules_bar</Name><MissionType>bar</MissionType>"
    "<MasterLoot><Loot>a</Loot></MasterLoot></Encounter>"
    "</EncounterDefinitions>";
constexpr const char* kCounters =
    "<AchievementDefinitions><Counter><Name>rules_reputation</Name></Counter></AchievementDefinitions>";

class SpaceMapRulesTest : public test::NavigationTest
{
protected:
    // The encounter table sits behind a static accessor, so it is filled once per suite, not per
    // test. The marker suite inherits this and runs it too.
    static void SetUpTestSuite()
    {
        test::MapBundle bundle;
        bundle.Write("Definitions/rules_encounters.xml", kEncounters);
        EncounterDefinition::GetTable().LoadFile("Definitions/rules_encounters.xml");
    }

    SpaceMapRulesTest()
    {
        bundle.Write("Definitions/rules_counters.xml", kCounters);
        counters.LoadFile("Definitions/rules_counters.xml");
        achievementTable.LoadFile("Definitions/rules_counters.xml");
        achievements.Init(counters, achievementTable);
    }

    SpaceActor& PlaceShip(const fpVector2& position)
    {
        SpaceActor& ship = world.AddActor("player_ship", position);
        world.SetPlayerShip(ship.id);
        return ship;
    }

    AssetHandler assets;
    DefinitionTable<AchievementCounterDefinition> counters{"AchievementDefinitions", "Counter", "Name", "",
                                                           1};
    DefinitionTable<AchievementDefinition> achievementTable{"AchievementDefinitions", "Achievement", "Name",
                                                            "", 1};
    AchievementProgress achievements;
    test::RecordingMapMarks status;
    // Declared last because its initialiser takes the members above, and so that it is destroyed
    // before them.
    SpaceMapRules rules{assets, world, status, achievements};
};

// The bounds are the box around the nodes and the origin, widened by 1440 left and right and by
// 960 above and below. With nodes up to (400, 300) the width is 400 + 2 * 1440 = 3280 and the
// height 300 + 2 * 960 = 2220.
TEST_F(SpaceMapRulesTest, BoundsKeepTheOriginInsideWithMargins)
{
    const struct
    {
        const char* label;
        std::vector<GraphNodeSpec> nodes;
        fpRect bounds;
    } cases[] = {
        {"no nodes", {}, {-1440.0f, -960.0f, 2880.0f, 1920.0f}},
        {"all positive",
         {{1, {100.0f, 50.0f}}, {2, {400.0f, 300.0f}}},
         {-1440.0f, -960.0f, 3280.0f, 2220.0f}},
        {"all negative", {{1, {-100.0f, -50.0f}}}, {-1540.0f, -1010.0f, 2980.0f, 1970.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LoadMap(c.nodes, {});
        rules.ComputeBounds();
        EXPECT_EQ(world.bounds, c.bounds);
    }
}

// Loading also recomputes the bounds: y runs from -160 to 220, so the box starts at -160 - 960 =
// -1120 and is 380 + 1920 = 2300 high. A territory without a map file must not keep the earlier
// map's nodes.
TEST_F(SpaceMapRulesTest, LoadingTheTerritoryMap)
{
    // The territory "rim" names the map "rim".
    bundle.Write(
        "rim.ge",
        test::GeneratedMapXml(
            {{40, {0.0f, 0.0f}}, {41, {320.0f, -160.0f}}, {42, {300.0f, 220.0f}}, {44, {960.0f, 0.0f}}}, {}));
    persistent->Territory = "rim";
    rules.LoadTerritoryMap();
    EXPECT_EQ(session.spaceMap.GetName(), "rim");
    EXPECT_EQ(session.spaceMap.GetNodes().size(), 4u);
    EXPECT_EQ(world.bounds, fpRect(-1440.0f, -1120.0f, 3840.0f, 2300.0f));

    test::LogCapture log;
    persistent->Territory = "nowhere";
    rules.LoadTerritoryMap();
    EXPECT_TRUE(session.spaceMap.GetNodes().empty());
    EXPECT_TRUE(log.Contains("nowhere"));
}

// The bar's 7 is left out, so 3 + 2 = 5 is earned of 4 + 5 = 9 possible. With both flags false the
// maxima of the locations are still written, but neither the session's pair nor the counter
// changes.
TEST_F(SpaceMapRulesTest, ReputationSumsTheBoardingLocations)
{
    LoadMap({{1, {}, "rules_north"}, {2, {}, "rules_south"}, {3, {}, "rules_bar"}, {4, {}, {}}}, {});
    persistent->Encounters["rules_north"].Reputation = 3;
    persistent->Encounters["rules_south"].Reputation = 2;
    persistent->Encounters["rules_bar"].Reputation = 7;

    rules.UpdateReputation(false, false);
    EXPECT_EQ(persistent->Encounters["rules_north"].MaxReputation, 4);
    EXPECT_EQ(persistent->Encounters["rules_south"].MaxReputation, 5);
    EXPECT_EQ(session.reputation, (std::array<int32_t, 2>{0, 0})) << "only revealGates stores them";
    EXPECT_EQ(achievements.GetCounterValue("rules_reputation"), 0);

    rules.UpdateReputation(true, true);
    EXPECT_EQ(session.reputation, (std::array<int32_t, 2>{5, 9}));
    EXPECT_EQ(achievements.GetCounterValue("rules_reputation"), 5);
}

// The sum runs over nodes, not distinct encounters: 3 + 3 = 6 earned and 4 + 4 = 8 possible.
TEST_F(SpaceMapRulesTest, EveryNodeOfALocationAddsIt)
{
    LoadMap({{1, {}, "rules_north"}, {2, {}, "rules_north"}}, {});
    persistent->Encounters["rules_north"].Reputation = 3;
    rules.UpdateReputation(true, true);
    EXPECT_EQ(session.reputation, (std::array<int32_t, 2>{6, 8}));
    EXPECT_EQ(achievements.GetCounterValue("rules_reputation"), 6);
}

// Adding 5 to the largest int32_t would overflow, which is undefined for signed integers, so the
// sum stops at the maximum. The earned value is not cut to the location's own maximum of 4 either.
TEST_F(SpaceMapRulesTest, EditedSavesSaturateInsteadOfWrapping)
{
    LoadMap({{1, {}, "rules_north"}, {2, {}, "rules_south"}}, {});
    persistent->Encounters["rules_north"].Reputation = std::numeric_limits<int32_t>::max();
    persistent->Encounters["rules_south"].Reputation = 5;
    rules.UpdateReputation(false, true);
    EXPECT_EQ(session.reputation[0], std::numeric_limits<int32_t>::max());
}

// The total rises from the stored 4 to 3 + 3 = 6, and a gate gets a stop when its requirement lies
// above the old total and not above the new one. Gates 5 and 6 at x 20 and 30 qualify; gate 4 was
// already reached, and node 6 is not revealed. The tour starts at the ship.
TEST_F(SpaceMapRulesTest, ARiseQueuesTheGatesItOpens)
{
    LoadMap({{1, {}, "rules_north"},
             {2, {}, "rules_south"},
             {3, {10.0f, 0.0f}, {}, 4},
             {4, {20.0f, 0.0f}, {}, 5},
             {5, {30.0f, 0.0f}, {}, 6},
             {6, {40.0f, 0.0f}, {}, 5}},
            {});
    for (SpaceMapNode& node : session.spaceMap.GetNodes())
        node.revealed = node.id != 6;
    PlaceShip({-5.0f, 0.0f});
    persistent->Encounters["rules_north"].Reputation = 3;
    persistent->Encounters["rules_south"].Reputation = 3;
    session.reputation[0] = 4;

    rules.UpdateReputation(false, true);
    EXPECT_EQ(world.cameraTargets, (std::vector<fpVector2>{{-5.0f, 0.0f}, {20.0f, 0.0f}, {30.0f, 0.0f}}));
    EXPECT_TRUE(world.tourPending);

    // No rise, no stops.
    world.cameraTargets.clear();
    // The first call stored 6 as the total, so the same progress makes no difference now.
    rules.UpdateReputation(false, true);
    EXPECT_TRUE(world.cameraTargets.empty());
}

// With no reputation earned, a gate of 4 opens only if the campaign lists its node under the
// current territory. Node 1 is listed under outer_rim alone, which must not count in rim, and 77
// matches no node on this map.
TEST_F(SpaceMapRulesTest, GatesTheCampaignOpenedStayOpen)
{
    LoadMap({{1, {}, {}, 4}, {2, {}, {}, 4}}, {});
    persistent->Territory = "rim";
    persistent->UnlockedNodes["rim"] = {2, 77};
    persistent->UnlockedNodes["outer_rim"] = {1};
    ASSERT_TRUE(Node(1).gateLocked);
    rules.UpdateReputation(false, false);
    EXPECT_TRUE(Node(1).gateLocked);
    EXPECT_FALSE(Node(2).gateLocked);
}

// Constructing rules is enough to connect it to the event. The counter takes the campaign's sum of
// 2, not the emitted 1, and the session's total stays 0, so a later update can still see the rise
// and queue its gates.
TEST_F(SpaceMapRulesTest, TheSessionEventRefreshesTheAchievements)
{
    LoadMap({{1, {}, "rules_north"}}, {});
    persistent->Encounters["rules_north"].Reputation = 2;
    session.reputationRaisedEvent.Emit(1);
    EXPECT_EQ(achievements.GetCounterValue("rules_reputation"), 2);
    EXPECT_EQ(session.reputation[0], 0);
}

// Node 2 is bound through its name and node 3 to nothing. Completing gold_rush is enough to free
// node 1, although this test never adds second_steps. A locked node also loses its pointer mark.
TEST_F(SpaceMapRulesTest, NodesFollowTheirQuests)
{
    // gold_rush and second_steps are bound to the raid and open only later; first_steps is bound to the
    // node named scout_wreck and is open from the start.
    for (const char* quest : {"first_steps", "salvage_run", "gold_rush"})
        persistent->Quests.EnsureQuest(const_string_ref(quest));
    LoadMap({{1, {}, "pirate_raid"}, {2, {}, {}, 0, "scout_wreck"}, {3, {}, {}}}, {});
    for (SpaceMapNode& node : session.spaceMap.GetNodes())
        node.pointerShown = true;

    rules.UpdateNodeQuests();
    EXPECT_TRUE(Node(1).questLocked);
    EXPECT_FALSE(Node(2).questLocked);
    EXPECT_FALSE(Node(3).questLocked);
    EXPECT_FALSE(Node(1).pointerShown);

    persistent->Quests.Find("gold_rush")->Completed = true;
    rules.UpdateNodeQuests();
    EXPECT_FALSE(Node(1).questLocked);
}

// The quest changes nothing until it is completed. fileEncounter keeps the name from the map, so
// it is still known after the swap.
TEST_F(SpaceMapRulesTest, QuestReplacementsRewriteTheEncounter)
{
    LoadMap({{1, {}, "rusty_bar"}}, {});
    persistent->Quests.EnsureQuest(const_string_ref("salvage_run"));
    rules.UpdateNodeQuests();
    EXPECT_EQ(Node(1).encounter, "rusty_bar");
    persistent->Quests.Find("salvage_run")->Completed = true;
    rules.UpdateNodeQuests();
    EXPECT_EQ(Node(1).encounter, "pirate_ambush");
    EXPECT_EQ(Node(1).fileEncounter, "rusty_bar");
}

// The territory is left to each test, since it decides whether the quest's target counts as being
// on this map or elsewhere.
class SpaceMapRulesMarkerTest : public SpaceMapRulesTest
{
protected:
    // first_steps points at scout_wreck in "outer_rim".
    void SetUp() override
    {
        persistent->Quests.EnsureQuest(const_string_ref("first_steps"));
        LoadMap({{1, {0.0f, 0.0f}},
                 {2, {100.0f, 0.0f}},
                 {3, {200.0f, 0.0f}},
                 {4, {300.0f, 0.0f}, {}, 0, "scout_wreck"}},
                {});
        PlaceShip({-5.0f, 0.0f});
    }

    void SetExits(const std::vector<ExitDestination>& exits) { session.spaceMap.SetExits(exits); }

    // Finds the node nearest to each recorded pointer, so a test compares readable text such as
    // "first_steps objective at n2" instead of positions.
    std::vector<std::string> PointerNodes() const
    {
        std::vector<std::string> names;
        for (const test::RecordingMapMarks::PointerRequest& pointer : status.pointers) {
            const SpaceMapNode* node = world.FindNearestNode(pointer.position);
            names.push_back(pointer.name + " " + pointer.definition + " at " + (node ? node->name : "?"));
        }
        return names;
    }
};

// The exit to outer_rim is listed second in the first case, so choosing n2 shows that the
// destination decides; list order only serves as the fallback.
TEST_F(SpaceMapRulesMarkerTest, AQuestElsewherePointsAtItsExit)
{
    const ExitDestination toRim{const_string_ref("n3"), const_string_ref("rim_arrival"),
                                const_string_ref("rim")};
    const ExitDestination toHome{const_string_ref("n2"), const_string_ref("home_dock"),
                                 const_string_ref("outer_rim")};
    const struct
    {
        const char* label;
        std::vector<ExitDestination> exits;
        std::vector<std::string> pointers;
    } cases[] = {
        {"the exit that leads there", {toRim, toHome}, {"first_steps objective at n2"}},
        {"else the first exit", {toRim}, {"first_steps objective at n3"}},
        {"no exit: no pointer", {}, {}},
    };
    persistent->Territory = "rim";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SetExits(c.exits);
        status.pointers.clear();
        rules.Update();
        EXPECT_EQ(PointerNodes(), c.pointers);
    }
}

// The first update raises Presentation to 2 and queues the ship and then the quest's node as
// stops. The pointer is requested again on the second update, so it does not depend on
// Presentation.
TEST_F(SpaceMapRulesMarkerTest, ANewQuestIsPresentedOnceWithACameraStop)
{
    persistent->Territory = "outer_rim";
    rules.UpdateQuestMarkers();
    EXPECT_EQ(PointerNodes(), std::vector<std::string>{"first_steps objective at scout_wreck"});
    EXPECT_TRUE(Node(4).pointerShown);
    EXPECT_EQ(persistent->Quests.Find("first_steps")->Presentation, 2);
    EXPECT_EQ(world.cameraTargets, (std::vector<fpVector2>{{-5.0f, 0.0f}, {300.0f, 0.0f}}));
    EXPECT_TRUE(world.tourPending);

    // Presented already: the pointer stays, no tour starts again.
    world.cameraTargets.clear();
    world.tourPending = false;
    status.pointers.clear();
    rules.UpdateQuestMarkers();
    EXPECT_EQ(status.pointers.size(), 1u);
    EXPECT_TRUE(world.cameraTargets.empty());
    EXPECT_FALSE(world.tourPending);
}

// The sample territory's own map, as a new campaign and then the won wreck leave the sample quests.
TEST_F(SpaceMapRulesMarkerTest, TheSampleQuestsAreMarkedOnTheirNodesOfTheSampleMap)
{
    for (const char* file : {"outer_rim.ge", "outer_rim_north.ge"}) {
        std::ifstream in(std::string(VEK_BUNDLE_DIR) + "/SpaceMaps/" + file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        bundle.Write(file, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // Replaces the four-node map from SetUp. The name check below keeps a failed load from showing
    // up merely as a missing pointer.
    persistent->Territory = "outer_rim";
    rules.LoadTerritoryMap();
    ASSERT_EQ(session.spaceMap.GetName(), "outer_rim");
    status.pointers.clear();
    rules.UpdateQuestMarkers();
    EXPECT_EQ(PointerNodes(), std::vector<std::string>{"first_steps objective at wreck_drift"});

    persistent->Quests.Find("first_steps")->Completed = true;
    persistent->Quests.EnsureQuest(const_string_ref("second_steps"));
    status.pointers.clear();
    rules.UpdateQuestMarkers();
    EXPECT_EQ(PointerNodes(), std::vector<std::string>{"second_steps objective at pirate_den"});
}

// Jump state 1 holds pointers back and state 2 lets them through. The list is not cleared in
// between, so its one entry comes from the second update.
TEST_F(SpaceMapRulesMarkerTest, NoPointersWhileAJumpLeaves)
{
    persistent->Territory = "outer_rim";
    world.jumpState = 1;
    rules.Update();
    EXPECT_TRUE(status.pointers.empty());
    world.jumpState = 2;
    rules.Update();
    EXPECT_EQ(status.pointers.size(), 1u);
}

// A node is found by its own name or through its encounter, and pirate_space leads to the
// pirate_raid node as well. An exit direction is a unit vector along an edge: from node 3 at (30,
// 40) to node 1 the offset is (-30, -40), its length 50, hence (-0.6, -0.8). Node 1 has two edges
// and the first listed, to node 2, gives its direction.
TEST_F(SpaceMapRulesTest, FindingNodesAndExitDirections)
{
    LoadMap({{1, {0.0f, 0.0f}}, {2, {0.0f, 50.0f}, "pirate_raid"}, {3, {30.0f, 40.0f}}, {4, {}}},
            {{1, 2}, {1, 3}, {3, 1}, {4, 99}});
    EXPECT_EQ(rules.FindNodeForEncounter("n3"), &Node(3));
    EXPECT_EQ(rules.FindNodeForEncounter("pirate_raid"), &Node(2));
    EXPECT_EQ(rules.FindNodeForEncounter("pirate_space"), &Node(2));
    EXPECT_EQ(rules.FindNodeForEncounter("nothing"), nullptr);

    EXPECT_EQ(rules.GetExitDirection(Node(1)), fpVector2(0.0f, 1.0f));
    EXPECT_EQ(rules.GetExitDirection(Node(3)), fpVector2(-0.6f, -0.8f));
    EXPECT_EQ(rules.GetExitDirection(Node(4)), fpVector2()) << "an edge off the map";
}

// The nodes are revealed by hand first, so the empty list comes from the call and not from the
// fresh map.
TEST_F(SpaceMapRulesTest, ClearReachabilityHidesEveryNode)
{
    LoadMap({{1, {}}, {2, {}}}, {});
    for (SpaceMapNode& node : session.spaceMap.GetNodes())
        node.revealed = true;
    rules.ClearReachability();
    EXPECT_TRUE(RevealedIds().empty());
}

} // namespace
} // namespace vek
