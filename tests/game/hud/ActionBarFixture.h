/*
 * Gives action bar tests a complete small setup: a battle on the player's turn, a real menu screen
 * and the widgets found in it. SetUp prepares the world first and builds the screen last. A test
 * then usually adds an actor with named actions, runs a frame, and looks at the entries shown or
 * at the calls recorded by the callbacks. Input goes straight to the bar through Press. The widget
 * pointers belong to the current screen and change with each Build.
 */
#pragma once

#include "engine/foundation/math/Random.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/menus/Menu.h"
#include "game/actions/movement/ActionWalk.h"
#include "game/actions/support/ActionGuard.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/hud/ActionIcon.h"
#include "game/hud/ActionsUI.h"
#include "game/hud/GameUIComponents.h"
#include "game/world/entities/Actor.h"

#include "HudFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace vek::test {

// The sample battle screen's action bar, indicator bar and description panel, wired as the tactics screen
// wires them, over a battle in the tactics state on the player's turn. Actors and their actions are set by
// hand; the callbacks write what they were called with into `calls`.
class ActionBarFixture : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        // The components take references to the world, simulator and UI, so the base SetUp must
        // have made them before.
        game = std::make_unique<GameUIComponents>(m_components, *world, *simulator, *ui);
        session->SetGameState(GameState::Combat);
        // Index 0 selects the player's faction, which makes it the player's turn.
        world->TurnFactions = {world->PlayerFaction, "pirates"};
        world->CurrentFactionIndex = 0;
        Build();
    }
    void TearDown() override
    {
        // Taken down in reverse order: the screen was given a plain pointer to the components, and
        // these refer to objects of the base fixture.
        screen.reset();
        game.reset();
        HudFixture::TearDown();
    }

    // The screen anew, so that options read at construction take effect.
    void Build()
    {
        // The old screen goes away here with its widgets, so pointers and entry references
        // obtained before a rebuild must not be used after it. Recorded calls are kept.
        screen = std::make_shared<Menu>(game.get(), "UI/ui", "ui_tactics_status");
        bar = screen->FindChild<ActionsUI>("actionsui_actionsarea");
        indicators = screen->FindChild<IndicatorBar>("indicatorbar_actions");
        // A failed ASSERT just leaves Build. During SetUp, GoogleTest then skips the test body; a
        // test calling Build itself carries on after it.
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(indicators, nullptr);
        bar->AttachWidgets(
            indicators,
            screen->FindChildByName("area_action_desc")->FindChildByName("panel_action_desc").get());
        // Calls are stored as text, such as "select 3 guard 'x'" or "cancel 3", with "none" for a
        // null action, so a test can compare order and arguments in one go.
        bar->selectCallback = [this](uint32_t id, const ActionPtr& action, const std::string& name) {
            calls.push_back("select " + std::to_string(id) + " " + Name(action) + " '" + name + "'");
        };
        bar->cancelCallback = [this](uint32_t id) { calls.push_back("cancel " + std::to_string(id)); };
        bar->confirmCallback = [this](uint32_t id, const ActionPtr& action) {
            calls.push_back("confirm " + std::to_string(id) + " " + Name(action));
        };
    }

    static std::string Name(const ActionPtr& action)
    {
        return action ? action->Definition->GetName().str() : "none";
    }

    // The player's current crew member with the named actions, in that order.
    Actor& AddActor(const std::vector<std::string>& actions,
                    std::shared_ptr<const ActorDefinition> definition = std::make_shared<ActorDefinition>())
    {
        auto made = std::make_unique<Actor>(std::move(definition), random);
        made->Faction = const_string_ref(world->PlayerFaction);
        made->ActionsLeft = 1;
        // The id is set before ownership moves to the world, and TurnActorIds below refers to the
        // actor by it.
        world->AssignEntityId(*made);
        Actor& actor = static_cast<Actor&>(world->AddEntity(std::move(made)));
        for (const std::string& name : actions)
            actor.Actions.push_back(MakeAction(name));
        // The list is replaced, not extended: after several calls the actor added last is the only
        // one in the turn, though the earlier ones remain in the world.
        world->TurnActorIds = {actor.Id};
        world->SelectedTurnActor = 0;
        return actor;
    }

    ActionPtr MakeAction(const std::string& name)
    {
        auto definition = ActionDefinition::GetTable().Find(name);
        // GoogleTest's ASSERT macros need a function returning void, hence EXPECT in this one.
        EXPECT_TRUE(definition) << name;
        ActionPtr action;
        // Guard and move have classes of their own; the other names get the plain Action, told
        // apart by its definition.
        if (name == "guard")
            action.reset(new ActionGuard(definition));
        else if (name == "move")
            action.reset(new ActionWalk(definition));
        else
            action.reset(new Action(definition));
        action->Id = world->AssignActionId();
        return action;
    }

    void Frame(float dt = kHudFrame)
    {
        // The bar goes first, so whatever it changes in the indicator bar is there for that
        // widget's update in the same frame.
        bar->Update(UpdateInfo{dt, 0.0, false});
        indicators->Update(UpdateInfo{dt, 0.0, false});
    }

    std::vector<std::string> Shown() const
    {
        std::vector<std::string> names;
        for (const ActionsUI::ActionEntry& entry : bar->GetEntries())
            names.push_back(Name(entry.action));
        return names;
    }

    const IndicatorBarEntry& MainEntry() const
    {
        // A negative index turns into a huge size_t, so at() throws instead of reading outside the
        // entries.
        return indicators->GetEntries().at(static_cast<size_t>(bar->GetMainEntryIndex()));
    }
    const IndicatorBarEntry& CancelEntry() const
    {
        return indicators->GetEntries().at(static_cast<size_t>(bar->GetCancelEntryIndex()));
    }

    bool Press(const std::string& action)
    {
        // The input starts empty, so this is the only action held, and it is both down and newly
        // pressed. The result is what the bar returns from HandleInput; no frame is run.
        UserInput input;
        input.GetAction(action).flags = kActionDown | kActionPressed;
        return bar->HandleInput(input);
    }

    std::unique_ptr<GameUIComponents> game;
    std::shared_ptr<Menu> screen;
    ActionsUI* bar = nullptr;
    IndicatorBar* indicators = nullptr;
    std::vector<std::string> calls;
    // The fixed seed makes actors come out the same in each run.
    Random random{7};
};

} // namespace vek::test
