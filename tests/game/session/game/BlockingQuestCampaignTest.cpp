#include "engine/runtime/work/WorkQueues.h"
#include "game/battle/Simulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/campaign/MissionObjectiveDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/ObjectFunction.h"
#include "game/mission/flow/EncounterSimulator.h"
#include "game/mission/flow/QuestSimulator.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/campaign/QuestState.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/GameObject.h"
#include "game/world/tilemap/TileMap.h"

#include "../../definitions/RowTable.h"
#include "../GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

namespace vek {
namespace {

// The quest's encounter, and whether its ship has a player start of its own.
struct Case
{
    const char* encounter;
    bool ownStart;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.encounter;
}

// A campaign whose one quest starts by itself and keeps the crew off the map until its encounter is won.
std::string QuestRows(const char* encounter)
{
    return std::string("<Quest><Name>aboard</Name><Encounter>") + encounter +
           "</Encounter><AutoStart>true</AutoStart><BlocksSpaceMap>true</BlocksSpaceMap>"
           "<MapConversation>intro</MapConversation></Quest>";
}

class BlockingQuestCampaignTest : public test::GameFixture, public ::testing::WithParamInterface<Case>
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
    // The live crew actor of the world with that definition name; null when there is none.
    static const Actor* CrewActor(const World& world, const std::string& name)
    {
        for (const uint32_t id : world.CrewIds) {
            const Actor* actor = world.Registry.FindActor(id);
            if (actor && actor->RemovalState == 0 && actor->ActorDef &&
                actor->ActorDef->GetName().view() == name)
                return actor;
        }
        return nullptr;
    }
    static GameObject* MapConsole(World& world)
    {
        GameObject* found = nullptr;
        world.Registry.GameObjects.ForEach([&](GameObject& object) {
            if (object.Definition && object.Definition->objectFunction == kObjectFunctionConsoleMap)
                found = &object;
        });
        return found;
    }
    static bool FailCuePlayed(const GameSession& session)
    {
        return std::ranges::any_of(session.soundRequests, [](const SoundRequest& sound) {
            return sound.cue.view() == "interaction_fail";
        });
    }

    double m_time = 10.0;

private:
    test::RowTable<QuestDefinition> m_quests{"QuestDefinitions", "Quest", QuestRows(GetParam().encounter)};
};

// The whole way from the new campaign's build: the battle start asks for the quest's encounter instead of
// the map, the encounter loads and gets under way, and the whole crew of the record stands aboard a ship:
// the encounter's at its own player start, else the crew's own, which then docks with it at once. The quest
// keeps the map shut until the encounter is won.
TEST_P(BlockingQuestCampaignTest, ANewCampaignGoesStraightIntoTheBlockingQuestsEncounterWithItsWholeCrew)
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
    EXPECT_EQ(world.CurrentEncounter->GetName().view(), GetParam().encounter);
    const TileMap* own = world.FindTileMapById(world.PlayerShipId);
    EXPECT_EQ(own == nullptr, GetParam().ownStart);
    const TileMap* encounter = nullptr;
    world.Registry.TileMaps.ForEach([&](TileMap& map) {
        if (map.Id != world.PlayerShipId)
            encounter = &map;
    });
    ASSERT_NE(encounter, nullptr);
    const uint32_t aboard = GetParam().ownStart ? encounter->Id : world.PlayerShipId;
    const ItemPool& crew = session.GetPersistent().Items.Crew;
    ASSERT_FALSE(crew.Entries.empty());
    for (const ItemPool::Entry& entry : crew.Entries) {
        const Actor* actor = CrewActor(world, entry.Name);
        ASSERT_NE(actor, nullptr) << entry.Name;
        EXPECT_EQ(world.GetTileMapIdAtEntity(*actor), aboard) << entry.Name;
    }
    const Actor* leader = world.Registry.FindActor(world.LeaderActorId);
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(world.GetTileMapIdAtEntity(*leader), aboard);
    ASSERT_NE(quests.FindMapBlockingQuest(), nullptr);
    EXPECT_EQ(quests.FindMapBlockingQuest()->GetName().view(), "aboard");

    GameObject* console = GetParam().ownStart ? nullptr : MapConsole(world);
    if (console) {
        session.soundRequests.clear();
        game->GetSimulator().GetInteractionSimulator().Interact(leader->Id, console->Id, 0);
        EXPECT_TRUE(FailCuePlayed(session)) << "refused while the quest holds the crew";
    } else {
        EXPECT_TRUE(GetParam().ownStart) << "the crew's own ship has its map console";
    }

    session.GetPersistent().Encounters[world.CurrentEncounter->sharedLocationName.str()].Completed = true;
    quests.RefreshQuestStates();
    EXPECT_TRUE(session.GetPersistent().Quests.IsCompleted("aboard"));
    EXPECT_EQ(quests.FindMapBlockingQuest(), nullptr);
    if (console) {
        session.soundRequests.clear();
        session.SetGameState(GameState::Roaming);
        game->GetSimulator().GetInteractionSimulator().Interact(leader->Id, console->Id, 0);
        EXPECT_FALSE(FailCuePlayed(session));
        EXPECT_TRUE(session.IsOnSpaceMap()) << "the won encounter opens the map";
    }
}

INSTANTIATE_TEST_SUITE_P(Encounters, BlockingQuestCampaignTest,
                         ::testing::Values(Case{"scout_wreck", false}, Case{"rusty_bar", true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.ownStart ? std::string("OwnStart") : std::string("NoStart");
                         });

} // namespace
} // namespace vek
