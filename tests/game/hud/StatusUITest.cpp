/*
 * Updates the HUD's status screen frame by frame and checks what its widgets show: the reputation
 * and territory labels, the guard timer, and the objective list with its effects. Most tests write
 * to the session, the persistent data, the world, the settings or a guard action, run one or more
 * Steps, and read text, alpha and the hidden flag back from the widgets. Step updates the status
 * screen alone, so it does not advance the world or a guard's timer. The guard tests build on the
 * same fixture and add a selected crew member on the player's turn.
 */
#include "game/hud/StatusUI.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/ui/widgets/Bar.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/WidgetEffects.h"
#include "game/actions/support/ActionGuard.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/menus/mission/ObjectiveEntryItem.h"
#include "game/menus/mission/ObjectivesList.h"
#include "game/world/entities/Actor.h"

#include "../definitions/RowTable.h"
#include "HudFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
        // The request comes before the update and has to be repeated for each frame that should
        // stay visible.
        if (keep)
            status->KeepVisible();
        status->Update(UpdateInfo{kHudFrame, 0.0, false});
    }

    // Raw pointers into the screen that ui owns; they are good until TearDown resets ui.
    StatusUI* status = nullptr;
    Label* reputation = nullptr;
    Label* territory = nullptr;
    MenuItem* panel = nullptr;
    MenuItem* objectives = nullptr;
};

TEST_F(StatusScreen, TheReputationShowsWhileKeptEachFrameAndAlwaysOnTheSpaceMap)
{
    // The fade moves by 5 a second: 12 frames of 1/60 s are the 0.2 s from 0 to 1.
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
    // One frame more, as the fade was compared with a tolerance and may still be a rounding
    // remainder above 0.
    Step(false);
    EXPECT_TRUE(reputation->hidden && territory->hidden && panel->hidden);

    // The fade stays 0 here; the space map overrides it and the label is drawn at full alpha.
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
    // A marker that a rewrite would replace: it survives a frame with the same pair, and goes when
    // one of the two numbers changes.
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
    // The rows share one label, so "nowhere" has to clear the text id set by "outer_rim", and
    // "rim" has to fill it again.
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
    // Taken before the first placement. Each extent is measured from here, so 64 and then 0 ends
    // at home again.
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

// The selected crew member on the player's turn, with a guard action named as the HUD looks it up.
class GuardBar : public StatusScreen
{
protected:
    void SetUp() override
    {
        StatusScreen::SetUp();
        label = status->FindChild<Label>("label_guard_timer");
        bar = status->FindChild<Bar>("bar_guard_timer");
        ASSERT_TRUE(label && bar);
        {
            // The table is read from a bundle of its own, so the HUD's bundle comes back afterwards.
            const RowTable<ActionDefinition> rows("ActionDefinitions", "Action",
                                                  "<Action><Name>guard</Name><Class>Guard</Class></Action>");
            // The actor's Actions list takes hold of the guard below, so this raw pointer still
            // serves after a test clears CurrentAction.
            guard = new ActionGuard(rows.Table().Find("guard"));
            FileHandler::Init(VEK_BUNDLE_DIR, m_user / "user");
            FileHandler::ScanBundle();
        }
        Random random(7);
        auto made = std::make_unique<Actor>(ActorDefinition::GetTable().Find("crew_gunner"), random);
        made->Actions.push_back(ActionPtr(guard));
        world->AssignEntityId(*made);
        actor = static_cast<Actor*>(&world->AddEntity(std::move(made)));
        // Index 1 is the player's faction in this list of two, and entry 0 of TurnActorIds is the
        // actor, listed by the id assigned above. The tests below break these conditions one at a
        // time.
        world->TurnFactions = {"pirates", world->PlayerFaction};
        world->CurrentFactionIndex = 1;
        world->TurnActorIds = {actor->Id};
        world->SelectedTurnActor = 0;
        // The guard timer follows the guard only with this setting on.
        SettingsHandler::Instance()->Set("Game.ConfirmGuard", Variant(true));
    }

    // The guard selected, at that part of its delay, for one frame.
    void ShowGuard(float progress)
    {
        actor->CurrentAction = ActionPtr(guard);
        // Sets the timer directly: a progress of 0.5 is half of kConfirmDelay, and the bar has to
        // show 0.5.
        guard->ConfirmTimer = progress * ActionGuard::kConfirmDelay;
        Step(false);
    }

    static float Alpha(MenuItem* item) { return item->GetLayoutNode()->color.a; }

    Label* label = nullptr;
    Bar* bar = nullptr;
    ActionGuard* guard = nullptr;
    Actor* actor = nullptr;
};

TEST_F(GuardBar, StartsHiddenAndFollowsTheSelectedGuardAtFullAlpha)
{
    Step(false);
    EXPECT_TRUE(label->hidden && bar->hidden);
    EXPECT_TRUE(bar->horizontal);
    for (float progress : {0.0f, 0.5f, 1.0f}) {
        ShowGuard(progress);
        EXPECT_FALSE(label->hidden || bar->hidden);
        EXPECT_FLOAT_EQ(Alpha(label), 1.0f);
        EXPECT_FLOAT_EQ(Alpha(bar), 1.0f);
        EXPECT_FLOAT_EQ(bar->GetValue(), progress);
    }
}

TEST_F(GuardBar, OnlyTheSelectedLivePlayerCrewMemberGuardingShowsIt)
{
    // Each row breaks one condition while the rest hold, out of range indices included: 5 in a
    // list of two factions, 1 in a list of one actor.
    const struct
    {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"the enemies' turn", [this] { world->CurrentFactionIndex = 0; }},
        {"a faction index past the list", [this] { world->CurrentFactionIndex = 5; }},
        {"nobody selected", [this] { world->SelectedTurnActor = -1; }},
        {"a selection past the list", [this] { world->SelectedTurnActor = 1; }},
        {"a removed crew member", [this] { actor->RemovalState = 1; }},
        {"another action", [this] { actor->CurrentAction = ActionPtr(new Action(nullptr)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings both widgets back to full alpha and makes the guard current again, so the drop
        // below 1 comes from this row's change.
        ShowGuard(0.5f);
        c.change();
        Step(false);
        EXPECT_LT(Alpha(label), 1.0f) << "fading, not held";
        EXPECT_FLOAT_EQ(Alpha(bar), Alpha(label));
        world->CurrentFactionIndex = 1;
        world->SelectedTurnActor = 0;
        actor->RemovalState = 0;
    }
}

TEST_F(GuardBar, AConfirmedGuardFadesOutInAbout0_7SecondsStillFollowingTheGuard)
{
    ShowGuard(0.25f);
    // The guard is no longer the current action, but the bar keeps to the last one it showed.
    actor->CurrentAction = nullptr;
    float last = 1.0f;
    int frames = 0;
    while (!label->hidden && frames < 120) {
        // Nothing else advances the timer here, so the test does, up to its limit.
        guard->ConfirmTimer = std::min(ActionGuard::kConfirmDelay, guard->ConfirmTimer + kHudFrame);
        Step(false);
        ++frames;
        // The frame that hides the label leaves its alpha as it was, so the check for a drop would
        // fail on it.
        if (label->hidden)
            break;
        EXPECT_LT(Alpha(label), last);
        last = Alpha(label);
        EXPECT_NEAR(bar->GetValue(), guard->GetConfirmProgress(), 1e-5f) << "frame " << frames;
    }
    // At 1.4 a second a frame takes off 0.0233: after 42 frames 0.02 is left, and the 43rd hides
    // the widgets without writing an alpha of 0 or less.
    EXPECT_NEAR(float(frames) * kHudFrame, 1.0f / 1.4f, 2.0f * kHudFrame);
    EXPECT_TRUE(bar->hidden);
    EXPECT_GT(Alpha(label), 0.0f) << "hidden at the last alpha above 0";
    Step(false);
    EXPECT_TRUE(label->hidden && bar->hidden) << "stays gone";
}

TEST_F(GuardBar, TurningTheConfirmationOffFreezesTheBarAsItIs)
{
    ShowGuard(0.5f);
    actor->CurrentAction = nullptr;
    // Six frames take the alpha to about 0.86, part way through the fade.
    for (int i = 0; i < 6; ++i)
        Step(false);
    const float alpha = Alpha(label);
    ASSERT_GT(alpha, 0.0f);
    ASSERT_LT(alpha, 1.0f);
    SettingsHandler::Instance()->Set("Game.ConfirmGuard", Variant(false));
    // Full progress, which the frozen bar must not pick up; it shows once the setting is on again.
    guard->ConfirmTimer = ActionGuard::kConfirmDelay;
    for (int i = 0; i < 120; ++i)
        Step(false);
    EXPECT_FALSE(label->hidden || bar->hidden);
    EXPECT_FLOAT_EQ(Alpha(label), alpha);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.5f);
    actor->CurrentAction = ActionPtr(guard);
    Step(false);
    EXPECT_FLOAT_EQ(Alpha(label), alpha) << "not even a new guard shows";
    SettingsHandler::Instance()->Set("Game.ConfirmGuard", Variant(true));
    Step(false);
    EXPECT_FLOAT_EQ(Alpha(label), 1.0f);
    EXPECT_FLOAT_EQ(bar->GetValue(), 1.0f);
}

TEST_F(StatusScreen, ObjectiveEffectsStartAgainAtTheEntrysCentreAndNeedTheEntry)
{
    ObjectivesList* list = status->GetObjectives();
    ASSERT_NE(list, nullptr);
    const WidgetEffects& effects = *status->GetEffects();
    status->PlayObjectiveEffect("objective_complete", "doors");
    EXPECT_EQ(effects.GetCount(), 0u) << "no entry, no effect";

    // Entries are matched by name, so the third call changes the count of "doors" and adds no row.
    status->SetObjective(1, "crates", "objective_crates", "", 0, 2);
    status->SetObjective(2, "doors", "objective_doors", "", 0, 3);
    status->SetObjective(2, "doors", "objective_doors", "", 1, 3);
    ASSERT_EQ(list->GetEntries().size(), 2u) << "an entry of the same name is updated";
    EXPECT_EQ(list->GetEntries()[1].count, 1);
    fpVector2 crates, doors;
    ASSERT_TRUE(list->GetEntryCenter("crates", crates));
    ASSERT_TRUE(list->GetEntryCenter("doors", doors));
    EXPECT_GT(doors.y, crates.y);
    for (size_t i = 0; i < 2; ++i) {
        const fpRect row = list->GetEntries()[i].item->GetScreenRect();
        const fpVector2& centre = i == 0 ? crates : doors;
        EXPECT_TRUE(centre.x > row.x && centre.x < row.x + row.width) << i;
        EXPECT_TRUE(centre.y > row.y && centre.y < row.Bottom()) << "within its own row " << i;
    }

    status->PlayObjectiveEffect("objective_complete", "doors");
    status->PlayObjectiveEffect("objective_complete", "doors");
    EXPECT_EQ(effects.GetCount(), 2u) << "forced, even while it runs";
    status->PlayObjectiveEffect("no_such_effect", "doors");
    EXPECT_EQ(effects.GetCount(), 2u);
    for (int i = 0; i < 600 && effects.GetCount() > 0; ++i)
        Step(false);
    EXPECT_EQ(effects.GetCount(), 0u) << "finished effects drop out";

    status->CompleteObjective("doors");
    EXPECT_TRUE(list->GetEntries()[1].completing);
    EXPECT_FALSE(list->GetEntries()[0].completing);
    // Starts the fade of the entries not yet completing; "doors" goes on with the one it has.
    status->FadeOutObjectives();
    EXPECT_TRUE(list->GetEntries()[0].completing);
    // 20 frames are 0.33 s, past the quarter second of the faded entry but within the longer fade
    // of the completed one, which is gone by 80 frames.
    for (int i = 0; i < 20; ++i)
        Step(false);
    EXPECT_FALSE(list->GetEntryCenter("crates", crates)) << "gone after the quarter second";
    EXPECT_TRUE(list->GetEntryCenter("doors", doors)) << "the completed one keeps its own fade";
    for (int i = 0; i < 60; ++i)
        Step(false);
    EXPECT_FALSE(list->GetEntryCenter("doors", doors));
}

} // namespace
} // namespace vek::test
