/*
 * Checks the frame colours of debug buttons and the layout, callbacks and input handling of the
 * debug list menu. The colour test passes combinations of button states to a static function and
 * compares the outline and the optional fill. The menu tests build a real menu on a fixed 1000 by
 * 500 screen, then read the rectangles of its children, click its buttons while recording which of
 * the owner's functions run, or hand it a filled input object.
 */
#include "engine/runtime/debug/DebugListMenu.h"

#include "engine/runtime/input/UserInput.h"
#include "engine/ui/menus/MenuComponents.h"

#include "../../ui/LayoutFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

void ExpectColour(const Color4& actual, const Color4& expected)
{
    // The tolerance absorbs float rounding in the scaled channels, and the message prints the
    // actual colour because a bare EXPECT_TRUE would show no values.
    EXPECT_TRUE(actual.EqualsWithin(expected, 1e-5f))
        << actual.r << "," << actual.g << "," << actual.b << "," << actual.a;
}

TEST(DebugFrameTest, TheStatesPickOutlineAndFill)
{
    const Color4 own(0.2f, 0.4f, 0.6f, 1.0f);
    // Each fill is a base colour with all four channels scaled by one factor: the selected fill is
    // (1, 0.25, 0, 1) times 0.7, the plain hover fill is (0.8, 0, 0, 1) times 0.6. Hovering also
    // replaces the outline, while the other states leave the button's own colour there.
    const struct
    {
        bool selected, pressed, hover, toggled;
        Color4 outline;
        std::optional<Color4> fill;
    } cases[] = {
        {false, false, false, false, own, std::nullopt},
        {true, false, false, false, own, Color4(0.7f, 0.175f, 0.0f, 0.7f)},
        {true, false, true, false, Color4(1.0f, 0.25f, 0.0f, 1.0f), Color4(0.6f, 0.15f, 0.0f, 0.6f)},
        {false, false, true, false, Color4(0.8f, 0.0f, 0.0f, 1.0f), Color4(0.48f, 0.0f, 0.0f, 0.6f)},
        {false, true, false, false, own, Color4(0.4f, 0.0f, 0.0f, 0.5f)},
        {false, false, false, true, own, Color4(0.8f, 0.0f, 0.0f, 1.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.selected << c.pressed << c.hover << c.toggled);
        const DebugFrameColours colours =
            DebugFrameColours::For(c.selected, c.pressed, c.hover, c.toggled, own);
        ExpectColour(colours.outline, c.outline);
        // This must be an ASSERT, because the dereference below needs the actual fill to be
        // present too.
        ASSERT_EQ(colours.fill.has_value(), c.fill.has_value());
        if (c.fill) {
            ExpectColour(*colours.fill, *c.fill);
        }
    }
}

void ExpectRectNear(const fpRect& actual, const fpRect& expected)
{
    // Color4 serves as a plain holder of four floats here, so that its tolerant comparison can be
    // reused for a rectangle.
    EXPECT_TRUE(Color4(actual.x, actual.y, actual.width, actual.height)
                    .EqualsWithin(Color4(expected.x, expected.y, expected.width, expected.height), 1e-3f))
        << actual.x << "," << actual.y << "," << actual.width << "," << actual.height;
}

class DebugListMenuTest : public ::testing::Test
{
protected:
    test::ScopedScreen m_screen{fpRect(0, 0, 1000, 500), 1000, 500};
    MenuComponents m_context{nullptr, nullptr, nullptr, nullptr, "", ""};
};

TEST_F(DebugListMenuTest, EntriesFillTheListUnderTheTitleAndTheCloseButton)
{
    // A removable entry gets a second button beside it, so three entries give six list buttons,
    // and each entry gives up 50 of the list's 800 units of width. The empty list never enters the
    // loop over the entries, so its width of 0 is not compared.
    const struct
    {
        std::vector<std::string> entries;
        bool removable;
        size_t listButtons;
        float entryWidth;
    } cases[] = {{{"a", "b", "c"}, true, 6, 750.0f}, {{"a", "b"}, false, 2, 800.0f}, {{}, true, 0, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries.size());
        DebugListMenu menu(&m_context, "Pick", c.entries, c.removable);
        EXPECT_EQ(menu.GetChildren().size(), 3u) << "the list, the title and the close button";
        ASSERT_NE(menu.list, nullptr);
        EXPECT_EQ(menu.list->GetChildren().size(), c.listButtons);
        ExpectRectNear(menu.list->GetScreenRect(), fpRect(100, 150, 800, 250));
        for (size_t i = 0; i < menu.entryButtons.size(); ++i) {
            EXPECT_FLOAT_EQ(menu.entryButtons[i]->GetRect().width, c.entryWidth);
            EXPECT_FLOAT_EQ(menu.entryButtons[i]->GetRect().y, 50.0f * static_cast<float>(i));
            EXPECT_EQ(menu.entryButtons[i]->GetDisplayText(), c.entries[i]);
        }
    }
}

TEST_F(DebugListMenuTest, PressesReachTheOwnersFunctions)
{
    DebugListMenu menu(&m_context, "Pick", {"a", "b"}, true);
    std::vector<std::string> calls;
    menu.onChooseText = [&calls](const std::string& text) { calls.push_back("text " + text); };
    menu.onChooseIndex = [&calls](size_t i) { calls.push_back("index " + std::to_string(i)); };
    menu.onRemove = [&calls](size_t i) { calls.push_back("remove " + std::to_string(i)); };
    menu.entryButtons[1]->Click();
    // Child 0 is the button of entry 0 and child 1 its remove button, which is why the click below
    // reports "remove 0".
    auto* remove = dynamic_cast<Button*>(menu.list->GetChildren()[1].get());
    ASSERT_NE(remove, nullptr);
    remove->Click();
    // One click on an entry calls both choose functions, the text one first.
    EXPECT_EQ(calls, (std::vector<std::string>{"text b", "index 1", "remove 0"}));
    menu.SetEntryText(0, "renamed");
    EXPECT_EQ(menu.entryButtons[0]->GetDisplayText(), "renamed");
}

TEST_F(DebugListMenuTest, CancelClosesAndEveryOtherInputIsTaken)
{
    DebugListMenu menu(&m_context, "Pick", {"a"}, false);
    UserInput input;
    input.GetAction("menu_left").flags = kActionPressed;
    EXPECT_TRUE(menu.HandleInput(input));
    EXPECT_FALSE(input.IsPressed("menu_left")) << "consumed though nothing used it";
    EXPECT_FALSE(menu.closed);
    input.GetAction("menu_cancel").flags = kActionPressed;
    EXPECT_TRUE(menu.HandleInput(input));
    EXPECT_TRUE(menu.closed);
}

} // namespace
} // namespace vek
