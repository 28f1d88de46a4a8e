/*
 * Checks the extras menu by itself, with its callbacks bound to recorders instead of a front end.
 * Taps are aimed at the buttons' laid-out rectangles, so the menu is run for a while before they
 * are sent. The other tests cover the column's position, the two ways back with their sound cue,
 * and the bar entry that depends on the menu's screen.
 */
#include "game/menus/extras/ExtrasMenu.h"

#include "engine/graphics/view/Screen.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/frontend/LogoFade.h"

#include "ExtrasFixture.h"

#include <string>
#include <vector>

namespace vek {
namespace {

class ExtrasMenuTest : public test::ExtrasFixture
{
};

TEST_F(ExtrasMenuTest, ThreeButtonsInOrderEachFiringItsOwnCallbackAndNoneWhileClosing)
{
    ExtrasMenu menu(&m_menu);
    ASSERT_EQ(menu.buttons.size(), 3u);
    const std::vector<std::string> ids{"menu_cutscenes", "menu_contact", "menu_credits"};
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(CaptionOf(*menu.buttons[i]), ids[i]);
    Run(menu, 0.5f);
    // Unbound, they do nothing.
    for (const auto& button : menu.buttons)
        TapAt(menu, Centre(button->GetScreenRect()));

    std::vector<std::string> fired;
    menu.OnCutscenes = [&fired] { fired.push_back("cutscenes"); };
    menu.OnContact = [&fired] { fired.push_back("contact"); };
    menu.OnCredits = [&fired] { fired.push_back("credits"); };
    for (const auto& button : menu.buttons)
        TapAt(menu, Centre(button->GetScreenRect()));
    EXPECT_EQ(fired, (std::vector<std::string>{"cutscenes", "contact", "credits"}));

    menu.Close();
    ASSERT_TRUE(menu.IsClosing()) << "the sample layout has an outro";
    // Still true while closing: the tap is taken by the menu, yet no callback may run, so fired
    // keeps its three entries.
    EXPECT_TRUE(TapAt(menu, Centre(menu.buttons[0]->GetScreenRect())));
    EXPECT_TRUE(Press(menu, "menu_cancel"));
    EXPECT_EQ(fired.size(), 3u) << "the outro swallows taps and the back input";
}

TEST_F(ExtrasMenuTest, TheColumnIsCentredOnTheHeightLessTheBarUnlessTheMenusStretch)
{
    for (const bool dynamicWidth : {false, true}) {
        SCOPED_TRACE(dynamicWidth ? "dynamic width" : "fixed width");
        MenuDefinition options;
        options.MenuDynamicWidth = dynamicWidth;
        ExtrasMenu menu(&m_menu, &options);
        Run(menu, 0.1f);
        ASSERT_NE(menu.GetBar(), nullptr) << "the sample layout has a bar";
        const fpRect& rect = menu.GetScreenRect();
        const float bar = menu.GetBar()->GetScreenRect().height;
        ASSERT_GT(bar, 0.0f);
        // With the fixed width the bar's height is taken off before centring; with the dynamic
        // width the column is centred on the whole menu and the bar is ignored.
        const float height = dynamicWidth ? rect.height : rect.height - bar;
        const float centreX = rect.x + LogoFade::GetMenuCentreX(rect, dynamicWidth);

        const fpRect& first = menu.buttons.front()->GetScreenRect();
        const fpRect& last = menu.buttons.back()->GetScreenRect();
        // The column's middle lies halfway between the first button's top and the last one's
        // bottom, which holds for any number of buttons.
        EXPECT_NEAR((first.y + last.y + last.height) / 2.0f, rect.y + height / 2.0f, 0.5f);
        for (size_t i = 0; i < menu.buttons.size(); ++i) {
            const fpRect& button = menu.buttons[i]->GetScreenRect();
            EXPECT_NEAR(button.x + button.width / 2.0f, centreX, 0.5f) << i;
            if (i > 0) {
                const fpRect& above = menu.buttons[i - 1]->GetScreenRect();
                EXPECT_NEAR(button.y - above.y, above.height + static_cast<float>(menu.spacing), 0.5f)
                    << "the pitch is a button's height and the spacing";
            }
        }
    }
}

TEST_F(ExtrasMenuTest, TheCancelInputAndTheBarsBackEachPlayTheCueOnceAndGoBack)
{
    ExtrasMenu menu(&m_menu);
    // The input counts as handled even with no OnBack bound.
    EXPECT_TRUE(Press(menu, "menu_cancel"));
    EXPECT_EQ(m_cues.cues, std::vector<std::string>{"menu_cancel"}) << "without OnBack only the cue";

    int backs = 0;
    menu.OnBack = [&backs] { ++backs; };
    // Cleared so that the cue of the unbound press is not counted with the two below.
    m_cues.cues.clear();
    EXPECT_TRUE(Press(menu, "menu_cancel"));
    ASSERT_NE(menu.GetBar(), nullptr);
    TapBack(menu, *menu.GetBar());
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(m_cues.cues, (std::vector<std::string>{"menu_cancel", "menu_cancel"}));
}

TEST_F(ExtrasMenuTest, TheBackEntryShowsOnlyOnTheTouchScreen)
{
    // Two screens are needed because the menu is moved to index 1 below; they are alike, so the
    // index alone makes the difference.
    Screen::SetScreens({Screen(fpRect(0.0f, 0.0f, 1920.0f, 1080.0f), 1920.0f, 1080.0f),
                        Screen(fpRect(0.0f, 0.0f, 1920.0f, 1080.0f), 1920.0f, 1080.0f)});
    ExtrasMenu menu(&m_menu);
    ASSERT_NE(menu.GetBar(), nullptr);
    Run(menu, 0.1f);
    EXPECT_FALSE(menu.GetBar()->GetEntries().at(0).invisible);
    menu.screen = 1;
    // The entry's visibility follows the screen during an update, so a frame has to run after the
    // change.
    Run(menu, 0.1f);
    EXPECT_TRUE(menu.GetBar()->GetEntries().at(0).invisible);
}

} // namespace
} // namespace vek
