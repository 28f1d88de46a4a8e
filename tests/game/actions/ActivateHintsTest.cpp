// Where the prompt of something to use is shown: over the object or in the hint bar.
#include "game/actions/ai/AIActorContext.h"
#include "game/actions/interaction/ActionActivate.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/ButtonsUI.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/session/game/GameSession.h"

#include "../../support/MenuFlagOverride.h"
#include "../battle/actors/ScreensFixture.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

class ActivateHintsTest : public test::ScreensFixture
{
};

// A console on the crew member's tile: its verb with the activation's button, then its name, over the
// console's box (raised by the console offset) or in the bar.
TEST_F(ActivateHintsTest, TheHintsOfAConsoleStandOverItOrInTheBar)
{
    SpawnOpenShip(8);
    session->SetGameState(GameState::Roaming);
    Actor& crew = SpawnAt("crew_gunner", {2, 2});
    world->Party.push_back(crew.Id);
    world->LeaderActorId = crew.Id;
    GameObject& console = *Entities().SpawnGameObject("map_console", crew.Body.GetPosition(), true);
    Frame(1.0f / 30.0f);
    const MenuDefinition& options = *MenuDefinition::GetDefault();
    const fpRect box = console.Body.GetBounds();
    const fpVector2 over(box.x + box.width / 2.0f,
                         box.y + options.ActionIndicatorOnTargetConsoleOffset - 80.0f);
    ButtonsUI& buttons = *hud->GetButtonsUI();
    for (const bool onTarget : {true, false}) {
        SCOPED_TRACE(onTarget ? "over the target" : "in the bar");
        test::MenuFlagOverride verb(&MenuDefinition::ActionIndicatorShowVerb, true);
        test::MenuFlagOverride place(&MenuDefinition::ActionIndicatorOnTarget, onTarget);
        buttons.SetAnchor(fpVector2(-1.0f, -1.0f));
        ActionActivate activate(ActionDefinition::GetTable().Find("activate"));
        ASSERT_TRUE(activate.CanPerform(AIActorContext::ForActor(*simulator, *world, crew)));
        const auto& hints = buttons.GetHints();
        ASSERT_EQ(hints.size(), 2u);
        EXPECT_EQ(hints[0].label, "Use");
        EXPECT_EQ(hints[0].action, "activate");
        EXPECT_TRUE(hints[1].action.empty()) << "the name is a plain label";
        const fpVector2 anchor = buttons.GetAnchor();
        const fpVector2 expected = onTarget ? over : fpVector2(-1.0f, -1.0f);
        EXPECT_FLOAT_EQ(anchor.x, expected.x);
        EXPECT_FLOAT_EQ(anchor.y, expected.y);
    }
}

} // namespace
} // namespace vek
