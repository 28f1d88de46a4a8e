#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/popups/PopupStack.h"
#include "game/battle/Simulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/encounters/HullDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/menus/profiles/DifficultyMenu.h"
#include "game/mission/crew/CrewSimulator.h"
#include "game/script/Sequence.h"
#include "game/script/SequenceSimulator.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/Graph.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/ArchiveBytes.h"
#include "../GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vek {
namespace {

using test::kFrameTime;

class GameNewCampaignTest : public test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The requests of the finale, which the engine's start-up declares.
        SettingsHandler& settings = *SettingsHandler::Instance();
        settings.Register("Cutscene.Name", "", "", SettingsHandler::kTemporary, SettingsHandler::kInternal);
        for (const char* key : {"Cutscene.SystemState", "Menus.EndGame"})
            settings.Register(key, "", 0, SettingsHandler::kTemporary, SettingsHandler::kInternal);
    }

    static test::Bytes Saved(const Persistent& record)
    {
        return test::WrittenBytes([&](OutputArchive& out) { record.Save(out); });
    }

    // The next game over a fresh record, loading the profile's save.
    Game& MakeLoaded()
    {
        game.reset();
        persistent = std::make_shared<Persistent>();
        SettingsHandler::Instance()->Set("Game.LoadSaveGame", Variant(true));
        return Make();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame(m_time += kFrameTime);
    }

    double m_time = 10.0;
};

// The sample bundle's campaign: the start outset, the announced bundles and the gift without a required
// setting, written at once and given its gifts only once however often it is loaded.
TEST_F(GameNewCampaignTest, ANewCampaignSavesLoadsBackEqualAndGetsItsGiftsOnce)
{
    Make();
    const Persistent& started = game->GetSession().GetPersistent();
    EXPECT_FALSE(started.NewCampaignPending);
    EXPECT_EQ(game->GetSession().GetGameState(), GameState::Roaming);
    EXPECT_EQ(started.Items.Crew.Entries.size(), 2u);
    EXPECT_EQ(started.ReceivedGifts, std::set<std::string>{"welcome_pack"});
    EXPECT_EQ(started.Money, 300);
    EXPECT_EQ(started.AnnouncedBundles, (std::set<std::string>{"base_game", "salvage"}));
    const test::Bytes campaign = Saved(started);

    // The file was written before the gifts; loading it grants them, to the same record.
    MakeLoaded();
    EXPECT_FALSE(game->HasLoadFailed());
    EXPECT_EQ(Saved(game->GetSession().GetPersistent()), campaign);
    game->SaveGame();
    game->WritePendingSave();

    MakeLoaded();
    EXPECT_EQ(Saved(game->GetSession().GetPersistent()), campaign);
    EXPECT_EQ(game->GetSession().GetPersistent().Money, 300);
}

// The battle of a new campaign: the constants' player ship, with the captain standing on its node at the
// ship's entry point as the leader of the player's faction.
TEST_F(GameNewCampaignTest, ANewCampaignBuildsThePlayersShipWithTheCaptainAboard)
{
    Make();
    const World& world = game->GetWorld();
    const TileMap* ship = world.FindTileMapById(world.PlayerShipId);
    ASSERT_NE(ship, nullptr);
    const Constants& constants = Constants::GetDefault();
    EXPECT_EQ(ship->hull->GetName(), constants.playerShipHull);
    const Actor* captain = world.Registry.FindActor(world.LeaderActorId);
    ASSERT_NE(captain, nullptr);
    EXPECT_EQ(captain->ActorDef->GetName(), constants.captain);
    EXPECT_EQ(captain->Faction, constants.playerFaction);
    // Read back from Box2D's metres.
    const fpVector2 entry = game->GetSimulator().GetPlayerShipEntryPoint();
    EXPECT_NEAR(captain->Body.GetPosition().x, entry.x, 0.01f);
    EXPECT_NEAR(captain->Body.GetPosition().y, entry.y, 0.01f);
    ASSERT_NE(captain->Node, nullptr);
    EXPECT_EQ(captain->Node->owner, ship);
}

TEST_F(GameNewCampaignTest, AGiftWithARequiredSettingWaitsUntilItIsOn)
{
    SettingsHandler& settings = *SettingsHandler::Instance();
    Make();
    EXPECT_FALSE(game->GetSession().GetPersistent().ReceivedGifts.contains("preorder_hats"));

    settings.Set("PreorderBonus", Variant(true));
    game->GrantGift("preorder_hats");
    EXPECT_TRUE(ItemCollection::ContainsName(game->GetSession().GetPersistent().Items.Hats, "golden_bowler"));
}

// A restart of a running campaign keeps its record and starts the battle again.
TEST_F(GameNewCampaignTest, ARestartKeepsTheCampaign)
{
    persistent->NewCampaignPending = false;
    persistent->Money = 1234;
    Make();
    EXPECT_EQ(&game->GetSession().GetPersistent(), persistent.get());
    EXPECT_EQ(persistent->Money, 1234 + 100) << "the welcome gift only";
    EXPECT_EQ(persistent->Items.Crew.Entries.size(), 1u);
    EXPECT_EQ(game->GetSession().GetGameState(), GameState::Roaming);
}

// While roaming, the welcome gift's new crew member joins the battle's crew.
TEST_F(GameNewCampaignTest, AGiftOfCrewWhileRoamingSyncsTheCrew)
{
    persistent->NewCampaignPending = false;
    Make();
    std::vector<std::string> crew;
    for (const uint32_t id : game->GetWorld().CrewIds)
        crew.push_back(game->GetWorld().Registry.FindActor(id)->ActorDef->GetName().str());
    EXPECT_EQ(crew, (std::vector<std::string>{"marlow", "ava"}))
        << "the captain, then the gift's crew member";
    EXPECT_EQ(persistent->Items.Crew.NewIds.size(), 1u);
}

TEST_F(GameNewCampaignTest, TheEndGameSequenceLeadsToTheFinaleOnce)
{
    int finales = 0;
    const auto connection = FinaleEvent.Connect([&] { ++finales; });
    Make();
    game->GetSimulator().GetSequenceSimulator().QueueEndGame();
    Sequence& endGame = *game->GetWorld().Sequences.back();
    endGame.Duration = 0.5f;
    game->GetSession().locationText = "Bridge";
    const test::Bytes before = test::UserFile(test::kSaveName);

    Frames(29);
    EXPECT_EQ(endGame.State, 0);
    EXPECT_EQ(finales, 0);
    Frames(2);
    EXPECT_EQ(endGame.State, 1);
    EXPECT_EQ(finales, 1);
    Frames(60);
    EXPECT_EQ(finales, 1);
    EXPECT_EQ(game->GetSession().locationText, "");
    EXPECT_EQ(SettingsHandler::Instance()->GetString("Cutscene.Name"), "Finale");
    EXPECT_EQ(SettingsHandler::Instance()->GetInt("Cutscene.SystemState"), 4);
    EXPECT_EQ(SettingsHandler::Instance()->GetInt("Menus.EndGame"), 1);
    EXPECT_NE(test::UserFile(test::kSaveName), before) << "saved at the next check";
}

// Accepting new-game-plus leads through the popup and the difficulty menu to a restart, and the next game
// over the same record starts the new-game-plus run.
TEST_F(GameNewCampaignTest, NewGamePlusRestartsIntoACarriedOverCampaign)
{
    int restarts = 0;
    const auto connection = RestartGameEvent.Connect([&] { ++restarts; });
    Make();
    persistent->TotalPlayTime = 4000.0;
    game->GetSession().newGamePlusAcceptedEvent.Emit();
    Sequence& entry = *game->GetWorld().Sequences.back();
    entry.Duration = 0.5f;

    Frames(1);
    EXPECT_EQ(entry.State, 1);
    ASSERT_TRUE(HasPopup());
    Frames(5);
    EXPECT_EQ(entry.State, 1);
    const auto accept = [this] {
        UserInput input;
        input.GetAction("menu_accept").flags = kActionPressed;
        game->HandleInput(input);
    };
    accept();
    Frames(2);
    EXPECT_FALSE(HasPopup()) << "the HUD's popup menu answered it";
    EXPECT_EQ(entry.State, 2);
    const auto difficulty = game->GetUserInterface().GetSlots().GetAs<DifficultyMenu>(ModalSlot::Difficulty);
    ASSERT_NE(difficulty, nullptr);
    EXPECT_FALSE(difficulty->IsCancelAllowed()) << "the choice of a new campaign";
    Frames(30);
    EXPECT_EQ(entry.State, 2);
    // Chosen as its slot would: this game registers no widget types, so the menu has no slots to press.
    difficulty->OnSelect(persistent->Difficulty);
    EXPECT_EQ(entry.State, 3);
    Frames(89);
    EXPECT_EQ(entry.State, 3) << "the duration plus one second";
    Frames(2);
    EXPECT_EQ(entry.State, 4);
    EXPECT_EQ(restarts, 0);
    Frames(1);
    EXPECT_TRUE(persistent->NewGamePlus && persistent->NewCampaignPending && persistent->TutorialSkipped);
    EXPECT_EQ(restarts, 1);

    Make();
    const Persistent& fresh = game->GetSession().GetPersistent();
    EXPECT_NE(&fresh, persistent.get());
    EXPECT_TRUE(fresh.NewGamePlus);
    EXPECT_EQ(fresh.PendingConversation, "post_ngp");
    EXPECT_EQ(fresh.TotalPlayTime, persistent->TotalPlayTime);
    EXPECT_EQ(fresh.CampaignPlayTime, 0.0);
    EXPECT_EQ(fresh.Money, 500 + 100) << "the skip outset and the welcome gift again";
    EXPECT_EQ(ItemCollection::CountName(fresh.Items.Inventory, "treasure_completion_certificate"), 1u);
}

} // namespace
} // namespace vek
