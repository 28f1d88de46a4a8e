/*
 * Checks rows that bind an action to two input slots: how focus, chosen slot, hint bar and
 * requests change as frames of input come in. The rows hand their requests to a callback that
 * records them in m_requests and changes no binding, so a row shows the same inputs before and
 * after it asks. The chosen slot and the column-keeping flag are static and shared by the rows.
 * Building or destroying a row resets both, so a test has to build its rows before it moves the
 * slot. The rows also share one hint bar, which SetUp fills before any row exists.
 */
#include "game/menus/options/OptionsKeyBinding.h"

#include "engine/ui/indicators/Indicator.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/widgets/Button.h"

#include "OptionsFixture.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace vek {
namespace {

using Request = std::tuple<int32_t, std::string, std::string>;

class OptionsKeyBindingTest : public test::OptionsFixture
{
protected:
    void SetUp() override
    {
        // The base comes first because the rows and the bar are used with the fixture's m_options.
        OptionsFixture::SetUp();
        // This is the bar as it looks with no row in slot mode: cancel, reset and two blank
        // entries. The blanks are hidden at once, so Hints reads kResetHint until a row takes the
        // focus.
        m_bar->SetEntries4(IndicatorBarEntry::MakeCancel({}),
                           IndicatorBarEntry("menu_sell", "menu_options_reset", {}), IndicatorBarEntry(),
                           IndicatorBarEntry());
        m_bar->SetEntryHidden(2, true);
        m_bar->SetEntryHidden(3, true);
    }

    std::shared_ptr<OptionsKeyBinding> MakeRow(const std::string& action)
    {
        // The row gets a raw pointer to the bar and a callback that captures this, so it must not
        // outlive the fixture. TearDown order is covered by the members' order below.
        return std::make_shared<OptionsKeyBinding>(
            &m_options, "menu_options", "", action,
            [this](int32_t slot, const std::string& name, const std::string& shown) {
                m_requests.emplace_back(slot, name, shown);
            },
            m_bar.get());
    }
    // Three rows on one page, the first focused as the options menu focuses a page it enters.
    void MakeThreeRows()
    {
        // A second call replaces the rows of the first, and destroying those resets the shared
        // slot. Both assignments therefore come before FocusFirst; focusing earlier would have the
        // chosen slot wiped when the old rows go.
        m_rows = {MakeRow("move_up"), MakeRow("move_down"), MakeRow("move_left")};
        m_page = test::MakePage(m_rows[0], m_rows[1], m_rows[2]);
        // A failed ASSERT returns from this helper alone, and the calling test goes on.
        ASSERT_TRUE(m_page->navigation->FocusFirst());
        Step(*m_page, UserInput());
    }
    int FocusedRow() const { return m_page->navigation->GetFocusedIndex(); }

    // The hint bar's entries 1 to 3: "hidden" or the action and text of a shown one.
    std::vector<std::string> Hints() const
    {
        std::vector<std::string> hints;
        // Entry 0 is the cancel hint, which these tests leave out of the comparison, so three
        // strings come back for entries 1 to 3.
        for (size_t i = 1; i < 4; ++i) {
            const IndicatorBarEntry& entry = m_bar->GetEntries()[i];
            hints.push_back(entry.hidden ? "hidden" : entry.action + " " + entry.textId);
        }
        return hints;
    }

    // Builds a whole touch in one frame, pressed and released at the middle of the rectangle. With
    // x 100 and width 40 the pointer lands at x 120.
    static UserInput TapAt(const fpRect& rect)
    {
        UserInput input;
        input.pointer.position = fpVector2(rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f);
        input.pointer.hover = input.pointer.pressed = input.pointer.released = true;
        return input;
    }

    // Declared before the rows and the page, and so destroyed after them, which keeps the rows'
    // raw pointer to the bar valid to the end.
    std::shared_ptr<IndicatorBar> m_bar =
        std::make_shared<IndicatorBar>(&m_options, nullptr, MenuItemDesc::Empty(), nullptr);
    std::vector<std::shared_ptr<OptionsKeyBinding>> m_rows;
    std::shared_ptr<ScrollArea> m_page;
    std::vector<Request> m_requests;
};

// The bar with no row in slot mode, then the bar with one: the row hides reset and shows its own
// set and clear hints in the two blank entries.
const std::vector<std::string> kResetHint = {"menu_sell menu_options_reset", "hidden", "hidden"};
const std::vector<std::string> kSlotHints = {"hidden", "menu_accept menu_options_set_input",
                                             "menu_info menu_options_clear_input"};

TEST_F(OptionsKeyBindingTest, SlotNavigationOverAPageOfThreeRows)
{
    // Each case starts from three fresh rows with row 0 focused and slot 1 chosen. In "right down"
    // the slot moves to 2 and the step down carries it to row 1, so the expected result is row 1,
    // slot 2, column kept.
    const struct
    {
        const char* keys; // menu actions by their last word; "release" a pointer release, "leave" and
                          // "enter" the options menu leaving the page and coming back to the row it left
        int row;
        int32_t slot;
        // True after a move up or down. A later left, right or pointer release ends it, and then
        // leaving and entering the row starts at slot 1 again instead of the kept one.
        bool keepColumn;
    } cases[] = {
        {"", 0, 1, false},
        {"right", 0, 2, false},
        {"right right", 0, 2, false},
        {"right left", 0, 1, false},
        {"down", 1, 1, true},
        {"right down", 1, 2, true},
        {"right down down", 2, 2, true},
        {"right up", 2, 2, true},
        {"right down left", 1, 1, false},
        {"right down right", 1, 2, false},
        {"right down release", 1, 2, false},
        {"right down leave enter", 1, 2, true},
        {"right down cancel leave enter", 1, 1, false},
        {"right down release leave enter", 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        MakeThreeRows();
        std::vector<std::string> keys;
        boost::algorithm::split(keys, std::string(c.keys), boost::algorithm::is_space(),
                                boost::algorithm::token_compress_on);
        // Holds the row that had the focus, because ClearFocus forgets it. A case with "enter"
        // needs a "leave" before it.
        std::shared_ptr<MenuItem> left;
        for (const std::string& key : keys) {
            // Splitting the empty string gives one empty word, so the first case presses nothing
            // and checks the starting state.
            if (key.empty())
                continue;
            if (key == "leave") {
                left = m_page->navigation->GetFocused();
                m_page->navigation->ClearFocus();
            } else if (key == "enter") {
                m_page->navigation->SetFocus(left);
            } else if (key == "release") {
                UserInput release;
                release.pointer.released = true;
                Step(*m_page, release);
            } else {
                Step(*m_page, Keys({"menu_" + key}));
            }
        }
        EXPECT_EQ(FocusedRow(), c.row);
        EXPECT_EQ(OptionsKeyBinding::GetSelectedSlot(), c.slot);
        EXPECT_EQ(OptionsKeyBinding::IsKeepingColumn(), c.keepColumn);
        const auto& row = *m_rows[static_cast<size_t>(c.row)];
        EXPECT_TRUE(row.IsInSlotMode());
        // Slots count from 1 and buttons from 0. For slot 2 the chosen button is 2 - 1 = 1 and the
        // other is 2 - 2 = 0; for slot 1 they are 0 and 1.
        EXPECT_TRUE(row.GetSlotButton(static_cast<size_t>(c.slot - 1))->IsSelected());
        EXPECT_FALSE(row.GetSlotButton(static_cast<size_t>(2 - c.slot))->IsSelected());
        for (const auto& other : m_rows)
            EXPECT_EQ(other->IsInSlotMode(), other.get() == &row) << "only the focused row is in slot mode";
        EXPECT_EQ(Hints(), kSlotHints);
        EXPECT_TRUE(m_requests.empty()) << "moving asks nothing";
    }
}

TEST_F(OptionsKeyBindingTest, TheFocusedRowAsksForItsSlotsWithTheInputsTheyShow)
{
    MakeThreeRows();
    const auto& row = *m_rows[0];
    EXPECT_EQ(row.GetShownInput(0), "Key.W");
    EXPECT_EQ(row.GetShownInput(1), "Key.Up");
    // The steps build on one another: "menu_right" asks for nothing but moves to the second slot,
    // so the two steps after it ask about "Key.Up". A slot of -1 marks a step that must stay
    // silent.
    const struct
    {
        const char* keys;
        Request asked;
    } steps[] = {
        {"menu_accept", {OptionsKeyBinding::kSetFirst, "move_up", "Key.W"}},
        {"menu_info", {OptionsKeyBinding::kClearFirst, "move_up", "Key.W"}},
        {"menu_right", {-1, "", ""}},
        {"menu_accept", {OptionsKeyBinding::kSetSecond, "move_up", "Key.Up"}},
        {"menu_info", {OptionsKeyBinding::kClearSecond, "move_up", "Key.Up"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.keys);
        // Emptied before the step, so that the comparison sees this step's request and none from
        // before.
        m_requests.clear();
        Step(*m_page, Keys({step.keys}));
        if (std::get<0>(step.asked) < 0)
            EXPECT_TRUE(m_requests.empty());
        else
            EXPECT_EQ(m_requests, std::vector<Request>{step.asked});
        EXPECT_EQ(FocusedRow(), 0) << "the row keeps the focus";
        EXPECT_TRUE(row.IsInSlotMode());
    }
}

TEST_F(OptionsKeyBindingTest, TheFirstTouchOfAnUnchosenSlotOnlyChoosesItAndTheSecondAsks)
{
    MakeThreeRows();
    const auto& row = *m_rows[1];
    // Row 0 has the focus, so this touch has to change the row as well as the slot. The rectangle
    // is a copy and serves both touches.
    const fpRect second = row.GetSlotButton(1)->GetScreenRect();
    Step(*m_page, TapAt(second));
    EXPECT_EQ(FocusedRow(), 1) << "the touched row takes the focus";
    EXPECT_TRUE(row.IsInSlotMode());
    EXPECT_EQ(OptionsKeyBinding::GetSelectedSlot(), 2);
    EXPECT_TRUE(m_requests.empty());
    EXPECT_FALSE(m_rows[0]->IsInSlotMode());

    // The same touch again now hits a slot that is already chosen in a focused row, and this time
    // it asks.
    Step(*m_page, TapAt(second));
    EXPECT_EQ(m_requests, (std::vector<Request>{{OptionsKeyBinding::kSetSecond, "move_down", "Key.Down"}}));
}

TEST_F(OptionsKeyBindingTest, LosingTheFocusLeavesSlotModeAndBringsTheResetHintBack)
{
    EXPECT_EQ(Hints(), kResetHint);
    MakeThreeRows();
    EXPECT_EQ(Hints(), kSlotHints);
    // The options menu closes the page on cancel; the row leaves nothing chosen behind it.
    Step(*m_page, Keys({"menu_cancel"}));
    // Cancel by itself does not take the focus away here; the test clears it in the options menu's
    // place.
    m_page->navigation->ClearFocus();
    const auto& row = *m_rows[0];
    EXPECT_FALSE(row.IsInSlotMode());
    EXPECT_FALSE(row.IsSelected());
    EXPECT_FALSE(row.GetSlotButton(0)->toggled);
    EXPECT_EQ(Hints(), kResetHint);

    // The hints act on the row that showed them.
    m_page->navigation->FocusFirst();
    // The callbacks are called directly, without a pointer on the bar. Entry 2 sets the slot and
    // entry 3 clears it, both for row 0, which has just taken the focus.
    m_bar->GetEntries()[2].click();
    m_bar->GetEntries()[3].click();
    EXPECT_EQ(m_requests, (std::vector<Request>{{OptionsKeyBinding::kSetFirst, "move_up", "Key.W"},
                                                {OptionsKeyBinding::kClearFirst, "move_up", "Key.W"}}));
    m_requests.clear();
    // A copy of the callback, so that it can still be called once the row is gone. Page and rows
    // are both released before the call, leaving no owner of row 0 in the test.
    const auto hint = m_bar->GetEntries()[2].click;
    m_page.reset();
    m_rows.clear();
    hint();
    EXPECT_TRUE(m_requests.empty()) << "a hint outliving its row does nothing";
}

TEST_F(OptionsKeyBindingTest, SlotsShowTheFirstTwoInputsOfTheDevicesKindAndPlaceholdersUntilOneShows)
{
    // The device of the frame decides which bindings count, and the slots keep the order of the
    // list. From A, J, B, K the keyboard shows J and K, while the pad shows A and B. A third match
    // is left out.
    const struct
    {
        const char* name;
        test::OptionsFixture::Names bindings;
        int32_t device;
        const char* first;
        const char* second;
        bool placeholders;
    } cases[] = {
        {"keys and pad buttons mixed",
         {"Gamepad.A", "Key.J", "Gamepad.B", "Key.K"},
         kInputDeviceMouseAndKeyboard,
         "Key.J",
         "Key.K",
         false},
        {"the pad's",
         {"Gamepad.A", "Key.J", "Gamepad.B", "Key.K"},
         kInputDeviceGamepadXbox,
         "Gamepad.A",
         "Gamepad.B",
         false},
        {"three keys", {"Key.J", "Key.K", "Key.L"}, kInputDeviceMouseAndKeyboard, "Key.J", "Key.K", false},
        {"a mouse button counts with the keys",
         {"Mouse.Right"},
         kInputDeviceMouseAndKeyboard,
         "Mouse.Right",
         "",
         false},
        {"nothing of the kind", {"Gamepad.A"}, kInputDeviceMouseAndKeyboard, "", "", true},
        {"nothing at all", {}, kInputDeviceGamepadXbox, "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bind("test_action", c.bindings);
        const auto row = MakeRow("test_action");
        UserInput input;
        input.device = c.device;
        // The row is stepped without a page or focus; one frame with the device set is enough for
        // it to pick its inputs.
        Step(*row, input);
        EXPECT_EQ(row->GetShownInput(0), c.first);
        EXPECT_EQ(row->GetShownInput(1), c.second);
        // The three labels go together: one shown input, as in the lone mouse button's case, hides
        // them all.
        for (const char* name : {"label_action1_big", "label_action1_medium", "label_action2_small"}) {
            ASSERT_NE(row->FindChildByName(name), nullptr) << name;
            EXPECT_EQ(!row->FindChildByName(name)->hidden, c.placeholders) << name;
        }
    }
}

TEST_F(OptionsKeyBindingTest, TheSharedSlotStateIsResetWhenARowIsBuiltOrDestroyed)
{
    MakeThreeRows();
    Step(*m_page, Keys({"menu_right"}));
    Step(*m_page, Keys({"menu_down"}));
    ASSERT_TRUE(OptionsKeyBinding::IsKeepingColumn());
    {
        // This row is on no page, yet building it resets the state that the page's rows had set.
        const auto another = MakeRow("move_right");
        EXPECT_EQ(OptionsKeyBinding::GetSelectedSlot(), OptionsKeyBinding::kSlotRow);
        EXPECT_FALSE(OptionsKeyBinding::IsKeepingColumn());
        // Sets the flag once more, so that the checks after the block show what destroying the row
        // does, not what building it did.
        Step(*m_page, Keys({"menu_down"}));
        ASSERT_TRUE(OptionsKeyBinding::IsKeepingColumn());
    }
    EXPECT_EQ(OptionsKeyBinding::GetSelectedSlot(), OptionsKeyBinding::kSlotRow);
    EXPECT_FALSE(OptionsKeyBinding::IsKeepingColumn());
}

} // namespace
} // namespace vek
