/*
 * Checks the list of mission objectives and the briefing menu that wraps it. Without objective
 * states the screen lists the visible objectives of an encounter definition, and with them it
 * makes rows from the running states and adds counters. When no encounter is given either, the
 * current node supplies it. The tests read the result back from the labels, buttons and layout
 * nodes of the rows. The menu tests add callbacks that write their names into one list, so both
 * the number of calls and their order can be compared.
 */
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/menus/mission/MissionHeader.h"
#include "game/menus/mission/MissionObjectiveItem.h"
#include "game/menus/mission/MissionObjectivesMenu.h"
#include "game/menus/mission/MissionObjectivesScreen.h"
#include "game/session/campaign/ObjectiveState.h"

#include "MissionFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vek::test {
namespace {

// The English texts of clear_the_deck and hold_the_line as they stand without a counter. The
// "three" is part of the text and does not follow a state's target.
constexpr const char* kDeck = "Defeat three of the boarders.";
constexpr const char* kHold = "Hold out until help arrives";

class MissionObjectivesTest : public MissionFixture
{
protected:
    static std::shared_ptr<const EncounterDefinition> Training()
    {
        return EncounterDefinition::GetTable().Find("training_wreck");
    }
    // A null states pointer asks for the briefing, a list for the running objectives. The list
    // holds raw pointers, so the tests declare the states before the screen and they outlive it.
    std::unique_ptr<MissionObjectivesScreen> MakeScreen(std::shared_ptr<const EncounterDefinition> encounter,
                                                        const std::vector<ObjectiveState*>* states)
    {
        return std::make_unique<MissionObjectivesScreen>(&m_menu, *m_session, std::move(encounter), states);
    }
    static std::vector<std::string> Texts(const MissionObjectivesScreen& screen)
    {
        // Collected in row order, so comparing the vectors also checks the order and number of the
        // rows.
        std::vector<std::string> texts;
        for (const auto& row : screen.GetRows())
            texts.push_back(row->GetLabel()->GetDisplayText());
        return texts;
    }
    static std::string Title(const MissionObjectivesScreen& screen)
    {
        return screen.FindChild<Label>("label_header")->GetDisplayText();
    }
    // By default an objective is active and visible; the cases name only what differs from that.
    static ObjectiveState State(const char* name, int32_t progress, int32_t target,
                                int32_t state = ObjectiveState::kActive, bool hidden = false)
    {
        ObjectiveState objective;
        objective.Name = const_string_ref(name);
        objective.Progress = progress;
        objective.Target = target;
        objective.State = state;
        objective.Hidden = hidden;
        return objective;
    }
};

TEST_F(MissionObjectivesTest, TheBriefingListsTheVisibleObjectivesWithoutCounters)
{
    // The table lookup gives null for an unknown name, and a null encounter would brief the
    // current node instead, so the test stops here in that case.
    ASSERT_NE(Training(), nullptr);
    const auto screen = MakeScreen(Training(), nullptr);
    EXPECT_EQ(Title(*screen), "Training wreck");
    EXPECT_EQ(Texts(*screen), (std::vector<std::string>{kDeck, kHold})) << "the hidden one is left out";
    // Stacked from the panel's top-left corner, each a row lower.
    const fpRect panel = screen->FindChildByName("panel_objectivelist")->GetScreenRect();
    const fpRect first = screen->GetRows()[0]->GetScreenRect();
    const fpRect second = screen->GetRows()[1]->GetScreenRect();
    EXPECT_FLOAT_EQ(first.x, panel.x);
    EXPECT_FLOAT_EQ(first.y, panel.y);
    EXPECT_FLOAT_EQ(second.x, panel.x);
    // The second row begins exactly where the first ends, with no gap.
    EXPECT_FLOAT_EQ(second.y, first.y + first.height);
}

TEST_F(MissionObjectivesTest, RunningObjectivesShowTheirProgressAndWhatIsDone)
{
    struct Case
    {
        ObjectiveState state;
        const char* text; // null: no row
        bool completed;
    };
    // clear_the_deck counts up, so 2 of 5 reads (2/5). hold_the_line counts down what is left, 5 -
    // 2 = 3, and drops the counter once progress reaches or passes the target, so 5 and 7 of 5
    // show neither 0 nor -2. Only kDonePresented marks a row as completed; kDone alone leaves it
    // looking active.
    const Case cases[] = {
        {State("clear_the_deck", 2, 5), "Defeat three of the boarders. (2/5)", false},
        {State("hold_the_line", 2, 5), "Hold out until help arrives (3)", false},
        {State("hold_the_line", 7, 5), kHold, false},
        {State("hold_the_line", 5, 5), kHold, false},
        {State("clear_the_deck", 5, 5, ObjectiveState::kDonePresented), "Defeat three of the boarders. (5/5)",
         true},
        {State("clear_the_deck", 5, 5, ObjectiveState::kDone), "Defeat three of the boarders. (5/5)", false},
        {State("grab_the_gold", 0, 1, ObjectiveState::kActive, true), nullptr, false},
        {State("no_such_objective", 1, 3), nullptr, false},
    };
    for (const Case& c : cases) {
        // The cases are const while the screen takes pointers to changeable states, so each case
        // works on a copy.
        ObjectiveState state = c.state;
        const std::vector<ObjectiveState*> states{&state};
        const auto screen = MakeScreen(Training(), &states);
        // Cases without a row have no text to name them in a failure, so the objective's name
        // stands in.
        SCOPED_TRACE(c.text != nullptr ? c.text : state.Name.str());
        if (c.text == nullptr) {
            EXPECT_TRUE(screen->GetRows().empty());
            // There is no row to look at, and the checks below index the first one.
            continue;
        }
        ASSERT_EQ(screen->GetRows().size(), 1u);
        const MissionObjectiveItem& row = *screen->GetRows()[0];
        EXPECT_EQ(row.GetLabel()->GetDisplayText(), c.text);
        ASSERT_NE(row.GetButton(), nullptr);
        EXPECT_EQ(row.GetButton()->toggled, c.completed);
        // A completed row is dimmed to 0.4 as well as toggled; both have to agree.
        EXPECT_FLOAT_EQ(row.GetLabel()->GetLayoutNode()->color.a, c.completed ? 0.4f : 1.0f);
    }
    EXPECT_TRUE(m_log.Contains(
        "Objectives screen: the objective 'no_such_objective' has no definition; its row is left out"));
}

TEST_F(MissionObjectivesTest, StatesKeepTheirOrderAndARowCanBeMarkedDoneAndUndone)
{
    // The definition lists the deck before the hold, so giving the states the other way round
    // shows that their order decides. The hold has 5 - 1 = 4 left.
    ObjectiveState hold = State("hold_the_line", 1, 5);
    ObjectiveState deck = State("clear_the_deck", 0, 3);
    const std::vector<ObjectiveState*> states{&hold, &deck};
    const auto screen = MakeScreen(Training(), &states);
    EXPECT_EQ(Texts(*screen), (std::vector<std::string>{"Hold out until help arrives (4)",
                                                        "Defeat three of the boarders. (0/3)"}));
    MissionObjectiveItem& row = *screen->GetRows()[1];
    row.SetCompleted(true);
    // Undoing has to restore both the button and the opacity, which is why both are checked after
    // the pair of calls.
    row.SetCompleted(false);
    EXPECT_FALSE(row.GetButton()->toggled);
    EXPECT_FLOAT_EQ(row.GetLabel()->GetLayoutNode()->color.a, 1.0f);
    UserInput accept = Pressed("menu_accept");
    EXPECT_FALSE(row.HandleInput(accept)) << "a row takes no input";
}

TEST_F(MissionObjectivesTest, WithoutAnEncounterTheCurrentNodeIsBriefed)
{
    // The ship is placed before each screen is made, since with a null encounter the current node
    // decides what is briefed.
    StandAt(kPirateDen);
    const auto den = MakeScreen(nullptr, nullptr);
    EXPECT_EQ(Title(*den), "Pirate raid");
    // This encounter has the same objective twice; equal objectives are not merged and each keeps
    // its row.
    EXPECT_EQ(Texts(*den), (std::vector<std::string>{kDeck, kDeck}));

    StandAt(kHomeDock);
    const auto dock = MakeScreen(nullptr, nullptr);
    EXPECT_EQ(Title(*dock), "") << "a node without an encounter: the header only";
    EXPECT_TRUE(dock->GetRows().empty());
}

TEST_F(MissionObjectivesTest, TheDifficultyLabelNamesTheCampaignsDifficultyInTheLanguageShown)
{
    // The campaign stores a fixed name, not the text shown: the same "Regular" reads "Normal" in
    // German below.
    m_persistent->Difficulty = "Regular";
    const auto screen = MakeScreen(Training(), nullptr);
    Label* label = screen->FindChild<Label>("label_difficulty");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetDisplayText(), "Difficulty: Regular");
    // The language changes while the screen is open and no call refreshes it, so label and rows
    // have to pick up the new texts by themselves.
    ASSERT_TRUE(LocalizationHandler::Instance()->LoadLanguage("de"));
    EXPECT_EQ(label->GetDisplayText(), "Schwierigkeit: Normal");
    EXPECT_EQ(Texts(*screen)[0], "Besiegt drei der Enterer.") << "the rows follow too";
}

TEST_F(MissionObjectivesTest, IntroAndHeaderReachTheTitleStrip)
{
    const auto screen = MakeScreen(Training(), nullptr);
    Run(*screen, 30);
    // The intro must be over first, or finding "intro" after the restart would prove nothing.
    ASSERT_EQ(screen->GetAnimationName(), "idle");
    screen->RestartIntro();
    EXPECT_EQ(screen->GetAnimationName(), "intro");
    // The header is a menu with an animation of its own, so the restart has to be passed on to it.
    EXPECT_EQ(screen->GetHeader().GetAnimationName(), "intro");
    Label* title = screen->GetHeader().FindChild<Label>("label_header");
    ASSERT_NE(title, nullptr);
    screen->SetHeaderVisible(false);
    EXPECT_TRUE(title->hidden);
    screen->SetHeaderVisible(true);
    EXPECT_FALSE(title->hidden);
}

// Opens the briefing at the pirate den, a node with an encounter, and records each callback as it
// runs.
class MissionObjectivesMenuTest : public MissionObjectivesTest
{
protected:
    void SetUp() override
    {
        MissionObjectivesTest::SetUp();
        StandAt(kPirateDen);
        Open();
    }
    void Open()
    {
        // Replaces the former briefing, so a test can open a second one after the first has
        // closed. The record is not cleared here; tests do that themselves.
        m_briefing = std::make_shared<MissionObjectivesMenu>(&m_menu, *m_session);
        m_briefing->onAccept = [this] { m_ran.push_back("accept"); };
        m_briefing->onCancel = [this] { m_ran.push_back("cancel"); };
        m_briefing->onDifficulty = [this] { m_ran.push_back("difficulty"); };
        m_briefing->onClosed = [this] { m_ran.push_back("closed"); };
        // Thirty frames take the briefing past its intro before any input is sent.
        Run(*m_briefing, 30);
    }
    bool Press(const char* action)
    {
        UserInput input = Pressed(action);
        // The result tells whether the briefing consumed the input, which is separate from whether
        // a callback ran.
        return m_briefing->HandleInput(input);
    }

    std::shared_ptr<MissionObjectivesMenu> m_briefing;
    std::vector<std::string> m_ran;
};

TEST_F(MissionObjectivesMenuTest, AcceptAndCancelRunTheirCallbackOnceAndCloseTheDifficultyStaysOpen)
{
    EXPECT_EQ(Texts(m_briefing->GetObjectives()), (std::vector<std::string>{kDeck, kDeck}));
    // An action without a callback is consumed all the same: true is returned while the record
    // stays empty.
    EXPECT_TRUE(Press("confirm")) << "nothing behind the briefing reacts";
    EXPECT_TRUE(m_ran.empty());
    EXPECT_TRUE(Press("menu_info"));
    EXPECT_EQ(m_ran, std::vector<std::string>{"difficulty"});
    EXPECT_FALSE(m_briefing->closed);
    m_ran.clear();
    EXPECT_TRUE(Press("menu_accept"));
    // The choice is reported before the closing, and both have run by the time HandleInput
    // returns, with no frame in between.
    EXPECT_EQ(m_ran, (std::vector<std::string>{"accept", "closed"}));
    EXPECT_TRUE(m_briefing->closed);

    m_ran.clear();
    Open();
    EXPECT_TRUE(Press("menu_cancel"));
    EXPECT_EQ(m_ran, (std::vector<std::string>{"cancel", "closed"}));
}

TEST_F(MissionObjectivesMenuTest, TheDifficultyLabelFollowsAChoice)
{
    Label* label = m_briefing->GetObjectives().FindChild<Label>("label_difficulty");
    ASSERT_NE(label, nullptr);
    m_persistent->Difficulty = "Casual";
    // The label was filled when the briefing opened; after a new choice this call brings it up to
    // date without opening the briefing again.
    m_briefing->UpdateDifficultyLabel();
    EXPECT_EQ(label->GetDisplayText(), "Difficulty: Casual");
}

} // namespace
} // namespace vek::test
