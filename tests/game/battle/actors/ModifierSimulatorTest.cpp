/*
 * Checks the life of an actor's modifiers: how they are given, refused, refreshed, counted down,
 * presented and removed, and how a taunt spreads over an area. Most tests first change a row of
 * the shared modifier table through ModifierOverride, which restores it at the end of its scope,
 * and then give that modifier to a freshly spawned actor. Time does not pass by itself here; the
 * tests call the turn, actor-done and action-ended handlers in the order a battle would. Results
 * are read from the actor's Modifiers, its definition and the sequences queued in the world.
 */
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/presentation/TutorialSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/ModifierDefinition.h"
#include "game/script/sequences/SequenceActorEffect.h"
#include "game/world/entities/Effect.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/ScopedRow.h"
#include "../../../support/SureBarks.h"
#include "ActorSimulatorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// Changes a sample modifier for one case and puts it back afterwards.
class ModifierOverride
{
public:
    // The name must be in the table, since the record is dereferenced at once to take the copy.
    // The change is made in the shared record itself, so whoever looks the modifier up by name
    // sees it.
    ModifierOverride(const char* name, const std::function<void(ModifierDefinition&)>& change)
        : m_record(ModifierDefinition::GetTable().Find(name)), m_own(*m_record)
    {
        change(*m_record);
    }
    // Writes the saved contents back into the same record instead of replacing the pointer, so
    // holders of that record see the old values again too.
    ~ModifierOverride() { *m_record = m_own; }
    // A copy would restore the record a second time, possibly while another override is in force.
    ModifierOverride(const ModifierOverride&) = delete;
    ModifierOverride& operator=(const ModifierOverride&) = delete;

private:
    // Must stay declared before m_own: members are initialised in declaration order, and m_own is
    // copied from this record.
    std::shared_ptr<ModifierDefinition> m_record;
    ModifierDefinition m_own;
};

class ModifierSimulatorTest : public test::ActorSimulatorFixture
{
protected:
    void SetUp() override
    {
        ActorSimulatorFixture::SetUp();
        // The pirates' turn: a modifier given to the crew now is given outside its own turn.
        world->TurnFactions = {"crew", "pirates"};
        world->CurrentFactionIndex = 1;
    }
    ModifierSimulator& Modifiers() const { return Actors().GetModifierSimulator(); }
    // The crew's turn with the actor current.
    void MakeCurrent(Actor& actor)
    {
        // Index 0 is the crew in the TurnFactions set by SetUp. The actor is the sole entry in the
        // turn list, so the selected index 0 points at it.
        world->CurrentFactionIndex = 0;
        world->TurnActorIds = {actor.Id};
        world->SelectedTurnActor = 0;
    }
    // Gives the first action whose free flag matches, or null if the actor has none; the callers
    // rely on the sample actor having the kind they ask for.
    static ActionPtr FindAction(const Actor& actor, bool free)
    {
        for (const ActionPtr& action : actor.Actions)
            if (action->Definition->free == free)
                return action;
        return nullptr;
    }
    // Keeps the order of the queue, so a test can tell the first effect from the second. The
    // pointers belong to the world's sequences and are valid only while those remain queued.
    std::vector<const SequenceActorEffect*> ActorEffects() const
    {
        std::vector<const SequenceActorEffect*> effects;
        for (const SequencePtr& sequence : world->Sequences)
            if (const auto* effect = dynamic_cast<const SequenceActorEffect*>(sequence.get()))
                effects.push_back(effect);
        return effects;
    }
};

// The turn moments in order: 's' its faction's turn starts, 'e' it ends, 'd' the actor is done, 'a' it ends
// an action of the type "attack".
TEST_F(ModifierSimulatorTest, AModifierCountsDownAtItsMomentsAndLeavesAtTheRightOne)
{
    struct Case
    {
        const char* name;
        std::function<void(ModifierDefinition&)> definition;
        bool performingInOwnTurn; // else added in the pirates' turn
        int32_t rounds;           // when added
        const char* moments;
        const char* onAfter; // '1' while it is still on after each moment
    };
    // A worked case: given while performing, a 1-round modifier starts at 2. The first 'e' leaves
    // 1, 's' changes nothing at a turn_end modifier, and the second 'e' brings it to 0 and removes
    // it, hence "110". Zero rounds depend on the removal time: with actor_done the modifier goes
    // at the first such moment, with turn_end it stays on.
    const std::vector<Case> cases = {
        {"turn_start, 1 round: gone when its faction's next turn starts",
         [](ModifierDefinition& m) {
             m.removeTime = ModifierDefinition::kRemoveTurnStart;
             m.roundsActive = 1;
         },
         false, 1, "ees", "110"},
        {"actor_done, 0 rounds: gone at the first actor-done",
         [](ModifierDefinition& m) {
             m.removeTime = ModifierDefinition::kRemoveActorDone;
             m.roundsActive = 0;
         },
         false, 0, "sed", "110"},
        {"turn_end, 2 rounds: through the ends of two turns",
         [](ModifierDefinition& m) {
             m.removeTime = ModifierDefinition::kRemoveTurnEnd;
             m.roundsActive = 2;
         },
         false, 2, "sese", "1110"},
        {"turn_end, 1 round, given while performing: survives that turn's end",
         [](ModifierDefinition& m) {
             m.removeTime = ModifierDefinition::kRemoveTurnEnd;
             m.roundsActive = 1;
         },
         true, 2, "ese", "110"},
        {"turn_end, 0 rounds: never by time",
         [](ModifierDefinition& m) {
             m.removeTime = ModifierDefinition::kRemoveTurnEnd;
             m.roundsActive = 0;
         },
         false, 0, "sesed", "11111"},
        {"1 round, ends with any action: counted down at the turn start, then gone with the next action",
         [](ModifierDefinition& m) {
             m.removeTime = ModifierDefinition::kRemoveNever;
             m.roundsActive = 1;
             m.removeOnActionDone = const_string_ref("any");
         },
         false, 1, "asea", "1110"},
        {"ends with another action type only",
         [](ModifierDefinition& m) {
             m.removeTime = ModifierDefinition::kRemoveNever;
             m.roundsActive = 0;
             m.removeOnActionDone = const_string_ref("vent_heat");
         },
         false, 0, "a", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass of the loop, so the table row is back to its own values before the
        // next case changes it.
        const ModifierOverride taunt("taunt", c.definition);
        Actor& ava = SpawnActor("ava");
        // An actor with an action left gets the extra round only while performing one that is not
        // free, so all of this has to be in place before the modifier is added.
        if (c.performingInOwnTurn) {
            MakeCurrent(ava);
            ava.ActionsLeft = 1;
            ava.CurrentAction = FindAction(ava, false);
            ava.ActionState = Actor::kActionPerforming;
        }
        ActorModifier* added = Modifiers().AddModifier(ava, "taunt");
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->RemainingRounds, c.rounds);
        // The set-up for the extra round is undone here, so that the moments below act on an idle
        // actor outside its turn.
        ava.ActionsLeft = 0;
        world->CurrentFactionIndex = 1;
        std::string onAfter;
        for (const char* moment = c.moments; *moment != '\0'; ++moment) {
            switch (*moment) {
            case 's':
                Modifiers().OnFactionTurnStart("crew");
                break;
            case 'e':
                Modifiers().OnFactionTurnEnd("crew");
                break;
            case 'd':
                Modifiers().OnActorDone(ava);
                break;
            default:
                // OnActionEnded looks at the action's type to decide what ends, so the action must
                // still be current during the call and is cleared only afterwards.
                ava.CurrentAction = FindAction(ava, false);
                Modifiers().OnActionEnded(ava);
                ava.CurrentAction.reset();
                break;
            }
            onAfter += Modifiers().HasModifier(ava, "taunt") ? '1' : '0';
        }
        EXPECT_EQ(onAfter, c.onAfter);
    }
}

// With 1 active round, the result is 2 when the actor's own turn is already used up, either
// because no actions are left or because a non-free action is being performed. In the remaining
// cases it stays at 1, since the actor can still act under the modifier this turn.
TEST_F(ModifierSimulatorTest, OnlyAModifierGivenInTheActorsOwnTurnGetsTheExtraRound)
{
    const ModifierOverride taunt("taunt", [](ModifierDefinition& m) {
        m.removeTime = ModifierDefinition::kRemoveTurnEnd;
        m.roundsActive = 1;
    });
    struct Case
    {
        const char* name;
        bool ownTurn;
        int32_t actionsLeft;
        int32_t actionState;
        bool freeAction;
        int32_t rounds;
    };
    const std::vector<Case> cases = {
        {"in another faction's turn", false, 0, Actor::kNoAction, false, 1},
        {"own turn, nothing left", true, 0, Actor::kNoAction, false, 2},
        {"own turn, actions left, standing", true, 1, Actor::kNoAction, false, 1},
        {"own turn, actions left, performing", true, 1, Actor::kActionPerforming, false, 2},
        {"own turn, actions left, performing a free action", true, 1, Actor::kActionPerforming, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& ava = SpawnActor("ava");
        // Back to the pirates' turn first, because the previous case may have made the crew
        // current.
        world->CurrentFactionIndex = 1;
        if (c.ownTurn)
            MakeCurrent(ava);
        ava.ActionsLeft = c.actionsLeft;
        ava.ActionState = c.actionState;
        ava.CurrentAction = FindAction(ava, c.freeAction);
        ASSERT_NE(ava.CurrentAction, nullptr);
        const ActorModifier* added = Modifiers().AddModifier(ava, "taunt");
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->RemainingRounds, c.rounds);
    }
}

// With a stack of 2, the third AddModifier gives null, while ApplyModifier falls back to renewing
// the last instance and returns that one.
TEST_F(ModifierSimulatorTest, AFullStackRefusesAndARefreshRenewsOnlyTheLastInstance)
{
    const ModifierOverride taunt("taunt", [](ModifierDefinition& m) {
        m.maxStack = 2;
        m.roundsActive = 3;
    });
    Actor& ava = SpawnActor("ava");
    ASSERT_NE(Modifiers().AddModifier(ava, "taunt"), nullptr);
    ASSERT_NE(Modifiers().AddModifier(ava, "taunt"), nullptr);
    EXPECT_EQ(Modifiers().AddModifier(ava, "taunt"), nullptr) << "the stack is full";
    std::vector<ActorModifier>& group = ava.Modifiers.at("taunt");
    // Both are lowered to 1 so that a renewal to 3 shows which instance it touched.
    group[0].RemainingRounds = 1;
    group[1].RemainingRounds = 1;
    // Holding the old definition keeps its address from being reused, so equal pointers really
    // mean that the actor was not rebuilt.
    const auto definition = ava.ActorDef;
    const ActorModifier* refreshed = Modifiers().ApplyModifier(ava, "taunt");
    EXPECT_EQ(refreshed, &group[1]);
    EXPECT_EQ(group.size(), 2u) << "no new stack";
    EXPECT_EQ(group[0].RemainingRounds, 1);
    EXPECT_EQ(group[1].RemainingRounds, 3);
    EXPECT_EQ(ava.ActorDef, definition) << "a refresh does not rebuild the actor";
    EXPECT_EQ(Modifiers().AddModifier(ava, "no_such_modifier"), nullptr);
    EXPECT_EQ(Modifiers().ApplyModifier(ava, "no_such_modifier"), nullptr);
}

// The actor already has the taunt when it becomes immune to it. Immunity stops a modifier from
// being newly added, but neither removes the one it has nor blocks its refresh.
TEST_F(ModifierSimulatorTest, AnImmuneActorGetsNoNewModifierButKeepsRefreshingOne)
{
    Actor& ava = SpawnActor("ava");
    ASSERT_NE(Modifiers().AddModifier(ava, "taunt"), nullptr);
    // A copy, so that the immunity reaches this actor alone and not others sharing the definition.
    auto immune = std::make_shared<ActorDefinition>(*ava.ActorDef);
    immune->immuneTo = {"taunt", "stunned"};
    ava.ActorDef = immune;
    EXPECT_EQ(Modifiers().AddModifier(ava, "stunned"), nullptr);
    EXPECT_FALSE(Modifiers().HasModifier(ava, "stunned"));
    EXPECT_NE(Modifiers().ApplyModifier(ava, "taunt"), nullptr);
}

// The stun works through the actor's definition: actionsPerTurn drops to 0 while it is on and
// returns to its former value on removal. The check that the value starts above 0 keeps that
// comparison from being empty.
TEST_F(ModifierSimulatorTest, AStunStopsTheActorAndItsRemovalGivesItBack)
{
    Actor& ava = SpawnActor("ava");
    const int32_t actions = ava.ActorDef->actionsPerTurn;
    ASSERT_GT(actions, 0);
    Modifiers().AddModifier(ava, "stunned");
    EXPECT_TRUE(ModifierSimulator::DisablesAction(ava));
    EXPECT_TRUE(ModifierSimulator::DisablesMove(ava));
    EXPECT_FALSE(ModifierSimulator::DisablesCover(ava));
    EXPECT_EQ(ava.ActorDef->actionsPerTurn, 0);
    Modifiers().RemoveModifier(ava, "stunned");
    EXPECT_FALSE(ModifierSimulator::DisablesAction(ava));
    EXPECT_EQ(ava.ActorDef->actionsPerTurn, actions);
}

// The three rounds are used up one per actor-done: 3 to 2 with the tutorial, 2 to 1 after it was
// marked as shown, and 1 to 0 at the end. The healing is queued on the last one as well, so there
// are three effects in total.
TEST_F(ModifierSimulatorTest, MendingQueuesItsHitPointsWithTheTutorialUntilTheTutorialWasShown)
{
    Actor& ava = SpawnActor("ava");
    Modifiers().AddModifier(ava, "mending"); // 2 hit points, "actor_done", 3 rounds
    ASSERT_TRUE(session->ShouldShowTutorialPopup("mending"));
    Modifiers().OnActorDone(ava);
    session->MarkTutorialPopupShown("mending");
    Modifiers().OnActorDone(ava);
    const std::vector<const SequenceActorEffect*> effects = ActorEffects();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0]->ActorId, ava.Id);
    EXPECT_EQ(effects[0]->HitPointChange, 2);
    EXPECT_EQ(effects[0]->Text, "Mending");
    EXPECT_EQ(effects[0]->WorldText, const_string_ref("modifier_positive"));
    EXPECT_EQ(effects[0]->Tutorial, "mending");
    EXPECT_EQ(effects[1]->Tutorial, "") << "a tutorial already shown";
    EXPECT_EQ(ava.Modifiers.at("mending").at(0).RemainingRounds, 1);
    Modifiers().OnActorDone(ava);
    EXPECT_FALSE(Modifiers().HasModifier(ava, "mending")) << "its third actor-done ends it";
    EXPECT_EQ(ActorEffects().size(), 3u) << "and it still mends that time";
}

// The modifier has a single round and applies itself again at the very moment that uses it up.
// Afterwards there must be exactly one instance with its full round, neither none nor two.
TEST_F(ModifierSimulatorTest, AnExpiringModifierCanPassItselfOn)
{
    const ModifierOverride mending("mending", [](ModifierDefinition& m) {
        m.roundsActive = 1;
        m.eventProperties[ModifierDefinition::kOnActorDone].GetOrAdd("ApplyModifier") = Variant("mending");
    });
    Actor& ava = SpawnActor("ava");
    Modifiers().AddModifier(ava, "mending");
    Modifiers().OnActorDone(ava);
    ASSERT_TRUE(Modifiers().HasModifier(ava, "mending"));
    EXPECT_EQ(ava.Modifiers.at("mending").size(), 1u);
    EXPECT_EQ(ava.Modifiers.at("mending")[0].RemainingRounds, 1) << "a new instance";
}

TEST_F(ModifierSimulatorTest, MoveDonePropertiesApplyOnlyToInstancesWithoutRoundsLeft)
{
    const ModifierOverride taunt("taunt", [](ModifierDefinition& m) {
        PropertyMap& properties = m.eventProperties[ModifierDefinition::kOnMoveDone];
        properties.GetOrAdd("AddRemainingActions") = Variant(int32_t(1));
        properties.GetOrAdd("RestoreMovement") = Variant(true);
    });
    // This actor is spawned just to borrow an action definition. The copy is retyped as a
    // movement, because the end of a movement is what triggers the move-done properties.
    auto move = std::make_shared<ActionDefinition>(*FindAction(SpawnActor("ava"), false)->Definition);
    move->type = const_string_ref("movement");
    // With 1 round left the properties must stay silent; with 0 left they add one action and
    // restore the full walk distance.
    for (const int32_t rounds : {1, 0}) {
        SCOPED_TRACE(rounds);
        Actor& ava = SpawnActor("ava");
        Modifiers().AddModifier(ava, "taunt");
        ava.Modifiers.at("taunt")[0].RemainingRounds = rounds;
        // Both start at zero, so whatever is there after the action ended came from the modifier's
        // properties.
        ava.ActionsLeft = 0;
        ava.WalkDistanceLeft = 0.0f;
        ava.CurrentAction = ActionPtr(new Action(move));
        Modifiers().OnActionEnded(ava);
        EXPECT_EQ(ava.ActionsLeft, rounds == 0 ? 1 : 0);
        EXPECT_EQ(ava.WalkDistanceLeft, rounds == 0 ? ava.ActorDef->walkDistance : 0.0f);
    }
}

// Covers the presentation of two modifiers on one actor: the attached effect, the tutorial popup
// and the bark must each come once, however often Update runs.
TEST_F(ModifierSimulatorTest, ANewModifierIsPresentedOnceWithItsEffectAttachedAndKept)
{
    const ModifierOverride shielded("shielded", [](ModifierDefinition& m) {
        m.ongoingEffects = {{const_string_ref("jetpack_idle"), const_string_ref("body")}};
    });
    test::RevealCells(SpawnOpenShip(4));
    const test::ScopedSureBarks sure;
    // In the table's row: a modifier's properties build the actor's definition anew from it.
    const test::ScopedRow<ActorDefinition> lines("ava", [](ActorDefinition& d) {
        // The bark type is the modifier's name behind "modifier_"; both modifiers get a line so
        // that they compete for the actor's one pending bark.
        for (const char* type : {"modifier_shielded", "modifier_stunned"})
            d.barks[const_string_ref(type)] = {const_string_ref("bark_test")};
    });
    Actor& ava = SpawnAt("ava", {2, 2});
    Modifiers().AddModifier(ava, "shielded");
    const ModifierOverride stunned("stunned", [](ModifierDefinition& m) {
        m.activateTutorial = const_string_ref("mending");
        m.activateTutorialInstantly = true;
    });
    Modifiers().AddModifier(ava, "stunned");
    // The second call is part of the test: a modifier still treated as fresh would queue its popup
    // again or attach a second effect.
    Modifiers().Update();
    Modifiers().Update();
    const ActorModifier& shield = ava.Modifiers.at("shielded").at(0);
    EXPECT_FALSE(shield.Fresh);
    ASSERT_EQ(shield.OngoingEffects.size(), 1u);
    const auto* effect = dynamic_cast<const Effect*>(world->Registry.FindEntity(shield.OngoingEffects[0]));
    ASSERT_NE(effect, nullptr) << "in the world after one flush";
    EXPECT_EQ(effect->AttachedEntityId, ava.Id);
    EXPECT_EQ(effect->AttachLocator, const_string_ref("body"));
    EXPECT_TRUE(effect->KeepWhenFinished);
    const std::vector<const SequenceActorEffect*> effects = ActorEffects();
    EXPECT_EQ(std::count_if(effects.begin(), effects.end(),
                            [](const SequenceActorEffect* e) { return e->Tutorial == "mending"; }),
              1)
        << "the popup once, on the actor's presentation step";
    EXPECT_TRUE(ava.PendingBarkType == "modifier_shielded" || ava.PendingBarkType == "modifier_stunned")
        << ava.PendingBarkType << ": the first one presented; the other waits behind it";
    // With the pending bark and its delay gone, nothing holds back a new bark, so one that still
    // stays away shows that the modifiers are no longer waiting to be presented.
    ava.PendingBarkType.clear();
    ava.BarkDelay = 0.0f;
    Modifiers().Update();
    EXPECT_TRUE(ava.PendingBarkType.empty()) << "presented once";
    // Copied before the removal, because the shield reference points into the actor's modifier
    // list and must not be used once the instance is gone.
    const uint32_t effectId = shield.OngoingEffects[0];
    Modifiers().RemoveModifier(ava, "shielded");
    // Entities leave the registry when pending removals are flushed, so the lookup has to come
    // after this.
    Entities().FlushPendingRemovals();
    EXPECT_EQ(world->Registry.FindEntity(effectId), nullptr) << "its effect goes with it";
}

// No one calls RemoveModifier here: removing the actor alone must take the attached effect along,
// or it would be left in the world without an owner.
TEST_F(ModifierSimulatorTest, ALeavingActorLosesItsModifiersAndTheirEffects)
{
    const ModifierOverride shielded("shielded", [](ModifierDefinition& m) {
        m.ongoingEffects = {{const_string_ref("jetpack_idle"), const_string_ref("body")}};
    });
    Actor& ava = SpawnActor("ava");
    Modifiers().AddModifier(ava, "shielded");
    Modifiers().Update();
    // The id is taken while the actor still exists, since its modifiers cannot be read after the
    // removal.
    const uint32_t effectId = ava.Modifiers.at("shielded").at(0).OngoingEffects.at(0);
    Entities().RemoveEntity(ava, false);
    Entities().FlushPendingRemovals();
    EXPECT_EQ(world->Registry.FindEntity(effectId), nullptr);
}

// A crew taunter at tile 6 of a deck with a wall at column 5; the taunt reaches 300 units, and 600 with a
// line of fire.
TEST_F(ModifierSimulatorTest, ATauntReachesNearFoesThroughWallsAndFarOnesOnlyInTheOpen)
{
    // Column 5 is solid along the whole row the actors stand on, so targets at columns 2 and 4 are
    // cut off from the taunter at column 6, while those at 7 and beyond are in the open.
    std::vector<std::string> rows = {"##############", "#....#.......#", "#....#.......#",
                                     "#....#.......#", "#____#_______#", "##############"};
    Entities().SpawnShip(test::GridTileMap(rows), {}, GeneratorDefinition("ship", "", "", "", true),
                         MissionSpawnRequests(), true, 0.0f);
    // The sample actors have no collision box of their own.
    const auto boxed = [this](Actor& actor) -> Actor& {
        // The box is 60 units wide, centred on the actor, and reaches from 45 units above its
        // position to 15 below.
        simulator->GetPhysicsSimulator().SetCollisionBox(actor, {-30.0f, -45.0f, 60.0f, 60.0f});
        return actor;
    };
    Actor& taunter = boxed(SpawnAt("ava", {6, 2}));
    struct Target
    {
        const char* name;
        const char* definition;
        int32_t column;
        bool active;
        bool taunted;
    };
    // At 120 units a tile, column 4 is 240 away, within 300, so the wall does not matter. Columns
    // 2 and 10 are both 480 away, between the two reaches, and only the one in the open is hit.
    // Column 12 is 720 away, beyond 600. Sleeping pirates and crew members are left out even when
    // near.
    const std::vector<Target> targets = {
        {"near, behind the wall", "pirate_grunt", 4, true, true},
        {"far, behind the wall", "pirate_grunt", 2, true, false},
        {"far, in the open", "pirate_grunt", 10, true, true},
        {"outside the square", "pirate_grunt", 12, true, false},
        {"near but asleep", "pirate_grunt", 8, false, false},
        {"a friend", "ava", 7, true, false},
    };
    std::vector<Actor*> spawned;
    for (const Target& t : targets) {
        Actor& actor = boxed(SpawnAt(t.definition, {t.column, 2}));
        actor.Active = t.active;
        // Kept in the order of the table, so that index i below means the same target in both
        // lists.
        spawned.push_back(&actor);
    }
    Modifiers().ApplyModifierInArea(taunter, "taunt", false, 300.0f, 600.0f);
    for (size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(targets[i].name);
        const ActorModifier* taunt = Modifiers().FindModifier(*spawned[i], "taunt");
        EXPECT_EQ(taunt != nullptr, targets[i].taunted);
        // The null check lets a missing taunt be reported by the expectation above instead of
        // crashing the test.
        if (taunt && targets[i].taunted)
            EXPECT_EQ(taunt->Source, taunter.Id);
    }
}

} // namespace
} // namespace vek
