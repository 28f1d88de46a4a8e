/*
 * Builds difficulty menus over small tables of rows written as XML and checks what they list,
 * focus, show and choose. A test holds the table, makes the menu on it, drives it with Step, Press
 * and TapAt and reads the result from the slots, the description panel, the gauges and the names
 * handed to OnSelect. Two kinds of index run side by side, a position among the listed slots and a
 * row's index in the table, and they differ once a hidden row comes before. The last test gives no
 * table, so the menu lists the game's own.
 */
#include "game/menus/profiles/DifficultyMenu.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/menus/profiles/DifficultyBar.h"
#include "game/menus/profiles/DifficultyMenuSub.h"
#include "game/menus/profiles/ProfileScrollArea.h"
#include "game/menus/profiles/ProfileSlotButton.h"

#include "../../definitions/RowTable.h"
#include "ProfileMenusFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

using Rows = test::RowTable<DifficultyDefinition>;

// A row named after its letter, with a name line of its own ("name_" + letter).
std::string Row(char letter, bool hidden = false, const char* extra = "")
{
    // Name and text id differ ("A" against "name_A"), so a check can tell which of the two a
    // widget or a callback got. The extra text lands inside the row's element, and a row without
    // the hidden mark counts as visible.
    return std::string("<Difficulty><Name>") + letter + "</Name><LocalizedNameId>name_" + letter +
           "</LocalizedNameId>" + (hidden ? "<Hidden>true</Hidden>" : "") + extra + "</Difficulty>";
}

class DifficultyMenuTest : public test::ProfileMenusFixture
{
protected:
    // The rows' table; the menus keep reading their layouts from the sample bundle.
    std::unique_ptr<Rows> Table(const std::string& rows)
    {
        // The rows are built first and the FileHandler is set to the sample bundle after that; in
        // the other order the table's own set-up could decide where the menus read from. Callers
        // declare the result before their menu, so the menu is destroyed first.
        auto table = std::make_unique<Rows>("Difficulties", "Difficulty", rows);
        FileHandler::Init(VEK_BUNDLE_DIR, m_user / "user");
        FileHandler::ScanBundle();
        return table;
    }
    static const DifficultyBar& Gauge(const DifficultyMenu& menu, size_t index)
    {
        const DifficultyBar* bar =
            menu.GetPanel().FindChild<DifficultyBar>(DifficultyMenuSub::kGaugeNames[index]);
        // A reference cannot be null, so a missing gauge ends the test with an exception, which
        // the test framework reports as a failure.
        if (!bar)
            throw std::runtime_error("the panel has no gauge " + std::to_string(index));
        return *bar;
    }
    static std::vector<int> Levels(const DifficultyMenu& menu)
    {
        std::vector<int> levels;
        for (size_t i = 0; i < DifficultyMenuSub::kGaugeCount; ++i)
            levels.push_back(Gauge(menu, i).GetLevel());
        return levels;
    }
    static std::string PanelName(const DifficultyMenu& menu)
    {
        // This is the text id and not the shown text, so "name_B" can be compared without any
        // translation.
        return menu.GetPanel().FindChild<Label>("label_description_header")->GetTextId();
    }
    static const MenuItem& Slot(const DifficultyMenu& menu, size_t position)
    {
        // The position counts slots, not table rows: with a hidden first row, position 0 is table
        // row 1.
        return *menu.GetScrollArea()->GetChildren().at(position);
    }
};

// Hidden rows anywhere in the table: the slots, the focus, the panel and the chosen name all go through
// the listed rows, and the gauges take the row's table index, the last level row for a later one.
TEST_F(DifficultyMenuTest, SlotsFocusPanelAndChoiceCountTheListedRows)
{
    const struct
    {
        const char* name;
        std::string rows;
        const char* initial;
        std::vector<size_t> listed;
        // A position in listed, not a table index: "C" in the second case is slot 2 but table row
        // 3.
        int focused;
        std::vector<int> levels;
    } cases[] = {
        {"hidden first", Row('H', true) + Row('A') + Row('B') + Row('C'), "B", {1, 2, 3}, 1, {3, 3, 3, 2}},
        {"hidden in the middle",
         Row('A') + Row('H', true) + Row('B') + Row('C'),
         "C",
         {0, 2, 3},
         2,
         {3, 3, 4, 3}},
        {"six visible",
         Row('A') + Row('B') + Row('C') + Row('D') + Row('E') + Row('F'),
         "F",
         {0, 1, 2, 3, 4, 5},
         5,
         {3, 4, 5, 4}},
        {"no initial match", Row('H', true) + Row('A') + Row('B'), "Z", {1, 2}, 0, {1, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = Table(c.rows);
        DifficultyMenu menu(&m_menu, true, c.initial, table->Table());
        ASSERT_NE(menu.GetScrollArea(), nullptr);
        EXPECT_EQ(menu.GetListed(), c.listed);
        ASSERT_EQ(menu.GetScrollArea()->GetChildren().size(), c.listed.size());
        for (size_t k = 0; k < c.listed.size(); ++k) {
            const MenuItem& slot = Slot(menu, k);
            const float h = slot.GetRect().height;
            // Neighbouring slots lie exactly one height apart, with half a height added: at a
            // height of 100, slot 2 lies at 250 plus kSlotTop.
            EXPECT_FLOAT_EQ(slot.GetRect().y, static_cast<float>(k) * h + h / 2.0f + DifficultyMenu::kSlotTop)
                << k;
            // The letter comes from the table through listed[k], so a slot filled by its own
            // position would fail: in the second case slot 1 has to read name_B from row 2, not
            // name_H from row 1.
            const char letter = table->Table().GetAt(c.listed[k])->GetName().view()[0];
            EXPECT_EQ(slot.FindChild<Label>("label_header")->GetTextId(), std::string("name_") + letter) << k;
        }
        Step(menu);
        EXPECT_EQ(menu.GetFocusedSlot(), c.focused);
        const std::string focusedName = table->Table().GetAt(c.listed[size_t(c.focused)])->GetName().str();
        EXPECT_EQ(PanelName(menu), "name_" + focusedName);
        EXPECT_EQ(Levels(menu), c.levels);
        std::vector<std::string> chosen;
        menu.OnSelect = [&chosen](const std::string& name) { chosen.push_back(name); };
        EXPECT_TRUE(Press(menu, "menu_accept"));
        EXPECT_EQ(chosen, std::vector<std::string>{focusedName});
    }
}

TEST_F(DifficultyMenuTest, ThePanelFollowsTheFocusOncePerChange)
{
    const auto table = Table(Row('H', true) + Row('A') + Row('B'));
    DifficultyMenu menu(&m_menu, true, "A", table->Table());
    Step(menu);
    EXPECT_EQ(PanelName(menu), "name_A");
    // Written over: a panel refreshed every frame would put it back.
    menu.GetPanel().FindChild<Label>("label_description_header")->SetTextId("overwritten");
    Step(menu);
    EXPECT_EQ(PanelName(menu), "overwritten");
    EXPECT_TRUE(Press(menu, "menu_down"));
    Step(menu);
    EXPECT_EQ(menu.GetFocusedSlot(), 1);
    EXPECT_EQ(PanelName(menu), "name_B");
}

TEST_F(DifficultyMenuTest, AClickChoosesOnlyTheFocusedSlot)
{
    const auto table = Table(Row('A') + Row('B'));
    DifficultyMenu menu(&m_menu, true, "A", table->Table());
    std::vector<std::string> chosen;
    menu.OnSelect = [&chosen](const std::string& name) { chosen.push_back(name); };
    Step(menu);
    // The point is taken after an update and kept as a value, so both taps hit the same spot.
    // Nothing is hidden here, so slot 1 is row B.
    const fpVector2 second = Centre(Slot(menu, 1).GetScreenRect());
    TapAt(menu, second);
    EXPECT_TRUE(chosen.empty()) << "the first tap only moves the focus";
    TapAt(menu, second);
    EXPECT_EQ(chosen, std::vector<std::string>{"B"});
}

// The bonus adds a half before cutting toward zero; the penalty shows the share in whole percent, rounded, so
// that a factor with no exact float still reads as its percent.
TEST_F(DifficultyMenuTest, ThePanelShowsTheBonusAndThePenaltyOfTheDifficulty)
{
    // For A the bonus is (1.25 - 1) * 100 + 0.5 = 25.5, cut to 25, and (0.8 - 1) * 100 + 0.5 =
    // -19.5, cut to -19. For B a multiplier of 0.5 gives -49.5, cut to -49, and 1 gives 0.5, cut
    // to 0. The penalty is the part of the money that is not kept, so a factor of 0.7 reads as
    // 30%.
    const auto table =
        Table(Row('A', false,
                  "<ExperienceMultiplier>1.25</ExperienceMultiplier><MoneyMultiplier>0.8</MoneyMultiplier>"
                  "<MissionFailMoneyFactor>0.5</MissionFailMoneyFactor>") +
              Row('B', false,
                  "<ExperienceMultiplier>0.5</ExperienceMultiplier><MoneyMultiplier>1</MoneyMultiplier>") +
              Row('C', false, "<MissionFailMoneyFactor>0.7</MissionFailMoneyFactor>"));
    DifficultyMenu menu(&m_menu, true, "A", table->Table());
    Step(menu);
    EXPECT_EQ(TextOf(menu.GetPanel(), "label_bonus"), "Bonus: 25% experience, -19% money");
    EXPECT_EQ(TextOf(Gauge(menu, 0), DifficultyBar::kLabelName), "Money lost on a failed mission (50%)");
    EXPECT_EQ(TextOf(Gauge(menu, 1), DifficultyBar::kLabelName), "Enemy numbers");
    EXPECT_EQ(TextOf(menu.GetPanel(), "label_header"), "Choose the difficulty");
    Press(menu, "menu_down");
    Step(menu);
    EXPECT_EQ(TextOf(menu.GetPanel(), "label_bonus"), "Bonus: -49% experience, 0% money");
    // B sets no fail factor, and its absence means that nothing is lost.
    EXPECT_EQ(TextOf(Gauge(menu, 0), DifficultyBar::kLabelName), "Money lost on a failed mission (0%)");
    Press(menu, "menu_down");
    Step(menu);
    EXPECT_EQ(TextOf(Gauge(menu, 0), DifficultyBar::kLabelName), "Money lost on a failed mission (30%)");
}

TEST_F(DifficultyMenuTest, AGaugeStopsOnItsLastFrameBeyondItAndOnItsFirstBelow)
{
    const auto table = Table(Row('A'));
    DifficultyMenu menu(&m_menu, true, "A", table->Table());
    Step(menu);
    auto& gauge = const_cast<DifficultyBar&>(Gauge(menu, 2));
    // Frames count from 0, so six of them end at 5; the level expected for 9 below rests on this.
    const int last = gauge.GetLayoutNode()->lastFrame;
    ASSERT_EQ(last, 5) << "the sample's gauges have six frames";
    for (const auto& [level, shown] : {std::pair{3, 3}, {9, 5}, {-2, 0}}) {
        gauge.SetLevel(level);
        // A full second passes before the level is read, so the check is on where the gauge rests
        // and not on the value it was given: 9 ends at 5 and -2 at 0.
        Step(menu, 1.0f);
        EXPECT_EQ(gauge.GetLevel(), shown) << level << ": it stays there";
    }
}

TEST_F(DifficultyMenuTest, WithoutCancelTheBarOnlySelectsAndCancelDoesNothing)
{
    const auto table = Table(Row('A'));
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        // The cue recorder belongs to the fixture and outlives each menu; without clearing it the
        // second pass would still see the first pass's cue.
        m_cues.cues.clear();
        DifficultyMenu menu(&m_menu, cancel, "A", table->Table());
        int backs = 0;
        menu.OnBack = [&backs] { ++backs; };
        const IndicatorBar* bar = menu.FindChild<IndicatorBar>("indicatorbar_bot");
        ASSERT_NE(bar, nullptr);
        std::vector<std::string> actions;
        for (const IndicatorBarEntry& entry : bar->GetEntries())
            actions.push_back(entry.action);
        // The parentheses keep the comma between the two names from splitting the macro's
        // argument. Without cancel the bar has no such entry at all, not just a hidden one.
        EXPECT_EQ(actions, cancel ? (std::vector<std::string>{"menu_cancel", "menu_accept"})
                                  : std::vector<std::string>{"menu_accept"});
        Press(menu, "menu_cancel");
        EXPECT_EQ(backs, cancel ? 1 : 0);
        EXPECT_EQ(m_cues.cues, cancel ? std::vector<std::string>{"menu_cancel"} : std::vector<std::string>{});
    }
}

// The battle HUD's opener: the game's table, the campaign's difficulty, no cancel; the sample hides its
// first row.
TEST_F(DifficultyMenuTest, TheHudsOpenerListsTheGamesVisibleDifficulties)
{
    DifficultyMenu menu(&m_menu, false, "Veteran");
    const DefinitionTable<DifficultyDefinition>& table = DifficultyDefinition::GetTable();
    // The indices 1 and 2 below hold only if the first row is hidden, so the sample is checked
    // before the menu.
    ASSERT_TRUE(table.GetAt(0)->IsHidden());
    EXPECT_EQ(menu.GetListed(), (std::vector<size_t>{1, 2}));
    std::vector<std::string> chosen;
    menu.OnSelect = [&chosen](const std::string& name) { chosen.push_back(name); };
    Step(menu);
    EXPECT_EQ(menu.GetFocusedSlot(), 1);
    menu.SelectFocused();
    EXPECT_EQ(chosen, std::vector<std::string>{"Veteran"});
    const auto* slot = dynamic_cast<const ProfileSlotButton*>(&Slot(menu, 0));
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->GetIcon().IsEmpty()) << "the row's icon";
}

} // namespace
} // namespace vek
