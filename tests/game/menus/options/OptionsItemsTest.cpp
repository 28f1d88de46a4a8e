/*
 * Checks the rows of an options page, toggles, sliders and labels, the first two of which tie a
 * widget to a getter and a setter. Refresh copies the getter's value into the widget without
 * writing, while a player's change goes from the widget to the setter. The tests record what the
 * setter receives and drive rows either directly or through a page, where a row has to be focused
 * before accept reaches it. The last tests cover the menu definition's rules and rows whose layout
 * lacks the widget.
 */
#include "game/menus/options/OptionsLabel.h"
#include "game/menus/options/OptionsSlider.h"
#include "game/menus/options/OptionsToggle.h"

#include "game/definitions/presentation/MenuDefinition.h"

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/graphics/view/Screen.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/Slider.h"

#include "OptionsFixture.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace vek {
namespace {

class OptionsItemsTest : public test::OptionsFixture
{
protected:
    // A toggle whose setter records every call, over a stored state.
    std::shared_ptr<OptionsToggle> MakeToggle(bool canSwitchOff)
    {
        // The setter records without storing to m_state, so the flips seen over several
        // activations come from the button's own state and not from the getter.
        auto toggle = std::make_shared<OptionsToggle>(
            &m_options, "menu_options", "menu_options_desc", [this] { return m_state; },
            [this](bool on) { m_written.push_back(on); });
        toggle->canSwitchOff = canSwitchOff;
        return toggle;
    }

    bool m_state = false;
    std::vector<bool> m_written;
};

TEST_F(OptionsItemsTest, ARowShowsItsHeaderKeepsItsDescriptionAndForwardsSelectionToItsButton)
{
    const auto toggle = MakeToggle(true);
    ASSERT_NE(toggle->GetHeader(), nullptr);
    EXPECT_EQ(toggle->GetHeader()->GetDisplayText(), "Options");
    EXPECT_EQ(toggle->GetDescriptionTextId(), "menu_options_desc");
    ASSERT_NE(toggle->GetButton(), nullptr);
    EXPECT_EQ(toggle->GetInner(), toggle->GetButton());

    toggle->Select();
    EXPECT_TRUE(toggle->GetButton()->IsSelected());
    EXPECT_TRUE(toggle->IsSelected());
    EXPECT_EQ(toggle->GetAnimationName(), OptionsMenuItem::kSelectedSegment);
    toggle->Deselect();
    EXPECT_FALSE(toggle->IsSelected());
    EXPECT_EQ(toggle->GetAnimationName(), OptionsMenuItem::kIdleSegment);
}

TEST_F(OptionsItemsTest, ATogglePassesEveryFlipToItsSetterAndARadioToggleNeverSwitchesItselfOff)
{
    // Three activations of a switch that is off go on, off, on, so the setter gets true, false,
    // true. A radio toggle takes only the first of them, and one that is already on writes nothing
    // at all.
    const struct
    {
        const char* name;
        bool canSwitchOff;
        bool startsOn;
        std::vector<bool> written; // over three activations
        bool endsOn;
    } cases[] = {
        {"a switch, off", true, false, {true, false, true}, true},
        {"a switch, on", true, true, {false, true, false}, false},
        {"a radio toggle, off", false, false, {true}, true},
        {"a radio toggle already on", false, true, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_written.clear();
        // The getter reads this during Refresh, so it has to be set first.
        m_state = c.startsOn;
        const auto toggle = MakeToggle(c.canSwitchOff);
        toggle->Refresh();
        EXPECT_EQ(toggle->GetButton()->toggled, c.startsOn) << "the refresh shows the getter's value";
        EXPECT_TRUE(m_written.empty()) << "a refresh writes nothing";
        for (int i = 0; i < 3; ++i)
            toggle->Activate();
        EXPECT_EQ(m_written, c.written);
        EXPECT_EQ(toggle->GetButton()->toggled, c.endsOn);
    }
}

TEST_F(OptionsItemsTest, AcceptOnAFocusedToggleOfAPageFlipsItThroughItsButton)
{
    const auto toggle = MakeToggle(true);
    const auto page = test::MakePage(toggle);
    ASSERT_TRUE(page->navigation->FocusFirst());
    // Focusing may have played a cue of its own; only those that follow accept are to be compared.
    m_cues.cues.clear();
    Step(*page, Keys({"menu_accept"}));
    EXPECT_EQ(m_written, std::vector<bool>{true});
    EXPECT_EQ(m_cues.cues, std::vector<std::string>{"menu_ok"}) << "the button's click";
}

TEST_F(OptionsItemsTest, ASliderShowsItsGetterClampedWithoutWritingAndWritesEveryStepThePlayerMakes)
{
    float value = 0.0f;
    std::vector<float> written;
    const auto slider = std::make_shared<OptionsSlider>(
        &m_options, "menu_options", "", [&value] { return value; },
        [&written](float v) { written.push_back(v); });
    ASSERT_NE(slider->GetSlider(), nullptr);
    // Getter values outside 0 to 1 are shown at the nearer end, 1.7 as 1. The order matters: the
    // last case leaves the slider at 0.25, where the step below starts.
    const struct
    {
        float getter;
        float shown;
    } cases[] = {{0.8f, 0.8f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {0.25f, 0.25f}};
    for (const auto& c : cases) {
        value = c.getter;
        slider->Refresh();
        EXPECT_FLOAT_EQ(slider->GetSlider()->GetValue(), c.shown) << c.getter;
    }
    EXPECT_TRUE(written.empty()) << "refreshing never calls the setter, even when the value changes";

    const auto page = test::MakePage(slider);
    page->navigation->FocusFirst();
    // Accept puts the slider into editing, where right adds one step: 0.25 + 0.1 gives the 0.35
    // written.
    Step(*page, Keys({"menu_accept"}));
    ASSERT_TRUE(slider->GetSlider()->IsEditing());
    Step(*page, Keys({"menu_right"}));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_FLOAT_EQ(written[0], 0.35f);
}

TEST_F(OptionsItemsTest, ALabelRowIsSkippedByNavigationAndShowsItsTextInItsFont)
{
    const auto version = [this] {
        return std::make_shared<OptionsLabel>(&m_options, "", "", "1.2.3.4", "body_xsmall");
    };
    const auto top = version();
    ASSERT_NE(top->GetText(), nullptr);
    EXPECT_EQ(top->GetText()->GetDisplayText(), "1.2.3.4");
    // Compares the font object itself, not a name, so the label has to share the one the fixture's
    // fonts return.
    EXPECT_EQ(top->GetText()->GetFont(), m_fonts.FindFont("body_xsmall").get());

    const auto first = MakeToggle(true);
    const auto last = MakeToggle(true);
    const auto page = test::MakePage(top, first, version(), last);
    ASSERT_TRUE(page->navigation->FocusFirst());
    EXPECT_EQ(page->navigation->GetFocused(), first);
    // The page holds label, toggle, label, toggle. From the first toggle, down skips the middle
    // label, then wraps past the label on top, and then skips the middle one again.
    for (const auto& expected : {last, first, last}) {
        Step(*page, Keys({"menu_down"}));
        EXPECT_EQ(page->navigation->GetFocused(), expected) << "down, wrapping at the end";
    }
}

TEST_F(OptionsItemsTest, TheMenuDefinitionFitsTogglesToPhonesAndDecidesDelayedPressesAndSliderRelease)
{
    LoadFrontEndDefinitions();
    const std::shared_ptr<MenuDefinition> row = MenuDefinition::GetTable().Find("default");
    ASSERT_NE(row, nullptr);
    // The shipped rules and a desktop screen come back whatever the cases leave.
    const struct Restore
    {
        // Comes first because the two initialisers below read through it when the struct is built.
        std::shared_ptr<MenuDefinition> row;
        bool lateScroll = row->LateScrollButtonsActive;
        bool autoDeselect = row->SlidersAutoDeselectOnRelease;
        // Runs on the early return of a failed assertion as well; the table row and the screen
        // flag are shared and would carry a case's values into later tests.
        ~Restore()
        {
            Screen::SetIsPhone(false);
            row->LateScrollButtonsActive = lateScroll;
            row->SlidersAutoDeselectOnRelease = autoDeselect;
        }
    } restore{row};
    const struct
    {
        const char* name;
        bool phone;
        bool lateScroll;
        bool autoDeselect;
        fpVector2 margin;
    } cases[] = {
        {"a desktop with the shipped rules", false, false, false, {0.0f, 0.0f}},
        {"a phone", true, false, false, {6.0f, 4.0f}},
        {"late scroll buttons and sliders that let go", false, true, true, {0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rules are set before the toggle and the slider are built, and checked without a
        // refresh, because the widgets take them up during construction.
        Screen::SetIsPhone(c.phone);
        row->LateScrollButtonsActive = c.lateScroll;
        row->SlidersAutoDeselectOnRelease = c.autoDeselect;
        const auto toggle = MakeToggle(true);
        // No getter or setter: this slider is neither refreshed nor moved.
        const OptionsSlider slider(&m_options, "menu_options", "", nullptr, nullptr);
        ASSERT_NE(toggle->GetButton(), nullptr);
        ASSERT_NE(slider.GetSlider(), nullptr);
        EXPECT_FLOAT_EQ(toggle->GetButton()->touchMargin.x, c.margin.x);
        EXPECT_FLOAT_EQ(toggle->GetButton()->touchMargin.y, c.margin.y);
        EXPECT_EQ(toggle->GetButton()->delayedPress, c.lateScroll);
        EXPECT_EQ(slider.GetSlider()->deselectOnRelease, c.autoDeselect);
    }
}

TEST_F(OptionsItemsTest, ARowWhoseLayoutLacksItsWidgetIgnoresRefreshAndActivation)
{
    m_state = true;
    // The label row's layout has no "button_item".
    OptionsToggle toggle(
        &m_options, "menu_options", "", [this] { return m_state; },
        [this](bool on) { m_written.push_back(on); }, OptionsLabel::kSpriteName);
    EXPECT_EQ(toggle.GetButton(), nullptr);
    // All three calls have to cope with the absent button: no selection follows and the setter is
    // not called.
    toggle.Refresh();
    toggle.Activate();
    toggle.OnActivated();
    EXPECT_FALSE(toggle.IsSelected());
    EXPECT_TRUE(m_written.empty());

    // An unknown layout name also leaves the row without a button, and the log names it together
    // with Menus/game_menus.
    OptionsToggle missing(&m_options, "menu_options", "", nullptr, nullptr, "options_nowhere");
    EXPECT_EQ(missing.GetButton(), nullptr);
    EXPECT_TRUE(m_log.Has({"options_nowhere", "Menus/game_menus"}));
}

} // namespace
} // namespace vek
