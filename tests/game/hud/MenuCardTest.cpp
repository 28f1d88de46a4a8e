/*
 * Presses single actions on the pause, objectives and items cards and checks whether the card
 * takes the press, which callback it runs and whether it closes. A table drives the cards through
 * one loop: each row builds its card with callbacks that write into a list local to that pass, and
 * the list is then compared with what the row expects. The space menu has a separate check, since
 * it lets accept through.
 */
#include "engine/ui/widgets/Label.h"
#include "game/menus/items/ItemsMenu.h"
#include "game/menus/mission/MissionObjectivesMenu.h"
#include "game/menus/mission/PauseMenu.h"
#include "game/space/SpaceMenu.h"

#include "HudFixture.h"

#include <functional>

namespace vek {
namespace {

class MenuCardTest : public test::HudFixture
{
protected:
    // The card's answer to one press: whether it took it, and what it ran.
    static bool Press(Menu& card, const char* action)
    {
        // A new input for each press, so the one pressed action is all the card sees and nothing
        // carries over from an earlier call.
        UserInput input;
        input.GetAction(action).flags = kActionPressed;
        return card.HandleInput(input);
    }
};

// Each card: what accept and cancel run, and whether the card closes.
TEST_F(MenuCardTest, AcceptAndCancelRunTheMenusCallbacks)
{
    struct Case
    {
        const char* name;
        std::function<std::shared_ptr<Menu>(MenuComponents*, std::vector<std::string>&)> make;
        const char* press;
        std::vector<std::string> ran;
        bool closes;
    };
    GameSession& s = *session;
    const auto pause = [](MenuComponents* c, std::vector<std::string>& ran) {
        auto card = std::make_shared<PauseMenu>(c, true);
        card->onLoadout = [&ran] { ran.push_back("loadout"); };
        card->onClosed = [&ran] { ran.push_back("closed"); };
        return card;
    };
    const auto objectives = [&s](MenuComponents* c, std::vector<std::string>& ran) {
        auto card = std::make_shared<MissionObjectivesMenu>(c, s);
        card->onAccept = [&ran] { ran.push_back("accept"); };
        card->onCancel = [&ran] { ran.push_back("cancel"); };
        return card;
    };
    const auto items = [](MenuComponents* c, std::vector<std::string>& ran) {
        auto card = std::make_shared<ItemsMenu>(c);
        card->onInventory = [&ran] { ran.push_back("inventory"); };
        return card;
    };
    const std::vector<Case> cases = {
        {"pause accept", pause, "menu_accept", {"loadout"}, false},
        {"pause cancel", pause, "menu_cancel", {"closed"}, true},
        {"objectives accept", objectives, "menu_accept", {"accept"}, true},
        {"objectives cancel", objectives, "menu_cancel", {"cancel"}, true},
        {"items accept", items, "menu_accept", {"inventory"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the card, because the card's callbacks hold a reference to it and must
        // not outlive it.
        std::vector<std::string> ran;
        const std::shared_ptr<Menu> card = c.make(&m_menuContext, ran);
        // Tried while the card is still open, since a closed card takes input without acting on
        // it.
        EXPECT_FALSE(Press(*card, "confirm")) << "other input passes";
        EXPECT_TRUE(Press(*card, c.press));
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(card->closed, c.closes);
        if (card->closed) {
            EXPECT_TRUE(Press(*card, c.press)) << "a closed card swallows";
            EXPECT_EQ(ran, c.ran) << "and runs nothing again";
        }
    }
}

TEST_F(MenuCardTest, TheSpaceMenuTakesNothing)
{
    SpaceMenu space(&m_menuContext, m_components, *session, *spaceGame);
    EXPECT_FALSE(Press(space, "menu_accept"));
    EXPECT_FALSE(space.closed);
}

} // namespace
} // namespace vek
