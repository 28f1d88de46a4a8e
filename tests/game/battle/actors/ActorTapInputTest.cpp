/*
 * Checks what a tap does in the player's turn, in two groups. In the first the pointer itself
 * taps, and a "turn" request for the tapped crew member must appear among the world's sequences.
 * In the others the cursor has already taken the tap, so an empty input is passed and the result
 * is read from the acting crew member's aim point, and for enemies also from the aim timer and the
 * camera. Bodies must be spawned before the turn is set up, because that runs the physics step
 * which lets queries find them.
 */
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/ObjectKind.h"
#include "game/script/sequences/SequenceTurn.h"
#include "game/world/entities/GameObject.h"

#include "ActorSimulatorFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// Taps in the player's turn: on a crew member, and on what the current actor may shoot at. The camera's
// transform is the identity, so a pointer position is a world point; actors stand on row 2 and reach up
// into rows 0 and 1.
class ActorTapInputTest : public test::ActorSimulatorFixture
{
protected:
    void SetUp() override
    {
        ActorSimulatorFixture::SetUp();
        // The attack test uses four columns for each of its eight cases, and its last enemy stands
        // on column 30. A ninth case would put one on column 34, just past the end of this ship,
        // which has to grow with the table.
        ship = &SpawnOpenShip(34);
    }
    // The crew's turn with the actors of the list, after a physics step: a tap's queries find only the
    // bodies a step has placed.
    void CrewTurn(const std::vector<const Actor*>& actors)
    {
        m_time += 1.0 / 60.0;
        simulator->GetPhysicsSimulator().Step(UpdateInfo{1.0f / 60.0f, m_time, false});
        // Also empties the sequences, so requests made by an earlier case are not counted in the
        // next.
        Combat();
        world->TurnFactions = {"crew", "pirates"};
        world->CurrentFactionIndex = 0;
        // The first actor of the list becomes the current one.
        MakeCurrent(actors);
    }

    static fpVector2 Middle(iVector2 tile) { return {tile.x * 120.0f + 60.0f, tile.y * 60.0f + 30.0f}; }
    static UserInput TapAt(iVector2 tile)
    {
        UserInput input;
        input.pointer.position = Middle(tile);
        input.pointer.tap = true;
        return input;
    }
    static void Ready(Actor& actor)
    {
        // Gives the actor something left to do in this turn; a crew member without it is not
        // handed the turn.
        actor.ActionsLeft = 1;
        actor.WalkDistanceLeft = 4.0f;
    }
    // The cursor took a tap on the tile in the frame before.
    void CursorTappedOn(iVector2 tile)
    {
        world->Cursor.Activate(0);
        world->Cursor.PlaceOn(tile);
        world->Cursor.MarkClicked();
    }
    // A plain object of the crate's kind at the tile, with the tap-to-attack mark as given.
    GameObject& SpawnTarget(iVector2 tile, bool tapToAttack)
    {
        // A copy, so that the shared crate definition keeps its own kind, box and mark.
        auto definition =
            std::make_shared<GameObjectDefinition>(*GameObjectDefinition::GetTable().Find("cargo_crate"));
        definition->collisionType = kObjectKindBackgroundObject;
        // Fills the full height of the tile, 60 units, and half its width.
        definition->collisionBox = {-30.0f, -30.0f, 60.0f, 60.0f};
        definition->tapToActivateAttack = tapToAttack;
        auto object = std::make_unique<GameObject>(GameObject::kPlain, definition, Random::GetGlobal());
        object->Body.SetPosition(Middle(tile));
        world->AssignEntityId(*object);
        return static_cast<GameObject&>(world->AddEntity(std::move(object)));
    }

    TileMap* ship = nullptr;
};

TEST_F(ActorTapInputTest, ATapOnACrewMemberWithMovesHandsItTheTurn)
{
    Combat();
    Actor& ava = SpawnAt("ava", {2, 2});
    Actor& bosun = SpawnAt("bosun", {5, 2});
    // Is in the turn's list like the others but is not made ready, which stands for a turn already
    // done.
    Actor& marlow = SpawnAt("marlow", {8, 2});
    SpawnAt("pirate_grunt", {11, 2});
    Ready(ava);
    Ready(bosun);
    struct Case
    {
        const char* name;
        iVector2 tapped;
        uint32_t selected; // 0: no request
        std::function<void()> setUp;
    };
    const std::vector<Case> cases = {
        {"its feet", {5, 2}, bosun.Id, {}},
        {"its head, found below the tapped tile", {5, 0}, bosun.Id, {}},
        {"the current actor", {2, 1}, 0, {}},
        {"a crew member whose turn is done", {8, 1}, 0, {}},
        {"an enemy", {11, 1}, 0, {}},
        {"an empty tile", {14, 1}, 0, {}},
        {"outside combat", {5, 1}, 0, [&] { session->SetGameState(GameState::Roaming); }},
        {"while the input is held",
         {5, 1},
         0,
         [&] {
             world->InputLock.Set(0, 1);
             world->InputLock.Tick();
             world->InputLock.Tick();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores combat after the case that leaves it, and drops the request an earlier case
        // made.
        CrewTurn({&ava, &bosun, &marlow});
        world->InputLock.Clear();
        // Runs after the turn is set up and the lock cleared, since either would undo what the
        // case prepares.
        if (c.setUp)
            c.setUp();
        UserInput input = TapAt(c.tapped);
        EXPECT_FALSE(Actors().HandleInput(input)) << "never consumed";
        const std::vector<const SequenceTurn*> requests = ActorRequests();
        // Must stop the test on a mismatch, because the first request is read below.
        ASSERT_EQ(requests.size(), c.selected != 0 ? 1u : 0u);
        if (c.selected != 0)
            EXPECT_EQ(requests[0]->ActorId, c.selected);
    }
    // A pointer that only hovers over a crew member selects nobody.
    Combat();
    UserInput hover = TapAt({5, 1});
    hover.pointer.tap = false;
    hover.pointer.hover = true;
    Actors().HandleInput(hover);
    EXPECT_TRUE(ActorRequests().empty());
}

TEST_F(ActorTapInputTest, ATapOnAnEnemyAimsTheAttackAtTheTappedPoint)
{
    struct Case
    {
        const char* name;
        bool aimed;
        // Given the current actor and what lies at the tapped tile.
        std::function<void(Actor& crew, Actor& enemy)> setUp;
        bool tapped = true;
    };
    // The enemy stands two tiles away in all cases; the one to be punched counts as beside the
    // actor only because its id is put among the melee targets.
    const std::vector<Case> cases = {
        {"an awake enemy", true, [](Actor&, Actor&) {}},
        {"an enemy not yet awake", false, [](Actor&, Actor& enemy) { enemy.Active = false; }},
        {"a crew member", false,
         [this](Actor&, Actor& enemy) { enemy.Faction = const_string_ref(world->PlayerFaction); }},
        {"a faction-less actor", false, [](Actor&, Actor& enemy) { enemy.Faction = const_string_ref(); }},
        {"attack switched off by the level", false,
         [this](Actor&, Actor&) { world->DisabledActionNames.insert(const_string_ref("attack")); }},
        {"an attack that cannot be made now", false,
         [](Actor& crew, Actor&) { crew.CurrentAction->Available = false; }},
        {"an enemy beside it is punched instead", false,
         [](Actor& crew, Actor& enemy) { crew.MeleeTargets.push_back(enemy.Id); }},
        {"a cursor that only hovers", false, [](Actor&, Actor&) {}, false},
    };
    // Actors of earlier cases stay in the world, so each case gets fresh tiles: 0 and 2, then 4
    // and 6, with a free tile between any two actors.
    int32_t column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These belong to the world and outlive a case: an attack switched off by one would stay
        // off for those after it.
        world->DisabledActionNames.clear();
        world->AimTimer = 0.0f;
        world->View.Panned = false;
        // A tile between them: a neighbour would be punched, not shot.
        Actor& crew = SpawnAt("ava", {column, 2});
        Actor& enemy = SpawnAt("pirate_grunt", {column + 2, 2});
        column += 4;
        enemy.Active = true;
        Ready(crew);
        // Faces away from the enemy, so that a positive x below can only come from turning.
        crew.Facing = {-1.0f, 0.0f};
        CrewTurn({&crew});
        // Selected before the case's own changes, as one of them reaches into the current action,
        // and switching the attack off must be tested on an actor that already has it chosen.
        ASSERT_TRUE(Actors().GetActionSimulator().SelectActionByName(crew, "attack"));
        c.setUp(crew, enemy);
        // One row above the enemy's own tile: for an enemy on (2, 2) the tap lands on (2, 1),
        // where only its upper body reaches.
        const iVector2 upperBody = enemy.GetTilePosition() - iVector2(0, 1);
        CursorTappedOn(upperBody);
        if (!c.tapped)
            world->Cursor.ClearClicked();
        UserInput input;
        EXPECT_FALSE(Actors().HandleInput(input)) << "never consumed";
        EXPECT_EQ(crew.AimPointSet, c.aimed);
        EXPECT_EQ(world->AimTimer, c.aimed ? 1.0f : 0.0f);
        EXPECT_EQ(world->View.Panned, c.aimed) << "the camera is left where the player looks";
        if (c.aimed) {
            // The aim goes to the middle of the tapped tile, (300, 90) for tile (2, 1), and not to
            // the tile the enemy stands on.
            EXPECT_EQ(crew.AimTargetPoint, Middle(upperBody));
            EXPECT_GT(crew.Facing.x, 0.0f) << "it turns to the enemy on its right";
        }
    }
}

TEST_F(ActorTapInputTest, AnObjectIsShotAtOnlyWhenMadeForItAndInSight)
{
    struct Case
    {
        const char* name;
        bool tapToAttack;
        bool revealed;
        bool aimed;
    };
    const std::vector<Case> cases = {
        {"marked and seen", true, true, true},
        {"marked, in the fog", true, false, false},
        {"not marked", false, true, false},
    };
    // Each case takes two columns, the actor's and the target's to its right, so earlier targets
    // are not under a later tap.
    int32_t column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& crew = SpawnAt("ava", {column, 2});
        const iVector2 tile{column + 1, 2};
        column += 2;
        SpawnTarget(tile, c.tapToAttack);
        // Set both ways, so the case does not depend on how the ship's fog starts out.
        SetRevealed(*ship, tile, c.revealed);
        Ready(crew);
        CrewTurn({&crew});
        ASSERT_TRUE(Actors().GetActionSimulator().SelectActionByName(crew, "attack"));
        // The tap comes from the cursor here as well, which is why the input passed below stays
        // empty.
        CursorTappedOn(tile);
        UserInput input;
        Actors().HandleInput(input);
        EXPECT_EQ(crew.AimPointSet, c.aimed);
    }
}

} // namespace
} // namespace vek
