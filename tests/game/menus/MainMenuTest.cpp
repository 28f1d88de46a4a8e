/*
 * Builds the main menu under different options and checks its layout, then taps its buttons before
 * and during closing. The layout cases run as one parameterised test, which works out the expected
 * centre with LogoFade, the helper for the menu column.
 */
#include "game/menus/MainMenu.h"

#include "engine/ui/CompoundButton.h"
#include "game/definitions/MenuDefinition.h"
#include "game/menus/LogoFade.h"
#include "game/menus/SocialMediaBar.h"

#include "MainMenuFixture.h"

#include <ostream>
#include <string>

namespace vek {
namespace {

struct LayoutCase
{
    // Also the suffix of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    bool exit;
    bool socialBar;
    bool dynamicWidth;
    size_t buttons;
};

// Lets GoogleTest print a case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const LayoutCase& c)
{
    return out << c.name;
}

const LayoutCase kLayoutCases[] = {
    {"ThreeButtonsWithoutExit", false, true, false, 3},
    {"FourButtonsWithExit", true, true, false, 4},
    {"BarRemovedWhenNotShown", true, false, false, 4},
    {"ColumnRightOfTheMiddleUnderDynamicWidth", false, true, true, 3},
};

class MainMenuLayout : public test::MainMenuFixture, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(MainMenuLayout, StacksItsButtonsOnTheColumnCentreAndKeepsTheBarOnlyWhenShown)
{
    const LayoutCase& c = GetParam();
    // Declared before the menu, so it is destroyed after the menu that was given its address.
    MenuDefinition options;
    options.MainMenuExit = c.exit;
    options.ShowSocialMediaBar = c.socialBar;
    options.MenuDynamicWidth = c.dynamicWidth;
    MainMenu menu(&m_menu, &options);

    ASSERT_EQ(menu.buttons.size(), c.buttons);
    EXPECT_EQ(menu.GetSocialBar() != nullptr, c.socialBar);
    // The search by name shows that the bar is gone from the tree, not merely hidden.
    EXPECT_EQ(menu.FindChildByName(MainMenu::kSocialBarName) != nullptr, c.socialBar);

    const fpRect& rect = menu.GetRect();
    // GetMenuCentreX gives an offset within the rectangle, hence the added rect.x.
    const float centreX = rect.x + LogoFade::GetMenuCentreX(rect, c.dynamicWidth);
    if (c.dynamicWidth) {
        EXPECT_GT(centreX, rect.x + rect.width / 2.0f);
    }
    float top = 0.0f;
    float bottom = 0.0f;
    for (size_t i = 0; i < menu.buttons.size(); ++i) {
        const fpRect& button = menu.buttons[i]->GetScreenRect();
        EXPECT_NEAR(button.x + button.width / 2.0f, centreX, 0.5f) << i;
        if (i > 0) {
            EXPECT_GT(button.y, menu.buttons[i - 1]->GetScreenRect().y) << "top to bottom";
        }
        // Keeps the first button's top while bottom ends at the last one's, so their mean is the
        // middle of the whole column.
        top = i == 0 ? button.y : top;
        bottom = button.y + button.height;
    }
    EXPECT_NEAR((top + bottom) / 2.0f, rect.y + rect.height / 2.0f, 0.5f)
        << "the column is centred vertically";
}

INSTANTIATE_TEST_SUITE_P(Menus, MainMenuLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return info.param.name; });

class MainMenuInput : public test::MainMenuFixture
{
};

TEST_F(MainMenuInput, ButtonsFireTheirCallbacksButNotWhileClosingAndAnEmptyOneDoesNothing)
{
    MenuDefinition options;
    options.MainMenuExit = true;
    MainMenu menu(&m_menu, &options);
    int starts = 0;
    menu.OnStart = [&starts] { ++starts; };

    EXPECT_TRUE(TapAt(menu, Centre(menu.buttons[0]->GetScreenRect())));
    EXPECT_EQ(starts, 1);
    // The fourth button exists only with MainMenuExit on. No callback was set for it, so the tap
    // just has to return.
    TapAt(menu, Centre(menu.buttons[3]->GetScreenRect()));

    menu.Close();
    ASSERT_TRUE(menu.IsClosing()) << "the sample layout has an outro";
    // The tap still counts as handled during the outro, although no button receives it.
    EXPECT_TRUE(TapAt(menu, Centre(menu.buttons[0]->GetScreenRect())));
    EXPECT_EQ(starts, 1) << "input during the outro reaches no button";
}

} // namespace
} // namespace vek
