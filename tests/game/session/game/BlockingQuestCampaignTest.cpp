#include "engine/runtime/work/WorkQueues.h"
#include "game/battle/Simulator.h"
#include "game/definitions/campaign/MissionObjectiveDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/mission/flow/EncounterSimulator.h"
#include "game/mission/flow/QuestSimulator.h"
#include "game/session/campaign/QuestState.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/tilemap/TileMap.h"

#include "../../definitions/RowTable.h"
#include "../GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace vek {
namespace {

// A campaign whose one quest starts by itself and keeps the crew off the map until its encounter is won.
const char kQuests[] = R"(
<Quest><Name>aboard</Name><Encounter>scout_wreck</Encounter><AutoStart>true</AutoStart>
  <BlocksSpaceMap>true</BlocksSpaceMap><MapConversation>intro</MapConversation></Quest>
)";

class BlockingQuestCampaignTest : public test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The new campaign's record keeps the test set; the game reads its quests from there.
        std::destroy_at(&persistent->Quests);
        std::construct_at(&persistent->Quests, m_quests.Table(), MissionObjectiveDefinition::GetTable(),
                          EncounterDefinition::GetTable());
    }
    // One engine tick: the worker's results reach the main thread, then the game updates.
    void Tick()
    {
        while (GetThreadedWorkQueue()->IsBusy())
            std::this_thread::yield();
        GetPumpedWorkQueue()->Pump();
        Frame(m_time += test::kFrameTime);
    }

    double m_time = 10.0;

private:
    test::RowTable<QuestDefinition> m_quests{"QuestDefinitions", "Quest", kQuests};
};

// The whole way from the new campaign's build: the battle start asks for the quest's encounter instead of
// the map or the crew's own ship, and the wreck loads and docks with the leader aboard; the quest keeps the
// map shut until the wreck is won.
TEST_F(BlockingQuestCampaignTest, ANewCampaignGoesStraightIntoTheBlockingQuestsEncounter)
{
    Make();
    if (game->IsCutscenePlaying())
        game->OnCutsceneFinished();
    GameSession& session = game->GetSession();
    World& world = game->GetWorld();
    QuestSimulator& quests = game->GetSimulator().GetQuestSimulator();
    EXPECT_GT(session.GetPersistent().Quests.Find("aboard")->Presentation, 0) << "started by itself";
    for (int i = 0; i < 900 && world.EncounterState != EncounterSimulator::kStateUnderWay; ++i) {
        ASSERT_FALSE(session.IsOnSpaceMap()) << "frame " << i;
        Tick();
    }
    ASSERT_EQ(world.EncounterState, EncounterSimulator::kStateUnderWay);
    ASSERT_NE(world.CurrentEncounter, nullptr);
    EXPECT_EQ(world.CurrentEncounter->GetName().view(), "scout_wreck");
    EXPECT_EQ(world.FindTileMapById(world.PlayerShipId), nullptr);
    const TileMap* wreck = nullptr;
    world.Registry.TileMaps.ForEach([&](TileMap& map) { wreck = &map; });
    ASSERT_NE(wreck, nullptr);
    const Actor* leader = world.Registry.FindActor(world.LeaderActorId);
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(world.GetTileMapIdAtEntity(*leader), wreck->Id);
    ASSERT_NE(quests.FindMapBlockingQuest(), nullptr);
    EXPECT_EQ(quests.FindMapBlockingQuest()->GetName().view(), "aboard");

    session.GetPersistent().Encounters[world.CurrentEncounter->sharedLocationName.str()].Completed = true;
    quests.RefreshQuestStates();
    EXPECT_TRUE(session.GetPersistent().Quests.IsCompleted("aboard"));
    EXPECT_EQ(quests.FindMapBlockingQuest(), nullptr);
}

} // namespace
} // namespace vek
