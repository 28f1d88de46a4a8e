/*
 * Drives the ranking menu, built from a save header, and checks what it shows and unlocks. Tests
 * construct a menu, let time pass with Step where that matters, send a tap or an accept, and then
 * read its widgets by name. The achievement tests hand the menu m_store and compare m_unlocks,
 * which gathers the unlocked names in order and so has to be emptied between expectations. A
 * second fixture runs the same menu on a copied bundle whose layout lacks the rounds panel.
 */
#include "game/menus/ranking/RankingMenu.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/menus/frontend/LogoFade.h"
#include "game/menus/ranking/MaxReputation.h"
#include "game/space/TerritoryDefinition.h"

#include "../../definitions/RowTable.h"
#include "RankingFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vek {
namespace {

using test::AllGoldHeader;
using test::RankedHeader;
using Strings = std::vector<std::string>;

// Adds two readings of the menu's state to the shared fixture, both used by the test of the delay.
class RankingMenuTest : public test::RankingFixture
{
protected:
    // Whether "done" is shown in the bar.
    static bool DoneShown(const RankingMenu& menu)
    {
        // "done" is the second of two entries. A missing bar or another number of entries also
        // reads as not shown, so a change to the bar's entries has to be followed here.
        const IndicatorBar* bar = menu.FindChild<IndicatorBar>("indicatorbar_bot");
        return bar && bar->GetEntries().size() == 2 && !bar->GetEntries()[1].hidden;
    }
    // Either flag counts, so the tests do not depend on which of the two a close sets first.
    static bool Closing(const RankingMenu& menu) { return menu.IsClosing() || menu.closed; }
};

TEST_F(RankingMenuTest, LabelsShowTheHeaderAgainstTheMostTheTerritoriesOffer)
{
    // The arguments are reputation, rounds, failed missions and the index of the difficulty, as
    // the labels below bear out: index 1 is the regular row.
    PersistentHeader header = RankedHeader(7, 12, -2, 1);
    // 3725 seconds are 1 * 3600 + 2 * 60 + 5, shown as 01:02:05.
    header.CampaignPlayTime = 3725.0;
    RankingMenu menu(&m_menu, nullptr, header);
    // Worked out from the sample's territories instead of written as a number, so the test follows
    // changes to the maps. The check for more than zero keeps a failed computation from matching
    // an equally empty menu.
    const int32_t most = ComputeMaxReputation(TerritoryDefinition::GetTable(), m_assets);
    ASSERT_GT(most, 0) << "the sample maps hold boarding encounters";
    EXPECT_EQ(menu.GetMaxReputation(), most);
    EXPECT_EQ(TextOf(menu, "label_rounds_value"), "12");
    EXPECT_EQ(TextOf(menu, "label_reputation_value"), "7 / " + std::to_string(most));
    EXPECT_EQ(TextOf(menu, "label_fails_value"), "-2") << "a negative count is shown as written";
    EXPECT_EQ(TextOf(menu, "label_time_value"), "01:02:05");
    EXPECT_EQ(menu.FindChild<Label>("label_difficulty_value")->GetTextId(), "difficulty_regular");
}

TEST_F(RankingMenuTest, EachMedalIsItsSpriteCentredOnItsPanel)
{
    // Reputation far below the most (bronze), rounds at the gold sum (silver), no deaths (gold).
    RankingMenu menu(&m_menu, nullptr, RankedHeader(-1000, 16, 0));
    Step(menu, 0.5f);
    // Both arrays follow the index of GetMedalSprite: 0 is reputation, 1 rounds, 2 failed
    // missions.
    const char* const panels[] = {"panel_reputation_icon", "panel_rounds_icon", "panel_fails_icon"};
    const char* const sprites[] = {"ranking_bronze", "ranking_silver", "ranking_gold"};
    for (size_t i = 0; i < 3; ++i) {
        const Sprite* medal = menu.GetMedalSprite(i);
        ASSERT_NE(medal, nullptr) << panels[i];
        EXPECT_EQ(medal->GetName(), sprites[i]);
        const fpRect& panel = menu.FindChild<MenuItem>(panels[i])->GetScreenRect();
        const fpRect bounds = medal->GetBounds();
        // The bounds are relative to the sprite's position, so the centre is position plus offset
        // plus half the size, wherever the sprite's origin lies. A sprite at 100 with bounds from
        // -16 and a width of 32 is centred on 100.
        EXPECT_NEAR(medal->GetPosition().x + bounds.x + bounds.width / 2.0f, panel.x + panel.width / 2.0f,
                    0.5f)
            << panels[i];
        EXPECT_NEAR(medal->GetPosition().y + bounds.y + bounds.height / 2.0f, panel.y + panel.height / 2.0f,
                    0.5f)
            << panels[i];
    }
}

TEST_F(RankingMenuTest, AcceptWaitsForTheDelayAndATapClosesAtOnceWhenTheMenusSaySo)
{
    // The rows that wait 1.0f rely on kDelay being longer than that. The last row shows that a tap
    // is no substitute for accept: without the option it closes nothing even after the delay.
    const struct
    {
        const char* label;
        bool tapContinues;
        bool tap;
        float wait;
        bool closes;
    } cases[] = {
        {"accept during the delay", true, false, 1.0f, false},
        {"accept after it", true, false, RankingMenu::kDelay + 0.1f, true},
        {"a tap during the delay", true, true, 1.0f, true},
        {"a tap without the option", false, true, 1.0f, false},
        {"a tap after the delay without the option", false, true, RankingMenu::kDelay + 0.1f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Made before the menu and inside the loop, so the menu is built and run under this row's
        // value.
        const test::LentMenuOption option(&MenuDefinition::TapOnMissionCompleteToContinue, c.tapContinues);
        RankingMenu menu(&m_menu, nullptr, RankedHeader(0, 0, 0));
        EXPECT_FALSE(DoneShown(menu));
        Step(menu, c.wait);
        // Read before the input is sent, because "done" depends on the time alone and not on the
        // tap option.
        EXPECT_EQ(DoneShown(menu), c.wait > RankingMenu::kDelay);
        if (c.tap)
            Tap(menu);
        else
            PressAccept(menu);
        EXPECT_EQ(Closing(menu), c.closes);
    }
}

TEST_F(RankingMenuTest, TheLogoHidesUnlessTheMenusKeepItDuringTheRanking)
{
    for (const bool keep : {false, true}) {
        const test::LentMenuOption option(&MenuDefinition::LogoDuringRankingMenu, keep);
        // Declared before the menu, which gets a pointer to it, so it is destroyed after the menu.
        LogoFade logo;
        RankingMenu menu(&m_menu, &logo, RankedHeader(0, 0, 0));
        Step(menu, 0.05f);
        EXPECT_EQ(logo.hideRequested, !keep) << keep;
    }
}

// Casual and Elite, each unlocking an achievement of the sample's.
std::unique_ptr<test::RowTable<DifficultyDefinition>> EliteTable()
{
    return std::make_unique<test::RowTable<DifficultyDefinition>>("Difficulties", "Difficulty", R"(
<Difficulty><Name>Casual</Name><LocalizedNameId>difficulty_casual</LocalizedNameId>
  <AchievementUnlocks><AchievementUnlock>ach_campaign_casual</AchievementUnlock></AchievementUnlocks></Difficulty>
<Difficulty><Name>Elite</Name><LocalizedNameId>difficulty_elite</LocalizedNameId>
  <AchievementUnlocks><AchievementUnlock>ach_campaign_veteran</AchievementUnlock></AchievementUnlocks></Difficulty>
)");
}

TEST_F(RankingMenuTest, AchievementsFollowTheDifficultyAndTheMedals)
{
    // Passed to the menus below in place of the sample's difficulties, so index 0 is Casual and
    // index 1 is Elite. It has to outlive them.
    const auto table = EliteTable();
    FileHandler::Init(VEK_BUNDLE_DIR, m_user / "user");
    FileHandler::ScanBundle();
    // The unlocks are compared in order: the difficulty's achievement first, then those for all
    // gold. An index outside the table, be it 2 or 0x7fffffff, loses the difficulty's achievement
    // but keeps ach_max_ranking_any, which rests on the medals.
    const struct
    {
        const char* label;
        PersistentHeader header;
        const char* difficultyId;
        Strings unlocks;
    } cases[] = {
        {"casual, all gold",
         AllGoldHeader(0),
         "difficulty_casual",
         {"ach_campaign_casual", "ach_max_ranking_any"}},
        {"casual, one silver",
         RankedHeader(std::numeric_limits<int32_t>::max(), 16, 0, 0),
         "difficulty_casual",
         {"ach_campaign_casual"}},
        {"elite, all gold",
         AllGoldHeader(1),
         "difficulty_elite",
         {"ach_campaign_veteran", "ach_max_ranking_any", "ach_max_ranking_elite"}},
        {"elite, a bronze", RankedHeader(-1000, 0, 0, 1), "difficulty_elite", {"ach_campaign_veteran"}},
        {"an index past the table", AllGoldHeader(2), "", {"ach_max_ranking_any"}},
        {"the header's none-yet value", AllGoldHeader(0x7fffffff), "", {"ach_max_ranking_any"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Without the reset an achievement unlocked by an earlier row would not be reported again,
        // and without the clear the earlier row's names would still be listed.
        m_store.ResetAll();
        m_unlocks.clear();
        const RankingMenu menu(&m_menu, nullptr, c.header, table->Table());
        // The store is handed in, so the result can be read from the fixture's store and not from
        // the game's shared instance.
        menu.UnlockAchievements(m_store);
        EXPECT_EQ(m_unlocks, c.unlocks);
        const Label* difficulty = menu.FindChild<Label>("label_difficulty_value");
        EXPECT_EQ(difficulty->GetTextId(), c.difficultyId);
        if (!*c.difficultyId)
            EXPECT_EQ(difficulty->GetDisplayText(), "");
    }
}

TEST_F(RankingMenuTest, EveryShowingUnlocksAgainWhatIsLockedAndNothingTwice)
{
    m_store.ResetAll();
    const RankingMenu first(&m_menu, nullptr, AllGoldHeader(0));
    first.UnlockAchievements(m_store);
    EXPECT_EQ(m_unlocks, (Strings{"ach_campaign_casual", "ach_max_ranking_any"}));
    m_unlocks.clear();
    const RankingMenu again(&m_menu, nullptr, AllGoldHeader(0));
    again.UnlockAchievements(m_store);
    EXPECT_TRUE(m_unlocks.empty()) << "already unlocked";
    EXPECT_TRUE(m_store.IsUnlocked("ach_campaign_casual"));

    // m_unlocks was just found empty, so only the store needs resetting here.
    m_store.ResetAll();
    // Index 1 is regular in the sample's own table, so all gold brings no ach_max_ranking_elite as
    // it did for the Elite row above.
    const RankingMenu afterReset(&m_menu, nullptr, AllGoldHeader(1));
    afterReset.UnlockAchievements(m_store);
    EXPECT_EQ(m_unlocks, (Strings{"ach_campaign_regular", "ach_max_ranking_any"}));
}

TEST_F(RankingMenuTest, ShowingTheMenuUnlocksInTheGamesStore)
{
    // This is the instance shared by the whole process, so it is reset before the test and again
    // at the end to leave no unlocks behind for other tests.
    AchievementProgress& store = AchievementProgress::Instance();
    store.Init(m_counters, m_achievements);
    store.ResetAll();
    {
        // UnlockAchievements is not called here: the menu has to do it by itself in its short
        // life, which ends with this block.
        const RankingMenu menu(&m_menu, nullptr, AllGoldHeader(0));
    }
    EXPECT_TRUE(store.IsUnlocked("ach_campaign_casual"));
    EXPECT_TRUE(store.IsUnlocked("ach_max_ranking_any"));
    store.ResetAll();
}

// The sample bundle's content, its ranking layout without the rounds panel.
class RankingWithoutRoundsPanel : public test::RankingFixture
{
protected:
    void SetUp() override
    {
        RankingFixture::SetUp();
        namespace fs = std::filesystem;
        const fs::path bundle = m_bundle / "Bundle";
        // Also creates Bundle itself. The recursive copies below create their target folder but
        // not a missing parent.
        fs::create_directories(bundle / "Menus/main_menus");
        for (const char* folder : {"Fonts", "Language", "Atlases", "Definitions", "SpaceMaps"})
            fs::copy(fs::path(VEK_BUNDLE_DIR) / folder, bundle / folder, fs::copy_options::recursive);
        std::ifstream in(fs::path(VEK_BUNDLE_DIR) / "Menus/main_menus/spriteset.dat");
        std::stringstream text;
        text << in.rdbuf();
        std::string layout = text.str();
        const std::string panel = "<Node Name=\"panel_rounds_icon\">";
        // Cuts from the panel's opening tag through the first closing tag after it, which is the
        // panel's own as long as it holds no nested Node. If the layout no longer has the panel,
        // the assertion ends SetUp and the test body is not run.
        const size_t start = layout.find(panel);
        ASSERT_NE(start, std::string::npos);
        const size_t end = layout.find("</Node>", start) + std::string("</Node>").size();
        layout.erase(start, end - start);
        m_bundle.Write("Bundle/Menus/main_menus/spriteset.dat", layout);
        // Comes after the edited layout is written, so the scan meets the finished bundle.
        FileHandler::Init(bundle.string(), m_user / "user");
        FileHandler::ScanBundle();
    }

    // A member, so the folder lasts through the test body, whose menus are built from it.
    test::TempFolder m_bundle;
};

TEST_F(RankingWithoutRoundsPanel, ShowsNoRoundsMedalButTheAllGoldTestCountsTheRounds)
{
    // The empty place stays at index 1 and the failed missions keep index 2, so the indices do not
    // move up when a panel is missing.
    RankingMenu gold(&m_menu, nullptr, AllGoldHeader(0));
    EXPECT_NE(gold.GetMedalSprite(0), nullptr);
    EXPECT_EQ(gold.GetMedalSprite(1), nullptr);
    EXPECT_NE(gold.GetMedalSprite(2), nullptr);
    m_store.ResetAll();
    gold.UnlockAchievements(m_store);
    EXPECT_EQ(m_unlocks, (Strings{"ach_campaign_casual", "ach_max_ranking_any"}));

    m_store.ResetAll();
    m_unlocks.clear();
    // Reputation and failed missions are gold here, so the 1000 rounds alone withhold
    // ach_max_ranking_any, although no medal for them is drawn.
    const RankingMenu slow(&m_menu, nullptr, RankedHeader(std::numeric_limits<int32_t>::max(), 1000, 0, 0));
    EXPECT_EQ(slow.GetMedals().rounds, RankingMedal::Bronze);
    slow.UnlockAchievements(m_store);
    EXPECT_EQ(m_unlocks, Strings{"ach_campaign_casual"});
}

} // namespace
} // namespace vek
