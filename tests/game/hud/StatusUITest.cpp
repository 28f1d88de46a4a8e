#include "game/hud/StatusUI.h"
#include "engine/ui/widgets/Label.h"

#include "HudFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek::test {
namespace {

class StatusScreen : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        status = ui->GetStatusUI();
        ASSERT_NE(status, nullptr);
        reputation = status->FindChild<Label>("label_reputation");
        territory = status->FindChild<Label>("label_territory");
        panel = status->FindChildByName("panel_reputation").get();
        objectives = status->FindChildByName("objectives_ui_status").get();
        ASSERT_TRUE(reputation && territory && panel && objectives);
    }

    void Step(bool keep)
    {
        if (keep)
            status->KeepVisible();
        status->Update(UpdateInfo{kHudFrame, 0.0, false});
    }

    StatusUI* status = nullptr;
    Label* reputation = nullptr;
    Label* territory = nullptr;
    MenuItem* panel = nullptr;
    MenuItem* objectives = nullptr;
};

TEST_F(StatusScreen, TheReputationShowsWhileKeptEachFrameAndAlwaysOnTheSpaceMap)
{
    for (int i = 0; i < 12; ++i)
        Step(true);
    EXPECT_NEAR(status->GetFade(), 1.0f, 1e-5f) << "in within 0.2 s";
    for (int i = 0; i < 60; ++i)
        Step(true);
    EXPECT_FLOAT_EQ(status->GetFade(), 1.0f) << "one call a frame holds it";
    EXPECT_FALSE(reputation->hidden || territory->hidden || panel->hidden);

    for (int i = 0; i < 11; ++i)
        Step(false);
    EXPECT_GT(status->GetFade(), 0.0f);
    EXPECT_FALSE(reputation->hidden);
    Step(false);
    EXPECT_NEAR(status->GetFade(), 0.0f, 1e-5f) << "gone within 0.2 s";
    Step(false);
    EXPECT_TRUE(reputation->hidden && territory->hidden && panel->hidden);

    session->EnterSpaceMap();
    Step(false);
    EXPECT_FLOAT_EQ(status->GetFade(), 0.0f);
    EXPECT_FALSE(reputation->hidden || territory->hidden || panel->hidden)
        << "the space map shows them anyway";
    EXPECT_FLOAT_EQ(reputation->GetLayoutNode()->color.a, 1.0f);
}

TEST_F(StatusScreen, TheReputationTextIsRewrittenOnlyWhenANumberChanges)
{
    struct Case
    {
        std::array<int32_t, 2> pair;
        std::string text;
    };
    for (const Case& c : std::vector<Case>{{{12, 40}, "12 / 40"}, {{-3, 40}, "-3 / 40"}, {{0, 0}, "0 / 0"}}) {
        SCOPED_TRACE(c.text);
        session->reputation = c.pair;
        Step(false);
        EXPECT_EQ(reputation->GetDisplayText(), c.text);
    }
    reputation->SetText("scribbled");
    Step(false);
    EXPECT_EQ(reputation->GetDisplayText(), "scribbled") << "an unchanged pair leaves the label alone";
    session->reputation = {1, 0};
    Step(false);
    EXPECT_EQ(reputation->GetDisplayText(), "1 / 0");
}

TEST_F(StatusScreen, TheTerritoryLabelTakesTheCurrentTerritorysNameOrNothing)
{
    struct Case
    {
        std::string territory;
        std::string textId;
    };
    for (const Case& c : std::vector<Case>{
             {"outer_rim", "territory_outer_rim"}, {"nowhere", ""}, {"", ""}, {"rim", "territory_rim"}}) {
        SCOPED_TRACE(c.territory);
        persistent->Territory = c.territory;
        Step(false);
        EXPECT_EQ(territory->GetTextId(), c.textId);
    }
}

TEST_F(StatusScreen, TheObjectiveListMovesDownByTheExtentFromItsHome)
{
    const fpRect home = objectives->GetRect();
    status->PlaceObjectives(0.0f);
    EXPECT_FLOAT_EQ(objectives->GetRect().y, home.y);
    status->PlaceObjectives(64.0f);
    EXPECT_FLOAT_EQ(objectives->GetRect().y, home.y + 64.0f);
    EXPECT_FLOAT_EQ(objectives->GetRect().x, home.x);
    EXPECT_FLOAT_EQ(objectives->GetRect().width, home.width);
    status->PlaceObjectives(0.0f);
    EXPECT_FLOAT_EQ(objectives->GetRect().y, home.y) << "the extent never adds up";
}

} // namespace
} // namespace vek::test
