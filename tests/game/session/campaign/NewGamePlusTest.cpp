/*
 * Checks what a finished campaign hands to the next one. SetUp starts a campaign, fills the record
 * with progress and sets the flags that StartNewGame looks at. With NewGamePlus among them,
 * StartNewGame gives the session a new record, carries over crew, hats and some other parts, and
 * takes the rest from the skip outset. The old record stays alive through the fixture's
 * persistent, so both can be compared.
 */
#include "engine/foundation/math/Random.h"
#include "game/session/campaign/CampaignStart.h"
#include "game/session/campaign/NewGamePlusCarryOver.h"

#include "../CampaignFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vek {
namespace {

constexpr const char* kCertificate = "treasure_completion_certificate";

std::vector<std::string> Names(const ItemPool& pool)
{
    std::vector<std::string> names;
    for (const ItemPool::Entry& entry : pool.Entries)
        names.push_back(entry.Name);
    return names;
}

// Needs a crew member that has a loadout; a hat id that is not in the pool gives an empty name.
std::string WornHat(const Persistent& record, const char* crewName)
{
    return ItemCollection::GetName(record.Items.Hats, record.Items.FindLoadout(crewName)->Hat);
}

// A campaign played to its end, as the new-game-plus sequence leaves it.
class NewGamePlusTest : public test::CampaignTest
{
protected:
    void SetUp() override
    {
        CampaignTest::SetUp();
        Record().Difficulty = "Veteran";
        // The outset applied here brings the crew, so bosun has a loadout to put a hat in below.
        StartNewGame(world, host, Random::GetGlobal());
        ItemCollection& items = Record().Items;
        items.FindLoadout("bosun")->Hat = items.AddUnique(items.Hats, "party_hat");
        // Owned but not worn, so hats are carried over from the pool and not just from the
        // loadouts.
        items.AddUnique(items.Hats, "golden_bowler");
        for (int i = 0; i < 2; ++i)
            items.AddName(items.Inventory, kCertificate);
        Record().Money = 98765;
        Record().Quests.Find("gold_rush")->Completed = true;
        Record().Encounters["rusty_bar"].Completed = true;
        Record().ShownTutorialPopups = {"tutorial_cover"};
        Record().TotalPlayTime = 5000.0;
        Record().CampaignPlayTime = 3000.0;
        Record().TutorialSkipped = true;
        Record().NewCampaignPending = true;
        Record().NewGamePlus = true;
        // Drops the calls of the first start, so the log holds the second one alone.
        host.calls.clear();
    }
};

TEST_F(NewGamePlusTest, TheNewRunKeepsCrewHatsDifficultyAndPlayTimeAndStartsFromTheSkipOutset)
{
    StartNewGame(world, host, Random::GetGlobal());
    const Persistent& fresh = session.GetPersistent();
    // A different address proves that the session swapped its record.
    ASSERT_NE(&fresh, persistent.get());

    EXPECT_EQ(Names(fresh.Items.Crew), (std::vector<std::string>{"ava", "bosun"}));
    EXPECT_EQ(WornHat(fresh, "ava"), "bowler");
    EXPECT_EQ(WornHat(fresh, "bosun"), "party_hat");
    const std::vector<std::string> hats = Names(fresh.Items.Hats);
    for (const std::string& hat : Names(persistent->Items.Hats))
        EXPECT_EQ(std::ranges::count(hats, hat), 1) << hat;
    EXPECT_TRUE(fresh.Items.Crew.NewIds.empty());
    EXPECT_TRUE(fresh.Items.Hats.NewIds.empty());
    EXPECT_EQ(fresh.Difficulty, "Veteran");
    EXPECT_EQ(fresh.TotalPlayTime, 5000.0);
    EXPECT_EQ(fresh.CampaignPlayTime, 0.0);
    // The two from the old record and one more added for the new run.
    EXPECT_EQ(ItemCollection::CountName(fresh.Items.Inventory, kCertificate), 3u);
    EXPECT_EQ(fresh.PendingConversation, "post_ngp");
    EXPECT_EQ(fresh.ShownTutorialPopups, std::set<std::string>{"tutorial_cover"});
    EXPECT_TRUE(fresh.TutorialSkipped);
    EXPECT_TRUE(fresh.NewGamePlus);
    EXPECT_FALSE(fresh.NewCampaignPending);

    // What the skip outset gives, not what the finished run had.
    EXPECT_EQ(fresh.Money, 500);
    EXPECT_TRUE(fresh.Quests.Find("first_steps")->Completed);
    EXPECT_FALSE(fresh.Quests.Find("gold_rush")->Completed);
    EXPECT_FALSE(fresh.Encounters.contains("rusty_bar"));
    EXPECT_EQ(fresh.Reputation, 2);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"EnterTerritory outer_rim money 500", "OnBattleStart pending 1"}));
}

// A hat id the old record no longer holds carries no nameless hat over.
TEST_F(NewGamePlusTest, AWornHatThatIsGoneCarriesNothing)
{
    Record().Items.FindLoadout("ava")->Hat = 999999;
    auto fresh = std::make_shared<Persistent>();
    fresh->Items.AddUnique(fresh->Items.Crew, "ava");
    CarryOverNewGamePlus(*persistent, *fresh);
    // The carry-over has made a loadout for ava, but its hat slot stays 0 because the old id leads
    // to no hat.
    EXPECT_EQ(fresh->Items.FindLoadout("ava")->Hat, 0u);
    EXPECT_FALSE(ItemCollection::ContainsName(fresh->Items.Hats, ""));
}

// Only a record that the sequence marked with both flags is swapped; a skipped tutorial keeps its record.
TEST_F(NewGamePlusTest, ASkippedTutorialAloneKeepsTheRecord)
{
    Record().NewGamePlus = false;
    StartNewGame(world, host, Random::GetGlobal());
    EXPECT_EQ(&session.GetPersistent(), persistent.get());
    EXPECT_EQ(Record().Money, 500);
    EXPECT_EQ(Record().PendingConversation, "");
    // The same record is reset in place: the two certificates from SetUp are gone and none is
    // added.
    EXPECT_EQ(ItemCollection::CountName(Record().Items.Inventory, kCertificate), 0u);
}

} // namespace
} // namespace vek
