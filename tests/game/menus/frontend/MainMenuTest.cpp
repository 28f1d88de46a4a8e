/*
 * Builds a real MainMenu on the test menu components and checks it at three levels. The layout
 * tests compare each button's screen rect and the presence of the social bar with the options
 * given. The input tests tap at points through HandleInput and watch the callbacks. The control
 * tests send named keys and axes into an InputHandler, whose input event passes the frame's
 * UserInput to the menu, so a press travels the whole way to a counter or to the navigation's
 * focus.
 */
#include "game/menus/frontend/MainMenu.h"

#include "engine/runtime/system/FrameworkConstants.h"
#include "engine/runtime/input/InputContext.h"
#include "engine/runtime/input/InputHandler.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/frontend/LogoFade.h"
#include "game/menus/frontend/SocialMediaBar.h"

#include "MainMenuFixture.h"

#include <memory>
#include <ostream>
#include <string>

namespace vek {
namespace {

struct LayoutCase
{
    std::string name;
    bool exit;
    bool socialBar;
    bool dynamicWidth;
    // Expected count; MainMenuExit is what adds the fourth button, the other options leave it
    // alone.
    size_t buttons;
};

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
    MenuDefinition options;
    options.MainMenuExit = c.exit;
    options.ShowSocialMediaBar = c.socialBar;
    options.MenuDynamicWidth = c.dynamicWidth;
    MainMenu menu(&m_menu, &options);

    ASSERT_EQ(menu.buttons.size(), c.buttons);
    EXPECT_EQ(menu.GetSocialBar() != nullptr, c.socialBar);
    EXPECT_EQ(menu.FindChildByName(MainMenu::kSocialBarName) != nullptr, c.socialBar);

    const fpRect& rect = menu.GetRect();
    // GetMenuCentreX counts from the rect's left edge, so rect.x is added before comparing with
    // screen rects.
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
        // Only the first button sets the top while each one moves the bottom, so after the loop
        // the two span the whole column.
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
    // Button 3 exists because of MainMenuExit, and OnExit was never set, so this tap passes if the
    // empty callback does no harm.
    TapAt(menu, Centre(menu.buttons[3]->GetScreenRect()));

    menu.Close();
    ASSERT_TRUE(menu.IsClosing()) << "the sample layout has an outro";
    // HandleInput still returns true while the menu is closing, although the count stays at 1.
    EXPECT_TRUE(TapAt(menu, Centre(menu.buttons[0]->GetScreenRect())));
    EXPECT_EQ(starts, 1) << "input during the outro reaches no button";
}

// The main menu driven like a player would: key, d-pad and stick presses through the input handler with
// the shipped controls, one frame each way, under the sample's "default" menu definition.
class MainMenuControls : public test::MainMenuFixture
{
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        MainMenuFixture::SetUp();
        // The pointer's gesture limits, which every input update reads.
        if (!FrameworkConstants::GetTable().Find("default"))
            FrameworkConstants::GetTable().LoadFile("Definitions/framework_constants.xml");
        auto controls = std::make_shared<InputContext>("controls", "controls.cfg");
        controls->Load();
        m_input.AddContext(controls);
        m_input.ActivateContext("controls");
        m_options.MainMenuExit = true;
        m_options.ShowSocialMediaBar = true;
        m_options.MenuDynamicWidth = true;
        m_mainMenu = std::make_unique<MainMenu>(&m_menu, &m_options);
        m_mainMenu->OnStart = [this] { ++m_starts; };
        m_mainMenu->OnExit = [this] { ++m_exits; };
        // The handle keeps the subscription; the lambda reads m_mainMenu on every input event, so
        // the menu has to exist whenever the handler updates.
        m_connection =
            m_input.GetInputEvent().Connect([this](UserInput& input) { m_mainMenu->HandleInput(input); });
    }
    void TearDown() override
    {
        // The connection goes before the menu, since its lambda would otherwise be left calling
        // through an empty m_mainMenu.
        m_connection.reset();
        m_mainMenu.reset();
        MainMenuFixture::TearDown();
    }

    void Frame()
    {
        // The handler's update delivers the input to the menu before the menu's own update runs,
        // so a press and its effect fall in one frame.
        m_input.Update(kFrame);
        UpdateInfo info;
        info.dt = kFrame;
        m_mainMenu->Update(info);
    }
    void Tap(const char* inputName)
    {
        const ButtonEnum code = InputKeyFromName(inputName);
        // ASSERT in a helper leaves only the helper, so an unknown name fails the test but the
        // caller goes on to its next line.
        ASSERT_NE(code, kButtonNone) << inputName;
        m_input.InjectPress(code);
        Frame();
        // The release gets a frame of its own, so tapping the same key twice gives two presses
        // rather than one long hold.
        m_input.InjectRelease(code);
        Frame();
    }
    void Tilt(AxisEnum axis, float value)
    {
        m_input.InjectAxis(axis, value);
        Frame();
        // Back to neutral for a frame, so that the next tilt starts from rest.
        m_input.InjectAxis(axis, 0.0f);
        Frame();
    }
    // The index of the focused big button; -1 when the focus is elsewhere or nowhere.
    int Focused() const
    {
        const auto focused = m_mainMenu->navigation->GetFocused();
        for (size_t i = 0; i < m_mainMenu->buttons.size(); ++i)
            if (focused == m_mainMenu->buttons[i])
                return int(i);
        return -1;
    }

    InputHandler m_input;
    MenuDefinition m_options;
    std::unique_ptr<MainMenu> m_mainMenu;
    ConnectionHandle m_connection;
    int m_starts = 0;
    int m_exits = 0;
};

TEST_F(MainMenuControls, TheFocusStartsOnStartAndOnePressActs)
{
    ASSERT_EQ(m_mainMenu->buttons.size(), 4u);
    // No Frame has run yet, so this is the focus the menu has straight after construction.
    EXPECT_EQ(Focused(), 0);
    EXPECT_TRUE(m_mainMenu->buttons[0]->IsSelected()) << "the focus shows from the first frame";
    Tap("Key.Return");
    EXPECT_EQ(m_starts, 1);
    Tap("Key.Space");
    Tap("Gamepad.A");
    EXPECT_EQ(m_starts, 3);
}

// The steps share one menu, so each expected index builds on the previous row: a third step down
// lands on 3, and one more wraps to 0.
TEST_F(MainMenuControls, KeysDpadAndStickMoveTheFocusUpAndDownTheColumnOnly)
{
    // A key or pad button by its input name, or else the left stick tilted that far down.
    const struct
    {
        const char* input;
        float stickDown;
        int expected;
    } steps[] = {
        {"Key.Down", 0.0f, 1},
        {"Key.S", 0.0f, 2},
        {"Gamepad.DpadDown", 0.0f, 3},
        {"Key.Down", 0.0f, 0}, // past the last, back to the first
        {"Key.Up", 0.0f, 3},   // and round the other way
        {nullptr, -1.0f, 2},
        {"Key.W", 0.0f, 1},
        {"Gamepad.DpadUp", 0.0f, 0},
        {nullptr, 1.0f, 1},
        // Nothing lies beside the column, and the social bar below it takes no focus.
        {"Key.Right", 0.0f, 1},
        {"Gamepad.DpadLeft", 0.0f, 1},
    };
    for (const auto& step : steps) {
        if (step.input)
            Tap(step.input);
        else
            Tilt(kAxisGamepadAnalogueLeftY, step.stickDown);
        EXPECT_EQ(Focused(), step.expected) << (step.input ? step.input : "left stick");
    }
    // The table leaves the focus on 1, so two steps down reach 3, the Exit button.
    Tap("Key.Down");
    Tap("Key.Down");
    Tap("Key.Return");
    EXPECT_EQ(m_exits, 1) << "a keyboard player reaches Exit";
}

} // namespace
} // namespace vek
