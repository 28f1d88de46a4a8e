/*
 * Checks that GrantGift adds a gift's money and items to the session's record once per campaign.
 * ReceivedGifts in the record is what blocks a second grant; it is saved with the record and
 * emptied when StartNewGame begins a new campaign. When a grant brings new crew during roaming,
 * the host gets one call; in the other states tested the crew is added to the record alone.
 */
#include "game/session/campaign/GiftGrant.h"

#include "../../../support/ArchiveBytes.h"
#include "../CampaignFixture.h"
#include "engine/foundation/math/Random.h"
#include "game/session/campaign/CampaignStart.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vek {
namespace {

class GiftGrantTest : public test::CampaignTest
{
protected:
    // Whole records are compared by their bytes, so a change to any saved field shows.
    test::Bytes Saved(const Persistent& record) const
    {
        return test::WrittenBytes([&](OutputArchive& out) { record.Save(out); });
    }
};

TEST_F(GiftGrantTest, AGiftIsGrantedOncePerCampaign)
{
    Record().Money = 50;
    GrantGift("welcome_pack", session, host);
    // The gift brings 100: 50 becomes 150, and the second grant below leaves it there.
    EXPECT_EQ(Record().Money, 150);
    EXPECT_EQ(ItemCollection::CountName(Record().Items.Inventory, "gold_bar"), 1u);
    EXPECT_EQ(Record().ReceivedGifts, std::set<std::string>{"welcome_pack"});

    GrantGift("welcome_pack", session, host);
    EXPECT_EQ(Record().Money, 150);
    EXPECT_EQ(ItemCollection::CountName(Record().Items.Inventory, "gold_bar"), 1u);

    // A name without a gift behind it must not be marked as received.
    GrantGift("no_such_gift", session, host);
    EXPECT_EQ(Record().ReceivedGifts, std::set<std::string>{"welcome_pack"});
}

// While roaming, new crew joins the world at once; the record still shows the crew as new.
TEST_F(GiftGrantTest, NewCrewWhileRoamingIsSyncedAndStaysNew)
{
    const struct
    {
        GameState state;
        bool crewOwned;
        bool synced;
    } cases[] = {
        {GameState::Roaming, false, true},
        {GameState::Combat, false, false},
        {GameState::Initial, false, false},
        {GameState::Roaming, true, false}, // nothing new: the crew member was there
    };
    for (const auto& c : cases) {
        auto record = std::make_shared<Persistent>();
        GameSession caseSession(record);
        caseSession.SetGameState(c.state);
        if (c.crewOwned)
            record->Items.AddName(record->Items.Crew, "ava");
        // AddName marks the crew member as new; clearing this leaves the gift as the only source
        // of the new ids counted below.
        record->Items.Crew.NewIds.clear();
        test::RecordingHost caseHost(caseSession);
        GrantGift("welcome_pack", caseSession, caseHost);
        EXPECT_EQ(caseHost.calls.size(), c.synced ? 1u : 0u) << int(c.state) << c.crewOwned;
        EXPECT_EQ(record->Items.Crew.NewIds.size(), c.crewOwned ? 0u : 1u) << int(c.state) << c.crewOwned;
    }
}

// A new campaign saved and loaded back has received its gifts; a new campaign after that gets them again.
TEST_F(GiftGrantTest, ALoadedCampaignIsNotGivenItsGiftsAgainButANewOneIs)
{
    Record().Difficulty = "Regular";
    StartNewGame(world, host, Random::GetGlobal());
    GrantGift("welcome_pack", session, host);
    const int32_t money = Record().Money;
    // 200 from the start outset and 100 from the gift.
    EXPECT_EQ(money, 300);
    const test::Bytes saved = Saved(Record());

    auto loaded = std::make_shared<Persistent>();
    InputArchive in = test::ArchiveOver(saved);
    loaded->Load(in);
    GameSession loadedSession(loaded);
    test::RecordingHost loadedHost(loadedSession);
    EXPECT_EQ(Saved(*loaded), saved);
    GrantGift("welcome_pack", loadedSession, loadedHost);
    // The refused grant changes nothing that is saved.
    EXPECT_EQ(Saved(*loaded), saved);

    // This flag sends StartNewGame down the path that resets the record: money goes back to 200
    // and the gift makes it 300 again, where a plain second grant would give 400.
    loaded->NewCampaignPending = true;
    World loadedWorld(&loadedSession);
    StartNewGame(loadedWorld, loadedHost, Random::GetGlobal());
    EXPECT_TRUE(loaded->ReceivedGifts.empty());
    GrantGift("welcome_pack", loadedSession, loadedHost);
    EXPECT_EQ(loaded->Money, money);
    EXPECT_EQ(loaded->ReceivedGifts, std::set<std::string>{"welcome_pack"});
}

} // namespace
} // namespace vek
