/*
 * Exercises the shared popup stack through its free functions. Each ShowPopup call makes a popup
 * and puts it on the stack, and the tests read back its buttons, its result and its place there.
 * The stack outlives a single test, so the fixture empties it after each one.
 */
#include "engine/runtime/popups/PopupStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

class PopupStackTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The loop ends only because RemovePopup takes the front popup off the stack.
        while (HasPopup())
            RemovePopup(GetPopupStack().front());
    }
};

TEST_F(PopupStackTest, ButtonLabelsAreStoredSecondFirst)
{
    struct Case
    {
        std::shared_ptr<BasicPopup> popup;
        std::vector<std::string> buttons;
    };
    // Yes/no is stored with "no" at index 0 and "yes" at index 1.
    const Case cases[] = {
        {ShowPopupMessage("t", "x", -1.0f), {}},
        {ShowPopupOk("t", "x", -1.0f), {"ok"}},
        {ShowPopupOneButton("t", "x", "menu_continue", -1.0f), {"menu_continue"}},
        {ShowPopupYesNo("t", "x", 0, -1.0f), {"no", "yes"}},
        {ShowPopupTwoButtons("t", "x", "first", "second", 1, 2.0f), {"second", "first"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons.size());
        EXPECT_EQ(c.popup->GetButtons(), c.buttons);
        EXPECT_EQ(c.popup->GetResult(), -1);
        EXPECT_FALSE(c.popup->IsClosed());
    }
    EXPECT_EQ(cases[4].popup->GetFocusedButton(), 1);
    EXPECT_EQ(cases[4].popup->GetConfirmDelay(), 2.0f);
    EXPECT_EQ(cases[1].popup->GetTitle(), "t");
    EXPECT_EQ(cases[1].popup->GetText(), "x");
}

TEST_F(PopupStackTest, ClosingReportsTheChosenButtonOnce)
{
    const auto popup = ShowPopupYesNo("erase", "sure?", 0, 2.0f);
    std::vector<int> results;
    // The listener calls Close while the closing is still being reported, so a nested report would
    // add a second 1 to results.
    const ConnectionHandle connection = popup->ClosedEvent().Connect([&](int result) {
        results.push_back(result);
        popup->Close();
    });
    popup->SetResult(1);
    popup->Close();
    popup->Close();
    EXPECT_TRUE(popup->IsClosed());
    EXPECT_EQ(results, std::vector<int>{1});
}

TEST_F(PopupStackTest, NewestFirstAndRemovalByIdentity)
{
    const auto first = ShowPopupOk("a", "", -1.0f);
    const auto second = ShowPopupOk("b", "", -1.0f);
    // Built directly, so it is on no stack; removing it must leave both entries and not just drop
    // the front one.
    const auto elsewhere = std::make_shared<BasicPopup>("c", "", std::vector<std::string>{}, 0, -1.0f);
    ASSERT_EQ(GetPopupStack().size(), 2u);
    EXPECT_EQ(GetPopupStack().front(), second);
    EXPECT_EQ(GetPopupStack().back(), first) << "the popup screen shows the oldest";

    RemovePopup(elsewhere);
    EXPECT_EQ(GetPopupStack().size(), 2u);
    RemovePopup(second);
    ASSERT_EQ(GetPopupStack().size(), 1u);
    EXPECT_EQ(GetPopupStack().front(), first);
    RemovePopup(first);
    EXPECT_FALSE(HasPopup());
}

} // namespace
} // namespace vek
