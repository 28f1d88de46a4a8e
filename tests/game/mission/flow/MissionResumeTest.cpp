#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/work/WorkQueues.h"
#include "game/actions/ActionTypes.h"
#include "game/battle/Simulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/mission/flow/EncounterSimulator.h"
#include "game/mission/perks/PerkData.h"
#include "game/session/game/GameSession.h"
#include "game/visual/Visualizer.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/tilemap/TileMap.h"

#include "../../session/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace vek {
namespace {

// What a mission left in its world: the encounter's ship and the scout its first objective asks for.
struct MissionShips
{
    std::vector<uint32_t> encounterShips;
    uint32_t scout = 0;
    uint32_t scoutShip = 0;
};

// A campaign quit while its mission begins and continued in a new game, as the profile menu continues it.
class MissionResumeTest : public test::GameFixture
{
protected:
    static void SetUpTestSuite()
    {
        GameFixture::SetUpTestSuite();
        RegisterActionTypes();
        PerkData::RegisterTypes();
    }

    // One engine tick: the worker's results reach the main thread, then the game updates.
    void Tick()
    {
        while (GetThreadedWorkQueue()->IsBusy())
            std::this_thread::yield();
        GetPumpedWorkQueue()->Pump();
        m_time += test::kFrameTime;
        Frame(m_time);
    }
    // A new campaign aboard the crew's ship, the wreck's node just accepted on the map.
    void AcceptTheWreck()
    {
        Make();
        Tick();
        if (game->IsCutscenePlaying()) {
            game->OnCutsceneFinished();
            Tick();
        }
        // The start's sequences are over, as they are once the player has walked to the map's console.
        for (int i = 0; i < 600 && !game->GetSimulator().HasNoBlockingSequence(); ++i)
            Tick();
        ASSERT_TRUE(game->GetSimulator().HasNoBlockingSequence());
        game->GetSession().EnterSpaceMap();
        game->GetSession().pendingTrigger = std::make_shared<EncounterTrigger>("scout_wreck", "wreck_drift");
    }
    // The last save is what the player continues; the game that wrote it is gone.
    void QuitAndContinue()
    {
        game.reset();
        persistent = std::make_shared<Persistent>();
        SettingsHandler::Instance()->Set("Game.LoadSaveGame", Variant(true));
        Make();
        ASSERT_FALSE(game->HasLoadFailed());
    }
    MissionShips Ships() const
    {
        MissionShips ships;
        const World& world = game->GetWorld();
        world.Registry.TileMaps.ForEach([&](const TileMap& map) {
            if (map.Id != world.PlayerShipId)
                ships.encounterShips.push_back(map.Id);
        });
        const int32_t objective =
            world.MissionObjectives.empty() ? 0 : int32_t(world.MissionObjectives[0].Id);
        world.Registry.Actors.ForEach([&](const Actor& actor) {
            if (objective != 0 && actor.ObjectiveId == objective && actor.RemovalState == 0 &&
                actor.ActorDef->GetName().view() == "pirate_scout") {
                ships.scout = actor.Id;
                ships.scoutShip = world.GetTileMapIdAtEntity(actor);
            }
        });
        return ships;
    }
    void TickUntilUnderWay()
    {
        for (int i = 0; i < 900 && (game->IsLoading() ||
                                    game->GetWorld().EncounterState != EncounterSimulator::kStateUnderWay);
             ++i)
            Tick();
    }

    double m_time = 100.0;
};

TEST_F(MissionResumeTest, ACampaignQuitAsItsMissionBeganContinuesIntoThatMission)
{
    const struct
    {
        const char* name;
        // Frames after the pick before the quit: the transition's, or until the loaded ship has joined.
        bool waitForTheShip;
    } cases[] = {{"saved at the transition, before the load", false},
                 {"saved as the ship joined, docking", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        persistent = std::make_shared<Persistent>();
        m_time = 100.0;
        SetUp();
        AcceptTheWreck();
        Tick();
        MissionShips left;
        if (c.waitForTheShip) {
            for (int i = 0; i < 300 && (game->IsLoading() ||
                                        game->GetWorld().EncounterState != EncounterSimulator::kStateDocking);
                 ++i)
                Tick();
            ASSERT_EQ(game->GetWorld().EncounterState, EncounterSimulator::kStateDocking);
            // The start's save goes out on the next check.
            Tick();
            left = Ships();
            ASSERT_EQ(left.encounterShips.size(), 1u);
        } else {
            ASSERT_NE(game->GetSession().pendingTrigger, nullptr);
            ASSERT_TRUE(game->GetSession().pendingTrigger->transitionStarted);
        }
        const std::vector<uint32_t> crew = game->GetWorld().CrewIds;

        QuitAndContinue();
        World& world = game->GetWorld();
        if (!c.waitForTheShip) {
            // The request the quit interrupted loads again, from the next frame on.
            ASSERT_NE(game->GetSession().pendingTrigger, nullptr);
            EXPECT_TRUE(game->GetSession().pendingTrigger->transitionStarted);
        } else {
            // The saved ship itself, not one generated again.
            const MissionShips loaded = Ships();
            EXPECT_EQ(loaded.encounterShips, left.encounterShips);
            EXPECT_EQ(loaded.scout, left.scout);
            EXPECT_EQ(world.EncounterState, EncounterSimulator::kStateDocking);
        }
        TickUntilUnderWay();
        ASSERT_FALSE(game->IsLoading());
        ASSERT_NE(world.CurrentEncounter, nullptr);
        EXPECT_EQ(world.CurrentEncounter->GetName().view(), "scout_wreck");
        const MissionShips ships = Ships();
        ASSERT_EQ(ships.encounterShips.size(), 1u) << "one wreck, neither lost nor doubled";
        EXPECT_NE(ships.scout, 0u);
        EXPECT_EQ(ships.scoutShip, ships.encounterShips[0]) << "the scout aboard the wreck";
        EXPECT_EQ(world.EncounterState, EncounterSimulator::kStateUnderWay);
        EXPECT_EQ(game->GetSession().GetGameState(), GameState::Combat) << "the boarding is fought";
        EXPECT_EQ(world.CrewIds, crew);
        for (const uint32_t id : crew)
            EXPECT_NE(world.Registry.FindActor(id), nullptr) << id;
        // Behind the ships, the territory's picture rather than an empty one.
        EXPECT_EQ(game->GetVisualizer().GetBackdrop().GetBackdropName(),
                  game->GetSession().GetTerritoryBackdrop());
        EXPECT_NE(game->GetVisualizer().GetBackdrop().GetBackdropName(), "default");
    }
}

} // namespace
} // namespace vek
