/*
 * Exercises StartNewGame on its two paths, a pending new campaign and a restart, and checks what
 * is left in the record and what the host was told. Tests prepare the record, call StartNewGame,
 * then read both back. The recording host logs its calls as text together with the money or the
 * pending flag at that moment, so comparing the log proves the order of steps as well as their
 * effect.
 */
#include "game/session/campaign/CampaignStart.h"

#include "../../../support/LogCapture.h"
#include "../CampaignFixture.h"
#include "engine/foundation/math/Random.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/session/saves/BuildVersion.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vek {
namespace {

using test::CampaignTest;

// GetState fills its two arguments; joined in a pair, two generators count as different when
// either word differs.
std::pair<uint32_t, uint32_t> StateWords(const Random& random)
{
    std::pair<uint32_t, uint32_t> words;
    random.GetState(words.first, words.second);
    return words;
}

class CampaignStartTest : public CampaignTest
{
protected:
    void SetUp() override
    {
        CampaignTest::SetUp();
        // A name the difficulty table knows, so StartNewGame keeps it and dereferencing the result
        // of FindIndex finds a value.
        Record().Difficulty = "Veteran";
    }
};

// A new campaign applies its outset (which enters the territory) before the battle starts, and the
// battle starts while the record still says a new campaign is pending.
TEST_F(CampaignStartTest, ANewCampaignAppliesTheStartOutsetThenStartsTheBattle)
{
    Record().Items.AddName(Record().Items.Inventory, "leftover");
    Record().ReceivedGifts = {"welcome_pack"};
    StartNewGame(world, host, Random::GetGlobal());

    // Money is already 200 on entry, so the outset was applied by then; pending is still 1 at the
    // battle start, so the flag checked below is cleared after that call.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"EnterTerritory outer_rim money 200", "OnBattleStart pending 1"}));
    EXPECT_FALSE(Record().NewCampaignPending);
    EXPECT_EQ(Record().PackedBuildVersion, GetBuildVersion().Pack());
    EXPECT_EQ(Record().Items.Crew.Entries.size(), 2u);
    EXPECT_TRUE(Record().Quests.Find("first_steps") && !Record().Quests.Find("first_steps")->Completed);
    // The constants' start size, not the outset's.
    EXPECT_EQ(Record().Items.Inventory.SizeLimit, uint32_t(Constants::GetDefault().inventoryStartSize));
    EXPECT_EQ(Record().LowestDifficultyIndex, *DifficultyDefinition::GetTable().FindIndex("Veteran"));
    EXPECT_TRUE(Record().ReceivedGifts.empty());
}

TEST_F(CampaignStartTest, ASkippedTutorialStartsFromTheSkipOutset)
{
    Record().TutorialSkipped = true;
    StartNewGame(world, host, Random::GetGlobal());
    EXPECT_EQ(Record().Money, 500);
    EXPECT_TRUE(Record().Quests.Find("first_steps")->Completed);
}

// A restart keeps the campaign: the decks are topped up and the ship put back where the record says.
TEST_F(CampaignStartTest, ARestartEntersTheTerritoryAndKeepsTheCampaign)
{
    // With the flag off no outset may be applied: 1234 and 9 would otherwise give way to the
    // outset's money and the index of the current difficulty.
    Record().NewCampaignPending = false;
    Record().Territory = "outer_rim";
    Record().Money = 1234;
    Record().ReceivedGifts = {"welcome_pack"};
    Record().LowestDifficultyIndex = 9;
    StartNewGame(world, host, Random::GetGlobal());

    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"EnterTerritory outer_rim money 1234", "OnBattleStart pending 0"}));
    EXPECT_EQ(Record().Money, 1234);
    EXPECT_TRUE(Record().Items.Crew.Entries.empty());
    EXPECT_EQ(Record().ReceivedGifts, std::set<std::string>{"welcome_pack"});
    EXPECT_EQ(Record().LowestDifficultyIndex, 9u);
    EXPECT_EQ(Record().PackedBuildVersion, GetBuildVersion().Pack());
}

TEST_F(CampaignStartTest, TwoStartsFromTheSameHeaderSeedDifferentGenerators)
{
    // The two records share just the header; a session, world and host of its own keep the second
    // start apart from the first.
    auto again = std::make_shared<Persistent>();
    again->Header() = Record().Header();
    GameSession otherSession(again);
    World otherWorld(&otherSession);
    test::RecordingHost otherHost(otherSession);

    StartNewGame(world, host, Random::GetGlobal());
    StartNewGame(otherWorld, otherHost, Random::GetGlobal());
    const std::pair<uint32_t, uint32_t> first = StateWords(Record().CampaignRandom);
    EXPECT_NE(first, std::make_pair(521288629u, 362436069u));
    // Equal headers must not give equal campaigns, so the seeds have to differ by something other
    // than the header.
    EXPECT_NE(StateWords(again->CampaignRandom), first);
}

// Without a known difficulty the first save could not be read back: the campaign takes the constants'
// default instead, and says so.
TEST_F(CampaignStartTest, AnUnknownDifficultyGivesWayToTheDefaultOne)
{
    for (const char* difficulty : {"", "Impossible"}) {
        // A new capture for each name, so the first warning cannot satisfy the second check.
        test::LogCapture log;
        Record().Difficulty = difficulty;
        // The first start cleared this flag; without setting it again the second name would be
        // tried on a restart.
        Record().NewCampaignPending = true;
        StartNewGame(world, host, Random::GetGlobal());
        const const_string_ref fallback = Constants::GetDefault().defaultDifficulty;
        EXPECT_EQ(Record().Difficulty, fallback.str()) << '"' << difficulty << '"';
        EXPECT_EQ(Record().LowestDifficultyIndex,
                  *DifficultyDefinition::GetTable().FindIndex(fallback.view()));
        EXPECT_TRUE(log.Has({"unknown difficulty", "'" + fallback.str() + "'"})) << '"' << difficulty << '"';
    }
}

TEST_F(CampaignStartTest, AKnownDifficultyStaysWithoutAWarning)
{
    test::LogCapture log;
    StartNewGame(world, host, Random::GetGlobal());
    EXPECT_EQ(Record().Difficulty, "Veteran");
    EXPECT_FALSE(log.Contains("unknown difficulty"));
}

} // namespace
} // namespace vek
