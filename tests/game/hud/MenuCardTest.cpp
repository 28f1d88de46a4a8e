#include "engine/ui/widgets/Label.h"
#include "game/menus/mission/InfoCardMenu.h"

#include "HudFixture.h"

namespace vek {
namespace {

class MenuCardTest : public test::HudFixture
{
protected:
    // The card's answer to one press: whether it took it, and what it ran.
    static bool Press(Menu& card, const char* action)
    {
        UserInput input;
        input.GetAction(action).flags = kActionPressed;
        return card.HandleInput(input);
    }
};

TEST_F(MenuCardTest, ACardNamesItsMenuAndTheInfoCardHides)
{
    InfoCardMenu cards(&m_menuContext);
    const Label* title = cards.FindChild<Label>("label_title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetDisplayText(), "InfoCardMenu");
    cards.ShowCards("tutorial_aiming");
    EXPECT_TRUE(cards.visible);
    EXPECT_EQ(cards.shownSet, "tutorial_aiming");
    EXPECT_TRUE(Press(cards, "menu_accept"));
    EXPECT_FALSE(cards.visible);
    EXPECT_FALSE(cards.closed) << "always present";
}

} // namespace
} // namespace vek
