/*
 * Checks which tile FindMiniMapWalkTarget reports for the minimap's walk marker, and when it
 * reports none. The fixture puts one crew member and one door into the world, and Give replaces
 * the member's current action with a walk, a roam, a plain action or nothing. The tests set the
 * game state, the turn and the cursor flags, then call the function directly without running a
 * frame. The paths point at graph nodes owned by the fixture, so a test can move a path's end
 * after the action is made.
 */
#include "game/hud/minimap/MiniMapWalkTarget.h"

#include "game/actions/Action.h"
#include "game/actions/movement/ActionRoam.h"
#include "game/actions/movement/ActionWalk.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/GameObject.h"
#include "game/world/paths/Graph.h"

#include "../HudFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vek {
namespace {

enum class Kind
{
    None,
    Walk,
    WalkToDoor,
    Roam,
    Other,
};

class MiniMapWalkTargetTest : public test::HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        auto made = std::make_unique<Actor>(std::make_shared<ActorDefinition>(), random);
        made->Faction = const_string_ref(world->PlayerFaction);
        made->Body.SetPosition(made->TileToWorld(kOwn));
        world->AssignEntityId(*made);
        // The world takes ownership here; the fixture keeps a plain pointer so the tests can
        // change the member in place.
        actor = static_cast<Actor*>(&world->AddEntity(std::move(made)));
        world->TurnActorIds = {actor->Id};
        // An index into TurnActorIds, not an entity id.
        world->SelectedTurnActor = 0;
        // CurrentFactionIndex picks from this list: 0 is the player's turn, 1 the enemy's.
        world->TurnFactions = {world->PlayerFaction, "pirates"};

        // A door whose box centre lies in tile (9, 1).
        auto door = std::make_unique<GameObject>(GameObject::kPlain, std::make_shared<GameObjectDefinition>(),
                                                 random);
        // x is 1090, 10 past the left edge of column 9 at 1080. The door's tile differs from both
        // path nodes, so a door walk that reported the path's end would fail.
        door->Body.SetPosition(fpVector2(9 * 120.0f + 10.0f, 60.0f));
        door->Body.BoxSize = fpVector2(40.0f, 40.0f);
        world->AssignEntityId(*door);
        doorId = world->AddEntity(std::move(door)).Id;
        destination.worldTile = kPathEnd;
        nearby.worldTile = {3, 3};
    }

    // Builds a new action on each call, so changes a test made to the previous action's path are
    // gone. The walk and the roam get the same two steps; they differ in the action's type and in
    // which member holds the path.
    void Give(Kind kind)
    {
        const auto definition = std::make_shared<ActionDefinition>();
        TilePath path;
        // Destination first, the next step last.
        path.stepTargets = {{&destination, 0}, {&nearby, 0}};
        if (kind == Kind::Walk || kind == Kind::WalkToDoor) {
            auto* walk = new ActionWalk(definition);
            walk->Path = path;
            // With 0 the expected marker is the path's end, with a door's id it is the door's
            // tile.
            walk->DoorId = kind == Kind::WalkToDoor ? doorId : 0;
            actor->CurrentAction = ActionPtr(walk);
        } else if (kind == Kind::Roam) {
            auto* roam = new ActionRoam(definition);
            roam->RoamPath = path;
            actor->CurrentAction = ActionPtr(roam);
        } else if (kind == Kind::Other) {
            actor->CurrentAction = ActionPtr(new Action(definition));
        } else {
            actor->CurrentAction.reset();
        }
    }

    static constexpr iVector2 kOwn{2, 3};
    static constexpr iVector2 kPathEnd{6, 3};
    Random random{3};
    Actor* actor = nullptr;
    uint32_t doorId = 0;
    // The paths hold the addresses of these two nodes, so a new worldTile here shows in an action
    // already given.
    GraphNode destination;
    GraphNode nearby;
};

TEST_F(MiniMapWalkTargetTest, TheMarkerFollowsTheSelectedMembersWalkOrRoamWhileTheCursorRestsOnATarget)
{
    struct Case
    {
        const char* name;
        GameState state;
        bool onTarget, aiming, playerTurn;
        int32_t actionState;
        Kind kind;
        // No value means the function must return false.
        std::optional<iVector2> tile;
    };
    constexpr int32_t kSelected = Actor::kActionSelected;
    // The first row meets the whole walk rule. The rows down to "no current action" each change
    // one input of it, so a failure names the condition that broke. The remaining rows show that a
    // roam is marked when the walk rule does not hold, and that a roam under that rule gives
    // nothing.
    const Case cases[] = {
        {"a planned walk", GameState::Combat, true, false, true, kSelected, Kind::Walk, kPathEnd},
        {"a walk to a door marks the door's tile", GameState::Combat, true, false, true, kSelected,
         Kind::WalkToDoor, iVector2(9, 1)},
        {"the cursor off any target", GameState::Combat, false, false, true, kSelected, Kind::Walk,
         std::nullopt},
        {"an aim in progress", GameState::Combat, true, true, true, kSelected, Kind::Walk, std::nullopt},
        {"the enemy's turn", GameState::Combat, true, false, false, kSelected, Kind::Walk, std::nullopt},
        {"a walk being performed", GameState::Combat, true, false, true, Actor::kActionPerforming, Kind::Walk,
         std::nullopt},
        {"another action", GameState::Combat, true, false, true, kSelected, Kind::Other, std::nullopt},
        {"no current action", GameState::Combat, true, false, true, kSelected, Kind::None, std::nullopt},
        // Roaming needs neither flag nor turn.
        {"roaming", GameState::Roaming, false, true, false, kSelected, Kind::Roam, kPathEnd},
        {"a roam in combat when the walk rule does not hold", GameState::Combat, true, false, false,
         kSelected, Kind::Roam, kPathEnd},
        {"a roam under the walk rule", GameState::Combat, true, false, true, kSelected, Kind::Roam,
         std::nullopt},
        {"a walk while roaming", GameState::Roaming, true, false, true, kSelected, Kind::Walk, std::nullopt},
    };
    // Each pass sets all the inputs again, so no row depends on the one before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session->SetGameState(c.state);
        world->WalkCursorOnTarget = c.onTarget;
        world->AimingTouchFlags = {c.aiming, false};
        world->CurrentFactionIndex = c.playerTurn ? 0 : 1;
        actor->ActionState = c.actionState;
        Give(c.kind);
        // No row expects (-1, -1), so a result of true with the tile left unwritten fails the
        // comparison below.
        iVector2 tile{-1, -1};
        const bool found = FindMiniMapWalkTarget(*world, tile);
        EXPECT_EQ(found, c.tile.has_value());
        if (c.tile)
            EXPECT_EQ(tile, *c.tile);
    }
}

TEST_F(MiniMapWalkTargetTest, NothingIsMarkedOnTheMembersOwnTileNorWithoutAPathOrASelectedMember)
{
    session->SetGameState(GameState::Combat);
    world->WalkCursorOnTarget = true;
    world->CurrentFactionIndex = 0;
    actor->ActionState = Actor::kActionSelected;
    iVector2 tile;

    Give(Kind::Walk);
    // The walk given above ends here too, because its path points at this node: the end moves from
    // (6, 3) to the member's own (2, 3).
    destination.worldTile = kOwn;
    EXPECT_FALSE(FindMiniMapWalkTarget(*world, tile)) << "the walk ends where the member stands";

    // Empties the path held by the walk itself; the action stays a walk.
    static_cast<ActionWalk&>(*actor->CurrentAction).Path.stepTargets.clear();
    EXPECT_FALSE(FindMiniMapWalkTarget(*world, tile)) << "no path planned";

    // Puts back a valid end and a full path, so the checks below fail the search for their own
    // reason.
    destination.worldTile = kPathEnd;
    Give(Kind::Walk);
    // The turn list has one entry, so index 1 names nobody.
    world->SelectedTurnActor = 1;
    EXPECT_FALSE(FindMiniMapWalkTarget(*world, tile)) << "no member selected";
    world->SelectedTurnActor = 0;
    actor->RemovalState = 1;
    EXPECT_FALSE(FindMiniMapWalkTarget(*world, tile)) << "the member is being removed";
}

} // namespace
} // namespace vek
