/*
 * Checks what the mission info panel shows for a map node or an encounter: title, description,
 * accept entry and icon row. A test arranges the campaign record and the map first, because making
 * the screen briefs the current node at once; later changes need a Refresh, except a change of
 * language. Other tests hand the panel or a header an encounter directly. The encounter gives the
 * numbers of crew and chest icons, while the campaign record gives the number of stars and how
 * many stars and chests are lit.
 */
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/menus/mission/MissionHeader.h"
#include "game/session/campaign/Persistent.h"

#include "MissionFixture.h"

#include <algorithm>
#include <functional>

namespace vek::test {
namespace {

class MissionInfoPanelRefreshTest : public MissionFixture
{
protected:
    // An encounter of its own for the icon row: stars come from its location record.
    std::shared_ptr<EncounterDefinition> Encounter(int32_t stars, int32_t crew, int32_t chests)
    {
        auto encounter = std::make_shared<EncounterDefinition>();
        encounter->sharedLocationName = const_string_ref("test_location");
        encounter->localizedNameId = const_string_ref("encounter_pirate_raid");
        encounter->missionType = EncounterKind::Zarpo;
        encounter->characterLimit = crew;
        // Only the length of the loot list matters for the row, so one id is repeated.
        encounter->masterLoot.assign(size_t(chests), const_string_ref("bowler"));
        // Every encounter made here shares this one record, so a later call overwrites the star
        // count of an earlier one. Refresh the panel before making the next.
        m_persistent->Encounters["test_location"].MaxReputation = stars;
        return encounter;
    }

    // Keeps the panel's own order, unlike Row(), which sorts by offset. Offsets grow towards the
    // left.
    std::vector<float> Offsets(const MissionInfoPanel& panel)
    {
        std::vector<float> offsets;
        for (const auto& entry : panel.GetIcons())
            offsets.push_back(entry.offset);
        return offsets;
    }
};

struct BriefingCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    // The campaign record and the map before the briefing is made.
    std::function<void(Persistent&, SpaceMap&)> arrange;
    int32_t node;
    const char* title;
    const char* description;
    const char* accept;
    // In the notation of Row(); empty when no icons are shown.
    const char* row;
};

class MissionInfoPanelBriefingTest : public MissionInfoPanelRefreshTest,
                                     public ::testing::WithParamInterface<BriefingCase>
{
};

TEST_P(MissionInfoPanelBriefingTest, BriefsTheCurrentNode)
{
    const BriefingCase& c = GetParam();
    // The gate is locked for every case before its own arrangement runs, so "OpenedGate" can
    // unlock it again.
    Node(kDerelict).gateLocked = true;
    Node(kDerelict).requiredReputation = 5;
    if (c.arrange)
        c.arrange(*m_persistent, m_session->spaceMap);
    // Comes after the arrangement and before the screen, which reads the node as it is made.
    StandAt(c.node);
    const auto screen = MakeScreen();
    EXPECT_EQ(Title(*screen), c.title);
    EXPECT_EQ(Description(*screen), c.description);
    EXPECT_EQ(AcceptText(*screen), c.accept);
    EXPECT_EQ(Row(screen->GetPanel()), c.row);
}

// The 5 comes from the requirement set in the test body. The text stays the same at 5 reputation,
// as the gate is still locked until it is opened.
const char* const kLockedText =
    "Something drifts out here, too faint to make out.\n\nNeeds 5 reputation to open.";

// The gate cases pin the accept entry's order of choice: 3 of 5 reputation hides it, exactly 5
// offers to unlock, and an exit is offered even at 3. A node whose encounter has no definition is
// briefed like one without an encounter.
INSTANTIATE_TEST_SUITE_P(
    Nodes, MissionInfoPanelBriefingTest,
    ::testing::Values(
        BriefingCase{"GateBelowItsReputation", [](Persistent& p, SpaceMap&) { p.Reputation = 3; }, 17,
                     "Unknown signal", kLockedText, "(invisible)", ""},
        BriefingCase{"GateBelowItsReputationThatIsAnExit",
                     [](Persistent& p, SpaceMap& map) {
                         p.Reputation = 3;
                         MakeExit(map, "derelict");
                     },
                     17, "Unknown signal", kLockedText, "menu_mission_description_accept_exit", ""},
        BriefingCase{"GateAtItsReputation", [](Persistent& p, SpaceMap&) { p.Reputation = 5; }, 17,
                     "Unknown signal", kLockedText, "menu_mission_description_accept_unlock", ""},
        BriefingCase{"OpenedGate",
                     [](Persistent&, SpaceMap& map) { map.FindNodeById(kDerelict)->gateLocked = false; }, 17,
                     "Derelict", "", "(invisible)", ""},
        BriefingCase{"Bar", nullptr, 14, "", "", "menu_mission_description_accept_shop", ""},
        BriefingCase{"NeitherEncounterNorExit", nullptr, 15, "", "Nothing of note here.", "(invisible)", ""},
        BriefingCase{"ExitWithoutEncounter",
                     [](Persistent&, SpaceMap& map) { MakeExit(map, "asteroid_field"); }, 15, "",
                     "Nothing of note here.", "menu_mission_description_accept_exit", ""},
        BriefingCase{"Location", nullptr, 10, "Home dock",
                     "The crew's berth: repairs, rest and the latest rumours.", "(invisible)", ""},
        BriefingCase{"EncounterWithStarsAndChests",
                     [](Persistent& p, SpaceMap&) {
                         // One reputation of three lights the first star and one taken chest
                         // lights the first chest; crew icons stay unlit.
                         p.Encounters["pirate_space"].MaxReputation = 3;
                         p.Encounters["pirate_space"].Reputation = 1;
                         p.Encounters["pirate_space"].Taken = {0};
                     },
                     12, "Pirate raid{image icon_bundle_base}", "", "menu_mission_description_accept_mission",
                     "k*kococococos*soso"},
        BriefingCase{
            "EncounterWithoutDefinition",
            [](Persistent&, SpaceMap& map) { map.FindNodeById(kAsteroidField)->encounter = "nowhere"; }, 15,
            "", "Nothing of note here.", "(invisible)", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionInfoPanelRefreshTest, LightsEachGroupFromItsLeft)
{
    const auto screen = MakeScreen();
    const auto encounter = Encounter(3, 0, 2);
    m_persistent->Encounters["test_location"].Reputation = 1;
    // The number of taken entries counts, not their values: index 4 does not exist among two
    // chests, yet the first chest is lit.
    m_persistent->Encounters["test_location"].Taken = {4};
    screen->GetPanel().Refresh(encounter);
    EXPECT_EQ(Row(screen->GetPanel()), "k*kos*soso");
}

TEST_F(MissionInfoPanelRefreshTest, SpacesTheGroupsFromTheRight)
{
    const auto screen = MakeScreen();
    const float u = 0.68f;
    struct Case
    {
        int32_t stars, crew, chests;
        std::vector<float> offsets;
    };
    // Before scaling, stars stand 54 apart, crew 45 and chests 66. Stars are followed by a gap of
    // 73, and chests are preceded by one of 83 even without crew. Two stars and one chest thus
    // give 54 + 73 + 83 = 210, and a lone chest stands at 83.
    const Case cases[] = {
        {3, 2, 2, {0, 54 * u, 108 * u, 181 * u, 226 * u, 309 * u, 375 * u}},
        {0, 2, 1, {0, 45 * u, 128 * u}},
        {2, 0, 1, {0, 54 * u, 210 * u}},
        {0, 0, 1, {83 * u}},
    };
    for (const Case& c : cases) {
        screen->GetPanel().Refresh(Encounter(c.stars, c.crew, c.chests));
        const std::vector<float> offsets = Offsets(screen->GetPanel());
        // Stops here on a wrong count, since the loop below indexes both lists.
        ASSERT_EQ(offsets.size(), c.offsets.size()) << c.stars << " " << c.crew << " " << c.chests;
        for (size_t i = 0; i < offsets.size(); ++i)
            EXPECT_NEAR(offsets[i], c.offsets[i], 1e-3f)
                << c.stars << " " << c.crew << " " << c.chests << " #" << i;
    }
}

TEST_F(MissionInfoPanelRefreshTest, CapsEachGroupOfAnEditedSave)
{
    const auto screen = MakeScreen();
    screen->GetPanel().Refresh(Encounter(5000000, 90, 0));
    // Five million stars and 90 crew both exceed the cap, leaving two full groups.
    EXPECT_EQ(screen->GetPanel().GetIcons().size(), size_t(2 * MissionInfoPanel::kMaxGroupIcons));
    screen->GetPanel().Refresh(Encounter(5000000, 90, 0));
    const std::vector<std::string> lines = m_log.Lines();
    // Two groups over the cap in two refreshes could have logged four lines.
    EXPECT_EQ(std::ranges::count_if(lines,
                                    [](const std::string& line) {
                                        return line.find("holds more than 20") != std::string::npos;
                                    }),
              1)
        << "logged once";
}

TEST_F(MissionInfoPanelRefreshTest, ABarShowsNoIconsAndAnEncounterOfNoTypeDoes)
{
    const auto screen = MakeScreen();
    auto encounter = Encounter(2, 1, 0);
    encounter->missionType = EncounterKind::Bar;
    screen->GetPanel().Refresh(encounter);
    EXPECT_TRUE(screen->GetPanel().GetIcons().empty());
    EXPECT_EQ(AcceptText(*screen), "menu_mission_description_accept_shop");
    // The same encounter object is changed and passed again, so the panel has to read it afresh on
    // each refresh. The two stars and one crew member then appear, while the accept entry still
    // reads as the shop's.
    encounter->missionType = EncounterKind::None;
    screen->GetPanel().Refresh(encounter);
    EXPECT_EQ(screen->GetPanel().GetIcons().size(), 3u);
    EXPECT_EQ(AcceptText(*screen), "menu_mission_description_accept_shop");
}

TEST_F(MissionInfoPanelRefreshTest, AChallengeSaysSoBeforeItsText)
{
    const auto screen = MakeScreen();
    auto encounter = Encounter(0, 0, 0);
    encounter->isChallenge = true;
    // The encounter's own description follows the challenge line after a blank line.
    encounter->localizedDescriptionId = const_string_ref("location_unknown_desc");
    screen->GetPanel().Refresh(encounter);
    EXPECT_EQ(
        Description(*screen),
        "Challenge: this mission is harder than most.\n\nSomething drifts out here, too faint to make out.");
}

TEST_F(MissionInfoPanelRefreshTest, TheBubbleShrinksToItsTextAndGrowsBack)
{
    const auto screen = MakeScreen();
    MenuItem& frame = *Bubble(*screen).FindChildByName("frame_border");
    MenuItem& icons = *Bubble(*screen).FindChildByName("panel_icons");
    // The frame's full height. Its current height plus GetShrink() must come to this after every
    // refresh, so shrinking does not add up from one briefing to the next.
    const float designHeight = 360.0f;
    // The home dock: a short text and no icons.
    EXPECT_LT(frame.GetRect().height, designHeight - icons.GetRect().height);
    EXPECT_TRUE(icons.hidden);
    EXPECT_NEAR(frame.GetRect().height + screen->GetPanel().GetShrink(), designHeight, 1e-3f);
    StandAt(kPirateDen);
    // Moving the ship does not rewrite the bubble; the screen has to be refreshed.
    screen->Refresh();
    EXPECT_FALSE(icons.hidden) << "a refresh with icons shows the row again";
    EXPECT_NEAR(frame.GetRect().height + screen->GetPanel().GetShrink(), designHeight, 1e-3f);
}

TEST_F(MissionInfoPanelRefreshTest, TheHeaderBriefsItsEncounter)
{
    MissionHeader header(&m_menu, *m_session, Encounter(2, 1, 0));
    EXPECT_EQ(header.GetTitleHeight(), 52.0f);
    EXPECT_EQ(header.FindChild<Label>("label_header")->GetDisplayText(), "Pirate raid");
    // One crew icon left of two stars, all unlit because the record holds no reputation.
    EXPECT_EQ(Row(header.GetPanel()), "cososo");
    header.SetTitleVisible(false);
    EXPECT_TRUE(header.FindChild<Label>("label_header")->hidden);
    // Without an encounter the header falls back to the current node, here the home dock where the
    // fixture puts the ship.
    header.SetEncounter(nullptr);
    EXPECT_EQ(header.FindChild<Label>("label_header")->GetDisplayText(), "Home dock");
}

TEST_F(MissionInfoPanelRefreshTest, ALanguageChangeRewritesTheTextsAtOnce)
{
    Node(kDerelict).gateLocked = true;
    Node(kDerelict).requiredReputation = 5;
    m_persistent->Reputation = 5;
    StandAt(kDerelict);
    const auto screen = MakeScreen();
    // Neither a refresh nor a frame follows, so loading the language must itself rewrite the
    // texts. The accept entry is compared by text id, which is the same in both languages.
    ASSERT_TRUE(LocalizationHandler::Instance()->LoadLanguage("de"));
    EXPECT_EQ(Title(*screen), "Unbekanntes Signal");
    EXPECT_EQ(Description(*screen),
              "Hier draußen treibt etwas, zu schwach, um es zu erkennen.\n\nÖffnet sich ab 5 Ruf.");
    EXPECT_EQ(AcceptText(*screen), "menu_mission_description_accept_unlock");
}

TEST_F(MissionInfoPanelRefreshTest, AnUnknownCurrentNodeLeavesEverythingEmpty)
{
    StandAt(kHomeDock);
    // Set directly because StandAt() looks the node up to place the ship, which needs an id the
    // map has.
    m_persistent->SpaceMapNode = 999;
    const auto screen = MakeScreen();
    EXPECT_EQ(Title(*screen), "");
    EXPECT_EQ(Description(*screen), "");
    EXPECT_EQ(AcceptText(*screen), "(invisible)");
}

TEST_F(MissionInfoPanelRefreshTest, TheBattleModeShowsTheTextWithItsThreeButtons)
{
    const auto screen = MakeScreen(MissionDescriptionScreen::kBattleMode);
    const std::vector<IndicatorBarEntry>& entries = screen->GetBar()->GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].textId, "menu_mission_difficulty_set");
    EXPECT_EQ(entries[2].textId, "loadout_title");
    int accepted = 0, infos = 0;
    screen->onAccept = [&] { ++accepted; };
    screen->onInfo = [&] { ++infos; };
    // Clicks both entries and expects one call of each callback, so the two cannot be wired to the
    // same one.
    entries[2].click();
    entries[1].click();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(infos, 1);
}

} // namespace
} // namespace vek::test
