/*
 * Exercises the tutorial's popups, control prompts, hints and end-turn highlight in a battle on an
 * open ship. Popups travel as actor effects in the world's list of sequences, and one that is not
 * yet done holds back further popups and prompts. No test here plays the sequences, so the tests
 * finish them by setting Done. The other answers depend on the input device, the current actor and
 * the unlocked features, which the fixture's helpers set before the simulator is asked.
 */
#include "game/battle/presentation/TutorialSimulator.h"

#include "engine/runtime/input/InputDevice.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/System.h"
#include "game/actions/Action.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ModifierDefinition.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceActorEffect.h"
#include "game/world/entities/ActorModifier.h"

#include "../actors/ActorSimulatorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

class TutorialSimulatorTest : public test::ActorSimulatorFixture
{
protected:
    void SetUp() override
    {
        ActorSimulatorFixture::SetUp();
        ship = &SpawnOpenShip(10);
        // The order gives the indices used below: 0 is the crew's turn and 1 the pirates'.
        world->TurnFactions = {"crew", "pirates"};
        UseDevice(kInputDeviceMouseAndKeyboard);
    }
    void TearDown() override
    {
        // The device is kept by the system and not by the battle, so it would carry over into the
        // next test if it were not put back.
        UseDevice(kInputDeviceTouchscreen);
        ActorSimulatorFixture::TearDown();
    }
    // Goes through the system's input entry, so the device changes just as it does when input
    // arrives from it.
    static void UseDevice(int32_t device)
    {
        UserInput input;
        input.device = device;
        System::OnInput(input);
    }
    TutorialSimulator& Tutorial() const { return simulator->GetTutorialSimulator(); }
    // The crew's turn with the actor current.
    void MakeCurrent(Actor& actor)
    {
        world->CurrentFactionIndex = 0;
        world->TurnActorIds = {actor.Id};
        world->SelectedTurnActor = 0;
    }
    // Lists the popups still waiting, in queue order. Sequences of other kinds and finished ones
    // are left out.
    std::vector<std::string> QueuedPopups() const
    {
        std::vector<std::string> names;
        for (const SequencePtr& sequence : world->Sequences)
            if (const auto* effect = dynamic_cast<const SequenceActorEffect*>(sequence.get()))
                if (!effect->Done)
                    names.push_back(effect->Tutorial);
        return names;
    }
    // Copies an existing modifier, so that the popup's name does not reach the shared table. The
    // actor gets the modifier without the simulator being told, which is why the tests call
    // OnModifierAdded themselves.
    static void GiveModifier(Actor& actor, const char* group, const char* popup)
    {
        auto definition =
            std::make_shared<ModifierDefinition>(*ModifierDefinition::GetTable().Find("stunned"));
        definition->activateTutorial = const_string_ref(popup);
        actor.Modifiers[group].emplace_back(definition);
    }
    static std::vector<std::string> Labels(const std::vector<ButtonHint>& hints)
    {
        std::vector<std::string> labels;
        for (const ButtonHint& hint : hints)
            labels.push_back(hint.label);
        return labels;
    }

    TileMap* ship = nullptr;
};

TEST_F(TutorialSimulatorTest, OnePopupAtATimeAndEachOnlyOnce)
{
    Actor& ava = SpawnAt("ava", {2, 2});
    GiveModifier(ava, "first", "aiming");
    GiveModifier(ava, "second", "mending");
    Tutorial().OnModifierAdded(ava);
    const std::vector<std::string> first = QueuedPopups();
    // Which of the two comes first is left open; the later checks only ask that the other one
    // follows.
    ASSERT_EQ(first.size(), 1u) << "the second waits while the first is pending";
    // A popup counts as shown from the moment it is queued, not when it ends.
    EXPECT_FALSE(session->ShouldShowTutorialPopup(first[0]));
    Tutorial().OnModifierAdded(ava);
    EXPECT_EQ(QueuedPopups(), first);

    // Ends every sequence, not just the popup, since any that is unfinished could hold the second
    // one back.
    for (const SequencePtr& sequence : world->Sequences)
        sequence->Done = true;
    Tutorial().OnModifierAdded(ava);
    const std::vector<std::string> second = QueuedPopups();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0], first[0]);
    // The newest sequence is at the end of the list, so this is the second popup.
    const auto* effect = dynamic_cast<const SequenceActorEffect*>(world->Sequences.back().get());
    EXPECT_EQ(effect->ActorId, ava.Id);
    EXPECT_EQ(effect->WorldText, const_string_ref("modifier_positive"));

    world->Sequences.back()->Done = true;
    Tutorial().OnModifierAdded(ava);
    EXPECT_TRUE(QueuedPopups().empty()) << "both were shown";
    Actor& pirate = SpawnAt("pirate_grunt", {5, 2});
    // With the record of shown popups cleared, the refusal can only come from the actor being a
    // pirate.
    session->GetPersistent().ShownTutorialPopups.clear();
    EXPECT_FALSE(Tutorial().ShowPopup("aiming", pirate)) << "only on the player's actors";
    EXPECT_FALSE(Tutorial().ShowPopup("no_such_popup", ava));
}

TEST_F(TutorialSimulatorTest, ControlPromptsFollowTheSituationAndNeverShowOnATouchScreen)
{
    Actor& ava = SpawnAt("ava", {2, 2});
    MakeCurrent(ava);
    // The actor is already current, so the device alone accounts for the empty list.
    UseDevice(kInputDeviceTouchscreen);
    Tutorial().ShowButtonPrompts();
    EXPECT_TRUE(Tutorial().GetMovingPrompts().empty());

    UseDevice(kInputDeviceGamepadGeneric);
    Tutorial().ShowButtonPrompts();
    const std::vector<ButtonHint>& moving = Tutorial().GetMovingPrompts();
    EXPECT_EQ(Labels(moving),
              (std::vector<std::string>{"Move camera", "Move cursor", "Move here", "Aim", "Guard"}));
    ASSERT_EQ(moving.size(), 5u);
    // One hint stands for the four camera directions, with their actions joined in a single
    // string.
    EXPECT_EQ(moving[0].action, "camera_up / camera_left / camera_down / camera_right");
    EXPECT_EQ(moving[0].alignment, 3);
    EXPECT_FLOAT_EQ(moving[0].scale, 0.9f);
    EXPECT_TRUE(Tutorial().GetAimingPrompts().empty());

    // Nothing but this flag changes before the next update, so it alone brings up the aiming
    // prompts, which were empty just before.
    ava.Aiming = true;
    Tutorial().ShowButtonPrompts();
    EXPECT_EQ(Labels(Tutorial().GetAimingPrompts()), (std::vector<std::string>{"Aim", "Fire", "Cancel"}));
}

TEST_F(TutorialSimulatorTest, AHintIsNewForANewDeviceOrTutorialOnly)
{
    session->SetGameState(GameState::Roaming);
    struct Case
    {
        int32_t flavor;
        const char* tutorial;
        bool isNew;
    };
    // The order matters, because each call remembers the pair it was given. Asking for (1,
    // first_move) twice gives true, then false; a change of either the flavour or the tutorial
    // makes the hint new again.
    const Case cases[] = {
        {1, "first_move", true},  {1, "first_move", false},  {2, "first_move", true},
        {2, "second_move", true}, {2, "second_move", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tutorial().IsNewHint(c.flavor, c.tutorial), c.isNew) << c.flavor << " " << c.tutorial;

    // The tutorial takes the indicator set of the device in use and remembers its flavour.
    UseDevice(kInputDeviceGamepadGeneric);
    Tutorial().StartTutorial("first_move");
    // Not new, although this flavour was never asked for with this tutorial: starting the tutorial
    // has already stored the pair.
    EXPECT_FALSE(Tutorial().IsNewHint(kInputDeviceGamepadGeneric, "first_move"));
    UseDevice(kInputDeviceMouseAndKeyboard);
    Tutorial().StartTutorial("first_move");
    EXPECT_FALSE(Tutorial().IsNewHint(kInputDeviceMouseAndKeyboard, "first_move"));
    Tutorial().StartTutorial("no_such_tutorial");
    // The same pair as before the failed start, so the unknown name has not replaced what was
    // remembered.
    EXPECT_FALSE(Tutorial().IsNewHint(kInputDeviceMouseAndKeyboard, "first_move"))
        << "an unknown one is ignored";

    // Not while a sequence runs.
    SequenceActorEffect& pending = simulator->GetSequenceSimulator().QueueActorEffectDefault(*ship, "");
    EXPECT_FALSE(Tutorial().IsPromptTime());
    UseDevice(kInputDeviceGamepadGeneric);
    Tutorial().StartTutorial("first_move");
    // The start was refused while the effect was pending, so the pair remembered is still that of
    // mouse and keyboard, and the gamepad is new.
    EXPECT_TRUE(Tutorial().IsNewHint(kInputDeviceGamepadGeneric, "first_move"));
    pending.Done = true;
    EXPECT_TRUE(Tutorial().IsPromptTime());
}

TEST_F(TutorialSimulatorTest, TheAimBoxFindsAnActiveEnemyWhoseBoxOverlapsIt)
{
    Actor& ava = SpawnAt("ava", {1, 2});
    Actor& pirate = SpawnAt("pirate_grunt", {5, 2});
    Actor& friendly = SpawnAt("bosun", {8, 2});
    // Both boxes are 60 by 30, so adding 30 and 15 to a corner below gives the centre.
    simulator->GetPhysicsSimulator().SetCollisionBox(pirate, {-30.0f, -15.0f, 60.0f, 30.0f});
    simulator->GetPhysicsSimulator().SetCollisionBox(friendly, {-30.0f, -15.0f, 60.0f, 30.0f});
    pirate.Active = true;
    friendly.Active = true;
    const fpRect enemyBox = pirate.Body.GetBounds();
    const fpVector2 friendCentre(friendly.Body.GetBounds().x + 30.0f, friendly.Body.GetBounds().y + 15.0f);
    struct Case
    {
        const char* label;
        fpVector2 point;
        bool active;
        bool onEnemy;
    };
    // The aim box reaches 15 to the right of its point. At 15 left of the enemy's box the edges
    // only touch, which does not count; at 14 they overlap by one pixel, which does.
    const Case cases[] = {
        {"on the enemy", {enemyBox.x + 30.0f, enemyBox.y + 15.0f}, true, true},
        {"its edge touches the box's left edge", {enemyBox.x - 15.0f, enemyBox.y + 15.0f}, true, false},
        {"a pixel over the edge", {enemyBox.x - 14.0f, enemyBox.y + 15.0f}, true, true},
        {"an inactive enemy", {enemyBox.x + 30.0f, enemyBox.y + 15.0f}, false, false},
        {"a friend", friendCentre, true, false},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so the inactive one does not affect the friend's case after it.
        pirate.Active = c.active;
        ava.AimTargetPoint = c.point;
        EXPECT_EQ(Tutorial().IsAimTargetOnEnemy(ava), c.onEnemy) << c.label;
    }
}

TEST_F(TutorialSimulatorTest, TheEndTurnHintShowsWhenOnlyGuardingIsLeft)
{
    session->SetGameState(GameState::Combat);
    Actor& ava = SpawnAt("ava", {2, 2});
    MakeCurrent(ava);
    ava.ActionsLeft = 1;
    // The turns' start is played out.
    for (const SequencePtr& sequence : world->Sequences)
        sequence->Done = true;
    // Guarding has to be among the actions, or the checks below would test an actor with nothing
    // left to do.
    ASSERT_TRUE(std::any_of(ava.Actions.begin(), ava.Actions.end(),
                            [](const ActionPtr& a) { return a->Definition->GetName() == "guard"; }));
    // Walking is taken away, because an actor that can still move has more than guarding left.
    std::erase_if(ava.Actions, [](const ActionPtr& a) { return a->Definition->GetName() == "walk"; });

    Tutorial().UpdateEndTurnHint();
    EXPECT_FALSE(Tutorial().IsEndTurnHighlighted()) << "only while running is locked";
    // The only change between the two updates: without this feature there is no highlight, with it
    // there is.
    world->Features.insert(const_string_ref("run"));
    Tutorial().UpdateEndTurnHint();
    EXPECT_TRUE(Tutorial().IsEndTurnHighlighted());
    ava.GuardState = 1;
    Tutorial().UpdateEndTurnHint();
    EXPECT_FALSE(Tutorial().IsEndTurnHighlighted()) << "a guarding actor gets the hint alone";
    // Taking the guard back brings the highlight back, so it is worked out at each update and not
    // switched off for good.
    ava.GuardState = 0;
    Tutorial().UpdateEndTurnHint();
    EXPECT_TRUE(Tutorial().IsEndTurnHighlighted());
    world->CurrentFactionIndex = 1;
    Tutorial().UpdateEndTurnHint();
    EXPECT_FALSE(Tutorial().IsEndTurnHighlighted()) << "not in the pirates' turn";
    // The crew's turn is restored first, so that the last refusal is due to the gamepad alone.
    world->CurrentFactionIndex = 0;
    UseDevice(kInputDeviceGamepadGeneric);
    Tutorial().UpdateEndTurnHint();
    EXPECT_FALSE(Tutorial().IsEndTurnHighlighted()) << "a pad gets the hint, not the highlight";
}

} // namespace
} // namespace vek
