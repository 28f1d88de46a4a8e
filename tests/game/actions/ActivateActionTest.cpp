/*
 * Drives ActionActivate for one roaming crew member in a headless battle and checks whether it is
 * offered, which price and prompt texts it gives, and which talk it starts. SetUp makes that
 * member the party's leader; the tests then place a console or a character near it and ask a newly
 * built activation. A talk started by Begin lands in the world's sequence queue, where Talk reads
 * it back from the head. That queue, the campaign and the menu options outlive a single
 * activation, so loops over cases must undo or order their changes.
 */
#include "game/actions/ActionContext.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/actions/interaction/ActionActivate.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/mission/flow/ConversationSimulator.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/script/sequences/SequenceConversation.h"
#include "game/session/campaign/PersonaState.h"

#include "../../support/HeadlessBattle.h"
#include "../../support/MenuFlagOverride.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

class ActivateActionTest : public test::HeadlessBattle
{
protected:
    // A ship 13 open cells wide whose floor has a pit two rows deep at each of the columns.
    static std::vector<std::string> PitShip(const std::vector<size_t>& pits)
    {
        // The width counts both walls, so 13 cells stay open. Pit columns index the string, walls
        // included: column 3 is open cell 2. A column must be below 15, or the writes leave the
        // strings.
        const size_t width = 15;
        const std::string wall(width, '#');
        std::string floor = '#' + std::string(width - 2, '_') + '#';
        std::string below = wall;
        // Opens the floor row and the row under it. The last row stays whole and closes the pit at
        // two rows deep.
        for (const size_t column : pits)
            floor[column] = below[column] = '.';
        const std::string open = '#' + std::string(width - 2, '.') + '#';
        return {wall, open, open, open, floor, below, wall};
    }
    void SetUp() override
    {
        HeadlessBattle::SetUp();
        session->SetGameState(GameState::Roaming);
        // Assigned anew on each SetUp, since the talk test rebuilds the battle for each case and
        // an older pointer would refer to the previous world.
        crew = &SpawnAt("crew_gunner", {4, 2});
        world->Party.push_back(crew->Id);
        world->LeaderActorId = crew->Id;
        Step();
    }
    ActionActivate MakeActivate() const
    {
        return ActionActivate(ActionDefinition::GetTable().Find("activate"));
    }
    bool Available(ActionActivate& activate) const
    {
        return activate.CanPerform(AIActorContext::ForActor(*simulator, *world, *crew));
    }
    // The conversation now at the head of the queue, or null.
    SequenceConversation* Talk() const
    {
        // The cast rests on the type name alone, so a head of another kind gives null, as an empty
        // queue does.
        Sequence* head = world->FirstUnfinishedSequence();
        return head && head->GetTypeName() == "conversation" ? static_cast<SequenceConversation*>(head)
                                                             : nullptr;
    }
    // Performs the activation frame by frame, the presentation stage raised as a playing talk raises it.
    void PerformTalk(ActionActivate& activate, int frames)
    {
        // The lock is raised and ticked before the action's update, so the action sees it in the
        // same frame. The loop runs its full number of frames and does not stop when the action
        // reports its end.
        for (int frame = 0; frame < frames; ++frame) {
            world->InputLock.Set(0, 1);
            world->InputLock.Tick();
            ActionContext context{*simulator, *world, *crew};
            activate.UpdatePerform(kDt, context);
            Frame(kDt);
        }
    }

    Actor* crew = nullptr;
};

TEST_F(ActivateActionTest, ThePriceLineNamesTheVerbAndTheTermsThatAreMissing)
{
    struct Case
    {
        const char* name;
        bool showVerb;
        const char* quest;
        bool questDone;
        int32_t reputationNeeded;
        int32_t price;
        int32_t money;
        const char* expected;
    };
    // The campaign's reputation is 2, so a need of 5 is unmet and a need of 0 is met. Money of 150
    // covers a price of 150, while 149 turns the term red. The row with the quest undone must
    // stand before the one with it done, because a completed quest is not reset between cases.
    const std::vector<Case> cases = {
        {"money above the price", true, "", false, 0, 150, 200, "Recruit: 150 credits"},
        {"money equal to the price", true, "", false, 0, 150, 150, "Recruit: 150 credits"},
        {"money below the price is red", true, "", false, 0, 150, 149, "Recruit: {color 1,0,0,1}150 credits"},
        {"without the verb only the term", false, "", false, 0, 150, 200, "150 credits"},
        {"a price of 0 is the verb alone", true, "", false, 0, 0, 0, "Recruit"},
        {"too little reputation hides the price", true, "", false, 5, 150, 0,
         "Recruit: Reputation {color 1,0,0,1}5"},
        {"a quest not done empties the line", true, "first_steps", false, 0, 150, 200, ""},
        {"a quest done", true, "first_steps", true, 0, 150, 200, "Recruit: 150 credits"},
    };
    Actor& ava = SpawnAt("ava", {6, 2});
    PersonaState* state = world->FindPersonaState(ava);
    ASSERT_NE(state, nullptr);
    Persistent& campaign = session->GetPersistent();
    campaign.Reputation = 2;
    ActionActivate activate = MakeActivate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy lives for one pass while the state points at it. The table's row is put back at
        // the end of the pass, or the next pass would copy from a dead object. An ASSERT in
        // between would return early and skip that.
        PersonaDefinition persona = *state->Definition;
        persona.recruitQuest = const_string_ref(c.quest);
        persona.recruitReputation = c.reputationNeeded;
        persona.recruitCost = c.price;
        state->Definition = &persona;
        campaign.Money = c.money;
        if (c.questDone)
            campaign.Quests.CompleteWithPrerequisites(c.quest);
        test::MenuFlagOverride verb(&MenuDefinition::ActionIndicatorShowVerb, c.showVerb);
        EXPECT_EQ(activate.GetPriceText(*simulator, *world, ava), c.expected);
        state->Definition = &*PersonaDefinition::GetTable().Find("ava");
    }
}

// The HUD of the fixture has no hint panel, so only the prompt's verb can be read here.
TEST_F(ActivateActionTest, ThePromptOfAConsoleIsItsVerbWhileTheVerbIsShown)
{
    Entities().SpawnGameObject("map_console", crew->Body.GetPosition(), true);
    Step();
    // Moving the prompt over the target must not change its text, so both placements expect the
    // same word. Hiding the verb empties the text but leaves the activation available.
    for (const bool showVerb : {true, false})
        for (const bool onTarget : {false, true}) {
            SCOPED_TRACE(std::string(showVerb ? "verb" : "no verb") + (onTarget ? ", over the target" : ""));
            test::MenuFlagOverride verb(&MenuDefinition::ActionIndicatorShowVerb, showVerb);
            test::MenuFlagOverride place(&MenuDefinition::ActionIndicatorOnTarget, onTarget);
            ActionActivate activate = MakeActivate();
            EXPECT_TRUE(Available(activate)) << "the console's name is still shown";
            EXPECT_EQ(simulator->GetInteractionSimulator().GetPromptText(), showVerb ? "Use" : "");
        }
}

TEST_F(ActivateActionTest, NothingToUseOrSayIsNoPrompt)
{
    ActionActivate activate = MakeActivate();
    EXPECT_FALSE(Available(activate)) << "nothing on the tile";
    // The grunt stands on the crew member's own tile, so distance cannot be what rules it out.
    SpawnAt("pirate_grunt", {4, 2});
    EXPECT_FALSE(Available(activate)) << "a character without a persona";
}

TEST_F(ActivateActionTest, AFirstMeetingComesBeforeTheOrdinaryTalk)
{
    Actor& keeper = SpawnAt("quartermaster", {6, 2});
    ConversationSimulator& talks = simulator->GetConversationSimulator();
    // The third pass shows that the ordinary talk repeats. A new activation is built each time, so
    // the memory of the first meeting has to live outside the action.
    for (const char* expected : {"quartermaster_hello", "quartermaster_story", "quartermaster_story"}) {
        SCOPED_TRACE(expected);
        ActionActivate activate = MakeActivate();
        activate.Target = keeper.Id;
        ASSERT_TRUE(Available(activate));
        ActionContext context{*simulator, *world, *crew};
        activate.Begin(context);
        ASSERT_NE(Talk(), nullptr);
        EXPECT_EQ(Talk()->Label, expected);
        EXPECT_EQ(Talk()->SpeakerId, keeper.Id);
        EXPECT_TRUE(activate.TalkPending);
        EXPECT_TRUE(talks.HasTalkedTo(keeper.Id));
        // Clears the talk from the head of the queue; otherwise Talk would find this one again in
        // the next pass.
        talks.Skip();
        Frame(kDt);
    }
}

TEST_F(ActivateActionTest, ATalkOnTheNextTileStepsTheActorTwoTilesAwayAndTurnsBothToEachOther)
{
    struct Case
    {
        const char* name;
        int32_t actorX;
        int32_t targetX;
        // Two tiles from the target: 6 - 2 = 4 on the actor's own side, or 1 + 2 = 3 on the far
        // side when 1 - 2 falls outside the ship. With target 9, both 7 and 11 are pits, so the
        // actor stays at 8.
        int32_t standX;
        float facing;
        bool pits = false;
    };
    // The ship's open cells run from 0 to 11: beside the wall the near side has no second tile. The ship
    // with pits has them at 2, 7 and 11, two rows deep.
    const std::vector<Case> cases = {
        {"its own side", 5, 6, 4, 1.0f},
        {"the far side when its own has no room", 0, 1, 3, -1.0f},
        {"the far side when its own needs a drop", 3, 4, 6, -1.0f, true},
        {"where it stands when both sides need a drop", 8, 9, 8, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ship is built in SetUp, so its rows must be set between a teardown and a new setup.
        // The framework's own final TearDown matches the last SetUp here.
        TearDown();
        shipRows = c.pits ? PitShip({3, 8, 12}) : std::vector<std::string>();
        SetUp();
        // The middle of a tile 120 wide and 60 high: cell 5 in row 2 gives x 660 and y 150.
        simulator->GetActorSimulator().GetMovementSimulator().PlaceActorAt(
            *crew, fpVector2(c.actorX * 120.0f + 60.0f, 2 * 60.0f + 30.0f));
        Actor& keeper = SpawnAt("quartermaster", {c.targetX, 2});
        // The activation below stands for the crew's current action, so no roam of the crew's own may
        // steer it meanwhile.
        std::erase_if(crew->Actions,
                      [](const ActionPtr& action) { return action->Definition->GetName().view() == "roam"; });
        // A roam taken off the list could still be held as the current action, so that is dropped
        // too before the next step.
        crew->CurrentAction.reset();
        crew->ActionState = Actor::kNoAction;
        Step();
        ActionActivate activate = MakeActivate();
        activate.Target = keeper.Id;
        ActionContext context{*simulator, *world, *crew};
        activate.Begin(context);
        ASSERT_NE(Talk(), nullptr);
        // The longest walk is three tiles, as from 0 to 3, and leads past the target.
        PerformTalk(activate, 120);
        ASSERT_NE(crew->Node, nullptr);
        // World tiles need not start at the ship's first open cell, so the position is taken
        // relative to the keeper and shifted back by its cell. This relies on the keeper standing
        // still.
        EXPECT_EQ(crew->Node->worldTile.x - world->Registry.FindActor(keeper.Id)->Node->worldTile.x +
                      c.targetX,
                  c.standX);
        EXPECT_FLOAT_EQ(crew->Facing.x, c.facing);
        EXPECT_FLOAT_EQ(keeper.Facing.x, -c.facing);
    }
}

} // namespace
} // namespace vek
