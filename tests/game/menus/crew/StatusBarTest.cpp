/*
 * Checks the status bar found inside the status screen layout: its money label and its info line.
 * The money follows the displayed amount of the battle at each update and stays empty when the
 * components carry no battle. Setting an info text switches the bar's animation and makes the line
 * pulse toward red by the time passed to the update, so the tests hand in exact times.
 */
#include "game/menus/crew/StatusBar.h"

#include "engine/graphics/sprites/Sprite.h"
#include "engine/ui/widgets/Label.h"
#include "game/menus/crew/LayoutSpriteItem.h"

#include "../../hud/HudFixture.h"

#include <cmath>
#include <memory>

namespace vek {
namespace {

class StatusBarTest : public test::HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        // Built after the base has made the world, simulator and interface it refers to, and
        // released before them in TearDown.
        m_hud = std::make_unique<GameUIComponents>(m_components, *world, *simulator, *ui);
    }
    void TearDown() override
    {
        m_hud.reset();
        HudFixture::TearDown();
    }

    static StatusBar& BarOf(const LayoutSpriteItem& screen)
    {
        StatusBar* bar = screen.FindChild<StatusBar>("statusbar_top");
        EXPECT_NE(bar, nullptr);
        return *bar;
    }
    static Label& Child(const StatusBar& bar, const char* name) { return *bar.FindChild<Label>(name); }
    // The frame length is fixed while the time is free, so a test can jump to any point of the
    // pulse.
    static void Tick(MenuItem& item, double time) { item.Update(UpdateInfo{test::kHudFrame, time, false}); }

    std::unique_ptr<GameUIComponents> m_hud;
};

TEST_F(StatusBarTest, TheMoneyLabelFollowsTheDisplayedMoneyOnlyWhenItChanges)
{
    // Set before the screen is built, because the first text is checked without an update.
    world->Money.Displayed = 0;
    LayoutSpriteItem screen(m_hud.get(), "Menus/game_menus", "status_screen");
    StatusBar& bar = BarOf(screen);
    Label& money = Child(bar, "label_money");
    EXPECT_FALSE(bar.IsFocusable());
    EXPECT_EQ(money.GetDisplayText(), "Credits: 0");

    // A count-up from 0 to 5000: every change shows, and a frame without one leaves the label alone.
    int changes = 0;
    std::string last = money.GetDisplayText();
    for (int step = 0; step <= 20; ++step) {
        // Step 16 gives 4800 and step 17 would give 5100, which is capped at 5000. The steps after
        // it repeat 5000, and step 0 repeats the starting 0, so 16 + 1 changes remain.
        world->Money.Displayed = std::min(5000, step * 300);
        Tick(screen, step * test::kHudFrame);
        const std::string shown = money.GetDisplayText();
        EXPECT_EQ(shown, "Credits: " + std::to_string(world->Money.Displayed));
        changes += shown != last;
        last = shown;
    }
    EXPECT_EQ(changes, 17); // 300 .. 4800, then 5000 once
    world->Money.Displayed = -25;
    Tick(screen, 1.0);
    EXPECT_EQ(money.GetDisplayText(), "Credits: -25");
}

TEST_F(StatusBarTest, WithoutABattleTheMoneyStaysEmpty)
{
    MenuComponents frontEnd{&m_assets, nullptr, &cues, &m_fonts, "menu_ok", "menu_cancel"};
    LayoutSpriteItem screen(&frontEnd, "Menus/game_menus", "status_screen");
    StatusBar& bar = BarOf(screen);
    Tick(screen, 0.5);
    EXPECT_EQ(Child(bar, "label_money").GetDisplayText(), "");
}

TEST_F(StatusBarTest, InfoTextSwitchesTheBarAndTheLinePulsesTowardRed)
{
    LayoutSpriteItem screen(m_hud.get(), "Menus/game_menus", "status_screen");
    StatusBar& bar = BarOf(screen);
    Label& info = Child(bar, "label_info");
    const Color4 base = info.GetLayoutNode()->color;

    bar.SetInfoText("Not enough credits");
    EXPECT_EQ(info.GetDisplayText(), "Not enough credits");
    EXPECT_EQ(bar.GetAnimationName(), "active");
    Tick(screen, 0.0); // a bar made at time 0 starts its pulse there
    const Color4 start = info.GetLayoutNode()->color;
    const float half = 0.5f;
    // At time 0 the sine is 0 and the blend stands at one half: half the layout's colour plus half
    // of pure red.
    EXPECT_NEAR(start.r, base.r * half + half, 1e-4f);
    EXPECT_NEAR(start.g, base.g * half, 1e-4f);
    EXPECT_NEAR(start.b, base.b * half, 1e-4f);

    Tick(screen, M_PI / 36.0); // sin(pi / 2): full red
    const Color4 peak = info.GetLayoutNode()->color;
    EXPECT_NEAR(peak.r, 1.0f, 1e-4f);
    EXPECT_NEAR(peak.g, 0.0f, 1e-4f);
    EXPECT_NEAR(peak.b, 0.0f, 1e-4f);
    EXPECT_NEAR(peak.a, 1.0f, 1e-4f);

    // The same text again leaves the running animation where it is.
    Sprite* node = bar.GetLayoutNode();
    // The time stays at 0.2 throughout, so it is the fixed frame length that moves the animation
    // on.
    for (int i = 0; i < 8; ++i)
        Tick(screen, 0.2);
    const int32_t frame = node->currentFrame;
    // Without a frame past the start, a restarted animation could look the same as an untouched
    // one.
    ASSERT_GT(frame, 1);
    bar.SetInfoText("Not enough credits");
    EXPECT_EQ(node->currentFrame, frame);

    bar.SetInfoText("");
    EXPECT_EQ(bar.GetAnimationName(), "idle");
    EXPECT_EQ(info.GetDisplayText(), "");
}

} // namespace
} // namespace vek
