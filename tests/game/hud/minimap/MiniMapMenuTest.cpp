/*
 * Checks how the minimap menu moves between its compact and expanded views, and how the setting,
 * the forced compact state, a cancel, fading and a layout without the compact panel affect that.
 * The fixture prepares the UI components and leaves creating the menu to the test, so that the
 * setting can be changed before the menu exists. View changes are checked straight after the call
 * that causes them, while the map's rectangle is checked after an Update, which lays the map over
 * the shown panel. The setting lives in a shared handler and is put back to true after a test.
 */
#include "game/hud/minimap/MiniMapMenu.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/system/SystemComponents.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/minimap/MiniMapFrame.h"
#include "game/hud/minimap/MiniMapRenderer.h"
#include "game/mission/presentation/CameraSimulator.h"

#include "../../../support/TempFolder.h"
#include "../HudFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace vek {
namespace {

// One step at 60 frames a second, so 15 steps are a quarter of a second and 30 are half a second.
constexpr float kFrame = 1.0f / 60.0f;

// The minimap's screen with the expanded panel and the map but no compact panel.
constexpr const char* kWithoutCompactPanel = R"(<?xml version="1.0" encoding="utf-8"?>
<SpriteSet Version="1" FrameRate="30">
  <Sprite Name="menu_minimap">
    <Shape Name="bounds" Rect="0,0,1920,1080"/>
    <Node Name="panel_big_maparea">
      <Shape Name="bounds" Rect="260,140,1400,800"/>
    </Node>
    <Node Name="mapui_maparea">
      <Shape Name="bounds" Rect="1580,40,300,180"/>
    </Node>
  </Sprite>
</SpriteSet>)";

class MiniMapMenuTest : public test::HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        components = std::make_unique<GameUIComponents>(m_components, *world, *simulator, *ui);
    }
    void TearDown() override
    {
        // The menu was built on a pointer to the components, so it goes first. It is also gone
        // before the setting changes below, which a living menu would react to at once.
        menu.reset();
        components.reset();
        SettingsHandler::Instance()->Set(MiniMapMenu::kSetting, Variant(true));
        // Simulators a test made let go of the HUD as they go, so before the HUD.
        simulator.reset();
        HudFixture::TearDown();
    }

    void Make() { menu = std::make_shared<MiniMapMenu>(components.get()); }
    void SetSetting(bool on) { SettingsHandler::Instance()->Set(MiniMapMenu::kSetting, Variant(on)); }
    void Step(float dt = kFrame) { menu->Update(UpdateInfo{dt, 0.0, false}); }
    // Dereferences the search result unchecked, so the name must exist in the loaded layout. The
    // test without a compact panel calls FindChildByName itself for that reason.
    MenuItem& Child(const char* name) const { return *menu->FindChildByName(name); }

    std::unique_ptr<GameUIComponents> components;
    std::shared_ptr<MiniMapMenu> menu;
};

TEST_F(MiniMapMenuTest, ItComesUpCompactAndTogglesBetweenTheViews)
{
    Make();
    ASSERT_NE(menu->GetMap(), nullptr) << "the layout's \"mapui\" part is the minimap";
    EXPECT_FALSE(menu->hidden);
    EXPECT_TRUE(menu->IsCompactShown());
    EXPECT_FALSE(menu->GetMap()->IsActive());
    EXPECT_FALSE(Child("panel_small_maparea").hidden);
    EXPECT_TRUE(Child("panel_big_maparea").hidden);
    EXPECT_EQ(menu->GetMap()->GetScale(), MenuDefinition::GetDefault()->MiniMapSmallScale);
    // Showing a view switches the flags and the scale at once, but the map takes over the panel's
    // rectangle in Update, hence the step before the rectangles are compared.
    Step();
    EXPECT_EQ(menu->GetMap()->GetRect(), Child("panel_small_maparea").GetRect());

    menu->Toggle();
    EXPECT_TRUE(menu->IsExpanded());
    EXPECT_TRUE(menu->GetMap()->IsActive());
    EXPECT_TRUE(Child("panel_small_maparea").hidden);
    EXPECT_FALSE(Child("panel_big_maparea").hidden);
    EXPECT_FALSE(menu->GetMap()->hidden);
    EXPECT_EQ(menu->GetMap()->GetScale(), MenuDefinition::GetDefault()->MiniMapScale);
    Step();
    EXPECT_EQ(menu->GetMap()->GetRect(), Child("panel_big_maparea").GetRect());

    menu->Toggle();
    EXPECT_TRUE(menu->IsCompactShown());
}

TEST_F(MiniMapMenuTest, TheSettingHidesItAndBringsItBackCompact)
{
    // Set before Make, so that the menu meets the setting already off instead of being told of a
    // change.
    SetSetting(false);
    Make();
    EXPECT_TRUE(menu->hidden) << "off at creation";
    menu->Toggle();
    EXPECT_TRUE(menu->hidden) << "toggling does not show it while off";
    // No Step lies between the change and the checks: the menu has to follow the setting
    // immediately. The toggle made while it was off must leave no trace, so it comes back compact.
    SetSetting(true);
    EXPECT_FALSE(menu->hidden);
    EXPECT_TRUE(menu->IsCompactShown());
    menu->Toggle();
    ASSERT_TRUE(menu->IsExpanded());
    SetSetting(false);
    EXPECT_TRUE(menu->hidden);
    EXPECT_FALSE(menu->IsExpanded());
}

TEST_F(MiniMapMenuTest, ForcedCompactCollapsesAndHoldsTheCompactView)
{
    Make();
    menu->Toggle();
    ASSERT_TRUE(menu->IsExpanded());
    menu->SetForcedCompact(true);
    EXPECT_TRUE(menu->IsCompactShown()) << "at once";
    menu->Toggle();
    EXPECT_TRUE(menu->IsCompactShown()) << "no expanding while forced";
    menu->SetForcedCompact(false);
    // Lifting the force must leave the compact view in place. Had it brought the expanded view
    // back by itself, this toggle would collapse it and the check below would fail.
    menu->Toggle();
    EXPECT_TRUE(menu->IsExpanded());
}

TEST_F(MiniMapMenuTest, ACancelCollapsesTheExpandedView)
{
    Make();
    menu->Toggle();
    UserInput input;
    // Adds the pressed flag to the action as a key press would. The menu clears it again when it
    // takes the cancel, which the last check reads from the same input object.
    input.GetAction("menu_cancel").flags |= kActionPressed;
    EXPECT_TRUE(menu->HandleInput(input));
    EXPECT_TRUE(menu->IsCompactShown());
    EXPECT_FALSE(input.IsPressed("menu_cancel")) << "consumed";
}

TEST_F(MiniMapMenuTest, FadingTakesHalfASecondEachWay)
{
    Make();
    menu->SetFaded(true);
    for (int frame = 0; frame < 15; ++frame)
        Step();
    // Alpha falls by 2 a second: 15 frames are 0.25 s, which leaves 1 - 2 * 0.25 = 0.5.
    EXPECT_NEAR(menu->GetColor().a, 1.0f - 2.0f * 15.0f * kFrame, 1e-3f) << "half faded";
    // 20 more frames make 35 in total, about 0.58 s, so the fade has run past its end and alpha
    // must stop at 0 instead of going negative.
    for (int frame = 0; frame < 20; ++frame)
        Step();
    EXPECT_NEAR(menu->GetColor().a, 0.0f, 1e-5f);
    UserInput input;
    input.GetAction("menu_cancel").flags |= kActionPressed;
    EXPECT_FALSE(menu->HandleInput(input)) << "an invisible menu takes no input";
    menu->SetFaded(false);
    for (int frame = 0; frame < 30; ++frame)
        Step();
    EXPECT_NEAR(menu->GetColor().a, 1.0f, 1e-5f);
}

TEST_F(MiniMapMenuTest, TheFrameLiesInsideTheExpandedPanelByTheInflation)
{
    Make();
    menu->Toggle();
    Step();
    const fpRect& panel = Child("panel_big_maparea").GetScreenRect();
    const fpVector2 inflate = MenuDefinition::GetDefault()->MapFrameInflate;
    // Pins the definition's value, because the 7 and 14 below are written out from it. A negative
    // inflation shrinks the panel: 7 units off each side, so 14 off the width and the height.
    ASSERT_EQ(inflate, fpVector2(-7.0f, -7.0f));
    EXPECT_EQ(menu->GetFrameRect(),
              fpRect(panel.x + 7.0f, panel.y + 7.0f, panel.width - 14.0f, panel.height - 14.0f));
}

TEST_F(MiniMapMenuTest, WithoutACompactPanelItNeverCollapsesAndATapOnItsInactiveMapMovesTheCamera)
{
    test::TempFolder bundle;
    bundle.Write("Bundle/Menus/minimap/spriteset.dat", kWithoutCompactPanel);
    FileHandler::Init(bundle / "Bundle", bundle / "user");
    FileHandler::ScanBundle();
    // The fixture's assets already hold the sample layout.
    AssetHandler assets;
    SystemComponents services = m_components;
    services.assetHandler = &assets;
    // A second set of components on a fresh asset handler, so the menu loads the layout written
    // above. Locals are destroyed in reverse order, so the menu goes before these components, and
    // they go before the services and assets they were given.
    GameUIComponents own(services, *world, *simulator, *ui);
    simulator->CreateSimulators();
    const auto alone = std::make_shared<MiniMapMenu>(&own);
    ASSERT_NE(alone->GetMap(), nullptr);
    // Proves that the replacement layout was loaded; with the sample layout the rest of the test
    // would say nothing about a missing compact panel.
    ASSERT_EQ(alone->FindChildByName("panel_small_maparea"), nullptr);

    // The state that has to survive every call below. The map stays inactive although the view is
    // expanded, unlike in the normal layout, where expanding activates it; that is why a tap can
    // move the camera here.
    const auto expandedAndShown = [&alone](const char* after) {
        EXPECT_TRUE(alone->IsExpanded()) << after;
        EXPECT_FALSE(alone->IsCompactShown()) << after;
        EXPECT_FALSE(alone->hidden) << after;
        EXPECT_FALSE(alone->GetMap()->IsActive()) << after;
    };
    expandedAndShown("creation");
    alone->Collapse();
    expandedAndShown("a collapse");
    alone->Toggle();
    expandedAndShown("a toggle");
    alone->SetForcedCompact(true);
    expandedAndShown("forcing the compact view");
    UserInput cancel;
    cancel.GetAction("menu_cancel").flags |= kActionPressed;
    EXPECT_TRUE(alone->HandleInput(cancel)) << "the cancel is taken";
    expandedAndShown("a cancel");

    // Lays the map over the panel. The tap position below is computed from this rectangle, so it
    // has to be current first.
    alone->Update(UpdateInfo{kFrame, 0.0, false});
    const fpRect area = alone->GetMap()->GetScreenRect();
    ASSERT_EQ(area, alone->FindChildByName("panel_big_maparea")->GetScreenRect())
        << "the map fills the panel";
    // The camera shows 600 x 300 pixels around (600, 180).
    world->Camera.position = fpVector2(600.0f, 180.0f);
    world->Camera.viewport = fpRect(0.0f, 0.0f, 600.0f, 300.0f);
    world->Camera.UpdateTransform();
    UserInput tap;
    tap.device = kInputDeviceTouchscreen;
    tap.pointer.tap = true;
    tap.pointer.position = fpVector2(area.x + area.width * 0.5f + 60.0f, area.y + area.height * 0.5f);
    EXPECT_TRUE(alone->HandleInput(tap));
    EXPECT_FALSE(tap.pointer.tap) << "the tap is taken";
    EXPECT_TRUE(world->View.PanLocked);
    // The tap is only noted when it is handled. The menu's next update passes the jump on, and the
    // camera simulator's update after it sets the new target.
    alone->Update(UpdateInfo{kFrame, 0.0, false});
    session->frameTime = kFrame;
    simulator->GetCameraSimulator().Update(UpdateInfo{kFrame, 0.0, false});
    // Map units divided by units per world pixel give world pixels. At a scale of 2, for example,
    // 60 / 0.3 would be 200 pixels.
    const float step = 60.0f / (alone->GetMap()->GetScale() * MiniMapFrame::kUnitsPerPixel);
    EXPECT_NEAR(world->CameraState.Target.x, 600.0f + step, 0.01f) << "60 units right of the map's centre";
    EXPECT_NEAR(world->CameraState.Target.y, 180.0f, 0.01f);
}

} // namespace
} // namespace vek
