/*
 * Checks the order in which the battle's owner makes, updates, feeds and destroys its simulators
 * against fixed lists of names. The owner appends names to the vector given to SetTrace as it
 * works, and a test compares that vector with a whole list, so an added, dropped or swapped step
 * fails. When the trace is set decides what it holds: before Build() it catches the creation,
 * after it a frame, an input or the destruction alone. A deliberate change of order has to be made
 * in the matching list too.
 */
#include "engine/runtime/input/UserInput.h"
#include "game/mission/flow/EncounterSimulator.h"
#include "game/world/entities/Ladder.h"

#include "../../support/BattleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vek {
namespace {

using Steps = std::vector<std::string>;

// Two simulators stand elsewhere here than in kDeclaration. ScriptSimulator is made first but
// declared after ExperienceSimulator, and MissionCompleteSimulator is made after LootSimulator but
// declared after EncounterSimulator. Members are destroyed by their place in the declaration, not
// by when they were filled, so both lists are needed.
const Steps kCreation = {"ScriptSimulator",     "PhysicsSimulator",        "EntitySimulator",
                         "TileMapSimulator",    "ActorSimulator",          "TurnSimulator",
                         "EncounterSimulator",  "GameObjectSimulator",     "InteractionSimulator",
                         "ProjectileSimulator", "CameraSimulator",         "WorldTextSimulator",
                         "CrewSimulator",       "ConversationSimulator",   "ExperienceSimulator",
                         "EffectSimulator",     "LootSimulator",           "MissionCompleteSimulator",
                         "ModalSimulator",      "PerkSimulator",           "QuestSimulator",
                         "ShopSimulator",       "EvacSimulator",           "HitFeedbackSimulator",
                         "SequenceSimulator",   "RoundCountdownSimulator", "TipSimulator",
                         "PointerSimulator",    "TutorialSimulator",       "AuraSimulator",
                         "AttachmentSimulator", "MusicSimulator",          "EscalationSimulator",
                         "ZoneSimulator"};

// The owner's members: destruction runs backwards over them.
const Steps kDeclaration = {"PhysicsSimulator",
                            "EntitySimulator",
                            "TileMapSimulator",
                            "ActorSimulator",
                            "TurnSimulator",
                            "EncounterSimulator",
                            "MissionCompleteSimulator",
                            "GameObjectSimulator",
                            "InteractionSimulator",
                            "ProjectileSimulator",
                            "CameraSimulator",
                            "WorldTextSimulator",
                            "CrewSimulator",
                            "ConversationSimulator",
                            "ExperienceSimulator",
                            "ScriptSimulator",
                            "EffectSimulator",
                            "LootSimulator",
                            "ModalSimulator",
                            "PerkSimulator",
                            "QuestSimulator",
                            "ShopSimulator",
                            "EvacSimulator",
                            "HitFeedbackSimulator",
                            "SequenceSimulator",
                            "RoundCountdownSimulator",
                            "TipSimulator",
                            "PointerSimulator",
                            "TutorialSimulator",
                            "AuraSimulator",
                            "AttachmentSimulator",
                            "MusicSimulator",
                            "EscalationSimulator",
                            "ZoneSimulator"};

// The steps of a frame; steps 14 and 42 flush the removals, then the additions.
const Steps kUpdate = {"DebugTools",
                       "MissionEnd",
                       "EncounterSimulator::Update",
                       "PhysicsSimulator::Update",
                       "LootSimulator::Update",
                       "TileMapSimulator::Update",
                       "GameObjectSimulator::Update",
                       "ActorSimulator::Update",
                       "TurnSimulator::Update",
                       "PhysicsSimulator::Step",
                       "ProjectileSimulator::Update",
                       "WorldTextSimulator::Update",
                       "EntitySimulator::FlushPendingRemovals",
                       "EntitySimulator::FlushPendingAdds",
                       "CameraSimulator::Update",
                       "ConversationSimulator::Update",
                       "ExperienceSimulator::Update",
                       "InteractionSimulator::Update",
                       "EvacSimulator::Update",
                       "MissionCompleteSimulator::Update",
                       "SequenceSimulator::Update",
                       "RoundCountdownSimulator::Update",
                       "TipSimulator::Update",
                       "TutorialSimulator::Update",
                       "MusicSimulator::Update",
                       "EscalationSimulator::Update",
                       "PerkSimulator::Update",
                       "ZoneSimulator::Update",
                       "CrewSimulator::Update",
                       "TileMapSimulator::RevealFog",
                       "QuestSimulator::Update",
                       "ScriptSimulator::Update",
                       "HitFeedbackSimulator::Update",
                       "PointerSimulator::Update",
                       "RigidCharacterSimulator::UpdateFirstPass",
                       "AttachmentSimulator::Update",
                       "AuraSimulator::Update",
                       "RigidCharacterSimulator::UpdateAttachedPass",
                       "EffectSimulator::Update",
                       "TacticsCursor::Update",
                       "InputLock",
                       "EntitySimulator::FlushPendingRemovals",
                       "EntitySimulator::FlushPendingAdds",
                       "PhysicsSimulator::ApplyQueued"};

// DebugPlacementInput stands before the simulators, so a press it takes for a placement entity is
// already gone from the shared UserInput when they read it.
const Steps kInput = {"AimingTouchFlags",
                      "DebugPlacementInput",
                      "TurnSimulator::HandleInput",
                      "GameObjectSimulator::HandleInput",
                      "CameraSimulator::HandleInput",
                      "ActorSimulator::HandleInput",
                      "PhysicsSimulator::HandleInput",
                      "ConversationSimulator::HandleInput",
                      "EncounterSimulator::HandleInput",
                      "MissionCompleteSimulator::HandleInput",
                      "SequenceSimulator::HandleInput",
                      "TacticsCursor::HandleInput"};

class SimulatorOrderTest : public test::BattleFixture
{
protected:
    // Filled through the pointer given to SetTrace; names are added at the end and stay until a
    // test clears them.
    Steps steps;
};

// Sorting puts equal names side by side, so adjacent_find detects a duplicate, and it lets the two
// lists be compared regardless of order. Only created is searched: once the sorted lists are
// equal, declared has no duplicate either.
TEST_F(SimulatorOrderTest, TheListsHoldEverySimulatorOnce)
{
    Steps created = kCreation;
    Steps declared = kDeclaration;
    std::sort(created.begin(), created.end());
    std::sort(declared.begin(), declared.end());
    EXPECT_EQ(created.size(), 34u);
    EXPECT_EQ(std::adjacent_find(created.begin(), created.end()), created.end());
    // Entries 4 to 12 are therefore steps 5 to 13, and entries 13 and 14 are both step 14. From
    // entry 15 the numbers agree again until step 42 takes entries 42 and 43, which makes 44
    // entries in all.
    EXPECT_EQ(created, declared);
    // Step 4, the loading check, notes nothing; steps 14 and 42 note two flushes each.
    EXPECT_EQ(kUpdate.size(), 43u - 1u + 2u);
}

TEST_F(SimulatorOrderTest, SimulatorsAreMadeInTheirOrderAndDestroyedAfterTheEntitiesInReverseDeclarationOrder)
{
    // The simulators are made in Build(), not together with their owner, so the trace has to be
    // set before it.
    simulator->SetTrace(&steps);
    Build();
    EXPECT_EQ(steps, kCreation);

    steps.clear();
    simulator.reset();
    Steps expected = {"EntitySimulator::Clear"};
    // The entities are cleared before any simulator goes. After that ZoneSimulator, declared last,
    // is the first to be destroyed and PhysicsSimulator, declared first, is the last.
    expected.insert(expected.end(), kDeclaration.rbegin(), kDeclaration.rend());
    EXPECT_EQ(steps, expected);
}

// The entities leave while every simulator still stands: when the world announces a removal, the owner
// has cleared and destroyed nothing yet.
TEST_F(SimulatorOrderTest, ARemovalHandlerAtTheDestructionStillSeesEverySimulator)
{
    Build();
    auto ladder = std::make_unique<Ladder>(Random::GetGlobal());
    world->AssignEntityId(*ladder);
    world->AddEntity(std::move(ladder));
    // No frame follows, so nothing flushes the additions and this actor is still queued when the
    // owner goes.
    Entities().SpawnActor("ava", {}, false);
    Steps atRemoval;
    int32_t removalState = -1;
    // Each removal overwrites both values, so the checks see the last one. For the trace that
    // covers the earlier ones too, since steps only grows during the destruction. A value still at
    // -1 would show that no removal was announced.
    const auto connection = world->EntityRemoved.Connect([&](Entity& entity) {
        atRemoval = steps;
        removalState = entity.RemovalState;
    });
    simulator->SetTrace(&steps);
    simulator.reset();
    EXPECT_EQ(atRemoval, Steps{"EntitySimulator::Clear"});
    EXPECT_EQ(removalState, 2) << "silently";
    EXPECT_EQ(world->Registry.Size(), 0u);
    EXPECT_TRUE(world->PendingAdditions.empty()) << "the queued actor never joins";
}

TEST_F(SimulatorOrderTest, AFrameTakesItsStepsInOrder)
{
    Build();
    simulator->SetTrace(&steps);
    Frame();
    EXPECT_EQ(steps, kUpdate);
}

TEST_F(SimulatorOrderTest, WhileAnEncounterLoadsOnlyTheFirstThreeStepsRun)
{
    Build();
    simulator->GetEncounterSimulator().loading = true;
    simulator->SetTrace(&steps);
    Frame();
    // The third step, EncounterSimulator::Update, still runs; the loading check then ends the
    // frame, so no physics step, no turn update and no flush of pending entities happens while
    // loading.
    EXPECT_EQ(steps, Steps(kUpdate.begin(), kUpdate.begin() + 3));
}

TEST_F(SimulatorOrderTest, InputReachesEveryHandlerInOrderAndIsNeverReportedUsed)
{
    Build();
    simulator->SetTrace(&steps);
    UserInput input;
    input.GetAction("activate").flags = kActionPressed;
    // Both flags are raised first, as otherwise the check for cleared flags could pass without
    // HandleInput doing anything.
    world->AimingTouchFlags = {true, true};
    EXPECT_FALSE(simulator->HandleInput(input));
    EXPECT_EQ(steps, kInput);
    EXPECT_EQ(world->AimingTouchFlags, (std::array<bool, 2>{false, false}));
    EXPECT_TRUE(input.IsPressed("activate")) << "no placement entity: nothing took it";
}

} // namespace
} // namespace vek
