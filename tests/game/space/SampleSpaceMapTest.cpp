/*
 * Loads the sample territories' maps and checks that the separate definitions agree with them:
 * start nodes, exits, encounters, locations and space characters are linked by name, and a
 * misspelt name breaks the link. The definitions are loaded once for the suite. The first two
 * tests turn a territory into a SpaceMap through the fixture's Load, and the third reads only
 * definition tables.
 */
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/campaign/SpaceLocationDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/space/SpaceActorDefinition.h"
#include "game/space/SpaceCharacterDefinition.h"
#include "game/space/SpaceMap.h"
#include "game/space/SpaceMapAsset.h"
#include "game/space/TerritoryDefinition.h"

#include "../../support/LogCapture.h"
#include "../definitions/SampleBundle.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vek {
namespace {

class SampleSpaceMapTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        test::LoadSampleDefinitions();
        RegisterAssetType<SpaceMapAsset>("SpaceMap");
    }

    // The exits belong to the territory definition, so they are handed to the map after it loads;
    // the FindExit checks below depend on this step.
    SpaceMap Load(const TerritoryDefinition& territory)
    {
        SpaceMap map;
        map.Load(territory.Map.str(), m_assets);
        map.SetExits(territory.ExitDestinations);
        return map;
    }

    // Built before m_assets and destroyed after it, as members follow declaration order, so the
    // bundle is there for as long as the handler that loads the maps.
    test::SampleBundle m_bundle;
    AssetHandler m_assets;
};

// Every territory's map holds its start node, the ends of its edges and its exits' nodes, each exit leads
// to a node of its territory, and no node names an unknown encounter.
TEST_F(SampleSpaceMapTest, EveryTerritoryIsConsistentWithItsMap)
{
    const DefinitionTable<TerritoryDefinition>& territories = TerritoryDefinition::GetTable();
    // A fixed count keeps the loop from passing over an empty table, and has to change when a
    // sample territory is added.
    ASSERT_EQ(territories.GetCount(), 2u);
    // The capture starts before the first load because the loop does not look at encounters
    // itself: an unknown one has to show up as a line in the asset log.
    test::LogCapture log(LogChannel::kAssets);
    for (size_t i = 0; i < territories.GetCount(); ++i) {
        const TerritoryDefinition& territory = *territories.GetAt(i);
        SCOPED_TRACE(territory.GetName().str());
        const SpaceMap map = Load(territory);
        EXPECT_NE(map.FindNodeByName(territory.StartNode.view()), nullptr);
        std::set<int32_t> ids;
        std::set<std::string> names;
        for (const SpaceMapNode& node : map.GetNodes()) {
            EXPECT_TRUE(ids.insert(node.id).second) << node.id;
            EXPECT_TRUE(names.insert(node.name).second) << node.name;
        }
        for (const SpaceMapEdge& edge : map.GetEdges())
            EXPECT_TRUE(map.FindNodeById(edge.first) && map.FindNodeById(edge.second))
                << edge.first << "-" << edge.second;
        for (const ExitDestination& exit : territory.ExitDestinations) {
            // An exit names its node while FindExit takes an id, so the node is looked up first,
            // and the assertion stops the test before a null pointer is used.
            const SpaceMapNode* from = map.FindNodeByName(exit.fromNode.view());
            ASSERT_NE(from, nullptr) << exit.fromNode.str();
            EXPECT_EQ(map.FindExit(from->id)->toNode, exit.toNode);
            const std::shared_ptr<TerritoryDefinition> to = territories.Find(exit.toTerritory);
            ASSERT_NE(to, nullptr) << exit.toTerritory.str();
            EXPECT_NE(Load(*to).FindNodeByName(exit.toNode.view()), nullptr) << exit.toNode.str();
        }
    }
    // The streamed message is evaluated only when the expectation fails, so Lines()[0] is not
    // reached with an empty log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
}

TEST_F(SampleSpaceMapTest, TheOuterRimHasItsVariantAGateAndTheTwoPirateStops)
{
    const SpaceMap map = Load(*TerritoryDefinition::GetTable().Find("outer_rim"));
    EXPECT_EQ(map.GetNodes().size(), 16u) << "thirteen nodes and the three of the northern variant";
    const SpaceMapNode* dock = map.FindNodeByName("home_dock");
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->id, 10);
    EXPECT_NE(map.FindNodeByName("11"), nullptr) << "the nameless node";
    EXPECT_NE(map.FindNodeByName("far_beacon"), nullptr);

    const SpaceMapNode* derelict = map.FindNodeByName("derelict");
    ASSERT_NE(derelict, nullptr);
    EXPECT_TRUE(derelict->gateLocked);
    EXPECT_EQ(derelict->requiredReputation, 2);
    EXPECT_NE(SpaceLocationDefinition::GetTable().Find("derelict"), nullptr);

    std::set<std::string> pirateEncounters;
    for (const SpaceMapNode& node : map.GetNodes()) {
        const std::shared_ptr<EncounterDefinition> encounter =
            EncounterDefinition::GetTable().Find(node.encounter);
        // Find gives null for a node without a known encounter, hence the test before
        // sharedLocationName is read.
        if (encounter && encounter->sharedLocationName == const_string_ref("pirate_space")) {
            EXPECT_TRUE(node.boarding) << node.name;
            pirateEncounters.insert(node.encounter);
        }
    }
    EXPECT_EQ(pirateEncounters, (std::set<std::string>{"pirate_ambush", "pirate_raid"}));
    const SpaceMapNode* bar = map.FindNodeByName("rusty_bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->encounter, "rusty_bar");
    EXPECT_FALSE(bar->boarding);

    // Pointers are compared, so the exit must be the very node object of this map and not one with
    // an equal name.
    EXPECT_EQ(map.FindExitNodeToTerritory("rim", false), map.FindNodeByName("rim_gate"));
    const SpaceMap rim = Load(*TerritoryDefinition::GetTable().Find("rim"));
    const ExitDestination* reset = rim.FindExit(rim.FindNodeByName("edge_of_space")->id);
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(reset->resetProgress);
    EXPECT_FALSE(rim.FindExit(rim.FindNodeByName("rim_arrival")->id)->resetProgress);
}

// The ship, the locations and the encounters name space characters that exist.
TEST_F(SampleSpaceMapTest, TheMapsFiguresHaveTheirSpaceCharacters)
{
    const DefinitionTable<SpaceCharacterDefinition>& characters = SpaceCharacterDefinition::GetTable();
    // The link has two steps: the constants name an actor, and the actor names the space
    // character.
    const std::shared_ptr<SpaceActorDefinition> ship =
        SpaceActorDefinition::GetTable().Find(Constants::GetDefault().spaceShip);
    ASSERT_NE(ship, nullptr);
    EXPECT_NE(characters.Find(ship->character), nullptr);
    for (const auto& location : SpaceLocationDefinition::GetTable().GetDefinitions())
        EXPECT_NE(characters.Find(static_cast<const SpaceLocationDefinition&>(*location).SpaceCharacter),
                  nullptr)
            << location->GetName().str();
    for (const char* encounter : {"pirate_raid", "pirate_ambush", "rusty_bar"})
        EXPECT_NE(characters.Find(EncounterDefinition::GetTable().Find(encounter)->spaceCharacter), nullptr)
            << encounter;
    EXPECT_EQ(characters.Find("Space/derelict")->effects.size(), 1u) << "its own glow only";
    EXPECT_EQ(characters.Find("Space/pirate_ship")->effects.size(), 2u) << "the template's glow and its own";
}

} // namespace
} // namespace vek
