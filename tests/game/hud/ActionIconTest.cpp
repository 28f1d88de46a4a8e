/*
 * Checks a single action icon by building it on a small sprite layout and reading back the state
 * of its button, labels and panel. The fixture gives the icon game components made from the HUD
 * fixture's world, simulator and UI, and counts touches through its callback. The tests then drive
 * the icon by its setters, a click or a pointer tap, and compare the widgets with numbers taken
 * from the layout.
 */
#include "game/hud/ActionIcon.h"
#include "engine/ui/menus/MenuItemDesc.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Label.h"
#include "game/hud/GameUIComponents.h"

#include "../../engine/ui/LayoutFixtures.h"
#include "HudFixture.h"

#include <memory>

namespace vek {
namespace {

// The icon's layout: the art at (10, 20), the button at its corner, the counts inside it.
constexpr const char* kWrapper = R"(<SpriteSet Version="1"><Sprite Name="action_wrapper">
  <Node Name="action"><Shape Name="bounds" Rect="10,20,80,80"/>
    <Node Name="button_action"><Shape Name="bounds" Rect="10,20,80,80"/>
      <Node Name="panel_action_icon"><Key Frame="0" Color="0.5,0.5,0.5,1"/><Shape Name="bounds" Rect="20,30,60,60"/></Node>
    </Node>
    <Node Name="label_action_cooldown"><Shape Name="bounds" Rect="30,40,40,20"/></Node>
    <Node Name="panel_action_consumable"><Shape Name="bounds" Rect="60,80,30,20"/></Node>
    <Node Name="label_action_consumable"><Shape Name="bounds" Rect="60,80,30,20"/></Node>
  </Node>
</Sprite></SpriteSet>)";

class ActionIconTest : public test::HudFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the next line dereferences the world, simulator and
        // UI. The components precede the icon, which gets a raw pointer to them.
        HudFixture::SetUp();
        game = std::make_unique<GameUIComponents>(m_components, *world, *simulator, *ui);
        icon = std::make_unique<ActionIcon>(game.get(), nullptr, MenuItemDesc(), tree.root.get(), nullptr);
        icon->Update(test::Tick(0.0f));
        icon->callback = [this] { ++touches; };
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the icon goes while the components it points to still exist.
        icon.reset();
        game.reset();
        HudFixture::TearDown();
    }

    // A tap at the point, then a frame of input.
    bool Tap(const fpVector2& point)
    {
        UserInput input;
        input.pointer.position = point;
        input.pointer.tap = true;
        input.pointer.active = true;
        return icon->HandleInput(input);
    }

    test::LayoutTree tree{kWrapper, "action_wrapper"};
    std::unique_ptr<GameUIComponents> game;
    std::unique_ptr<ActionIcon> icon;
    int touches = 0;
};

TEST_F(ActionIconTest, FindsItsPartsAndHidesTheCountsUntilSet)
{
    ASSERT_NE(icon->GetButton(), nullptr);
    ASSERT_NE(icon->GetCooldownLabel(), nullptr);
    ASSERT_NE(icon->GetUsesLabel(), nullptr);
    ASSERT_NE(icon->GetUsesPanel(), nullptr);
    EXPECT_TRUE(icon->GetUsesLabel()->hidden);
    EXPECT_TRUE(icon->GetUsesPanel()->hidden);
    EXPECT_TRUE(icon->GetButton()->frozenInputAllowed);
    EXPECT_TRUE(icon->GetButton()->frozenCallbackAllowed);
}

TEST_F(ActionIconTest, ACooldownShowsItsTurnsAndDeselectsOnlyWhenItChanges)
{
    // Both states are set beforehand, so that the change to 3 turns can be seen to clear both.
    icon->SetSelected(true);
    icon->SetLatched(true);
    icon->SetCooldown(3);
    EXPECT_EQ(icon->GetCooldownLabel()->GetDisplayText(), "3");
    EXPECT_FALSE(icon->GetCooldownLabel()->hidden);
    EXPECT_FALSE(icon->GetButton()->IsSelected());
    EXPECT_FALSE(icon->IsLatched());

    // The same value again leaves a later selection alone.
    icon->SetSelected(true);
    icon->SetCooldown(3);
    EXPECT_TRUE(icon->GetButton()->IsSelected());

    // Going to 0 is a change too, yet the selection made above stays. The label is emptied and
    // hidden instead of showing a 0.
    icon->SetCooldown(0);
    EXPECT_EQ(icon->GetCooldownLabel()->GetDisplayText(), "");
    EXPECT_TRUE(icon->GetCooldownLabel()->hidden);
    EXPECT_TRUE(icon->GetButton()->IsSelected());
}

TEST_F(ActionIconTest, UsesLeftShowTheirCountInTheIconColourWhenNoneAreLeft)
{
    struct Case
    {
        int uses;
        const char* text;
        Color4 colour;
    };
    // With no uses left the count takes the 0.5 grey of panel_action_icon in the layout. The zero
    // case runs first on the same icon, so the second case also shows that the grey does not
    // stick.
    const Case cases[] = {
        {0, "x0", Color4(0.5f, 0.5f, 0.5f, 1.0f)},
        {2, "x2", Color4White()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uses);
        icon->SetUsesLeft(c.uses);
        EXPECT_EQ(icon->GetUsesLabel()->GetDisplayText(), c.text);
        EXPECT_FALSE(icon->GetUsesLabel()->hidden);
        EXPECT_FALSE(icon->GetUsesPanel()->hidden);
        EXPECT_TRUE(icon->GetUsesLabel()->GetLayoutNode()->color.EqualsWithin(c.colour, 1e-4f));
    }
}

TEST_F(ActionIconTest, AFrozenIconStillReportsATouchAndResetsTheAimTimer)
{
    icon->SetFrozen(true);
    EXPECT_TRUE(icon->GetButton()->frozen);
    icon->GetButton()->Click();
    EXPECT_EQ(touches, 1);

    // The art spans x 10 to 90 and y 20 to 100. The first tap misses it and leaves the timer
    // alone; the second hits its centre and clears the timer although the icon is still frozen.
    world->AimTimer = 2.0f;
    Tap(fpVector2(200.0f, 200.0f));
    EXPECT_FLOAT_EQ(world->AimTimer, 2.0f);
    Tap(fpVector2(50.0f, 60.0f));
    EXPECT_FLOAT_EQ(world->AimTimer, 0.0f);
}

TEST_F(ActionIconTest, ScalingGrowsTheArtTheButtonAndTheLabelsAndTheirOffsets)
{
    icon->SetScale(2.0f);
    EXPECT_FLOAT_EQ(icon->GetEffectsScale(), 1.5f);
    const fpRect& layout = icon->GetLayout()->GetRect();
    EXPECT_FLOAT_EQ(layout.x, 10.0f);
    EXPECT_FLOAT_EQ(layout.y, 20.0f);
    EXPECT_FLOAT_EQ(layout.width, 160.0f);
    EXPECT_FLOAT_EQ(layout.height, 160.0f);
    EXPECT_FLOAT_EQ(icon->GetRect().width, 160.0f);

    // Parts sit at their offset from the art's corner (10, 20), times the scale: the cooldown at
    // (30 - 10, 40 - 20) * 2 = (40, 40), the uses at (60 - 10, 80 - 20) * 2 = (100, 120).
    const fpRect& cooldown = icon->GetCooldownLabel()->GetRect();
    EXPECT_FLOAT_EQ(cooldown.x, 40.0f);
    EXPECT_FLOAT_EQ(cooldown.y, 40.0f);
    EXPECT_FLOAT_EQ(cooldown.width, 80.0f);
    EXPECT_FLOAT_EQ(cooldown.height, 40.0f);
    const fpRect& uses = icon->GetUsesLabel()->GetRect();
    EXPECT_FLOAT_EQ(uses.x, 100.0f);
    EXPECT_FLOAT_EQ(uses.y, 120.0f);
    const fpRect& button = icon->GetButton()->GetRect();
    EXPECT_FLOAT_EQ(button.x, 0.0f);
    EXPECT_FLOAT_EQ(button.width, 160.0f);
    EXPECT_FLOAT_EQ(tree.root->GetRootScale().x, 2.0f);
}

} // namespace
} // namespace vek
