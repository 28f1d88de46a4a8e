/*
 * Works out which tile the minimap marks as the current crew member's destination. The game state
 * and cursor flags decide whether a mark is wanted at all, then the member's current action
 * supplies the tile. A selected member in combat on the player's turn is read as walking, any
 * other case as roaming.
 */
#include "game/hud/minimap/MiniMapWalkTarget.h"

#include "game/actions/movement/ActionRoam.h"
#include "game/actions/movement/ActionWalk.h"
#include "game/hud/tactics/TacticsQueries.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/tilemap/WorldUnits.h"

namespace vek {
namespace {

// Steps are kept destination first.
bool PathDestination(const TilePath& path, iVector2& tile)
{
    // An empty path or a missing first node leaves the caller's tile as it was.
    if (path.stepTargets.empty() || path.stepTargets.front().node == nullptr)
        return false;
    tile = path.stepTargets.front().node->worldTile;
    return true;
}

iVector2 TileOfPoint(const fpVector2& point)
{
    return {FloorToTile(point.x / static_cast<float>(kTileWidth)),
            FloorToTile(point.y / static_cast<float>(kTileHeight))};
}

} // namespace

bool FindMiniMapWalkTarget(const World& world, iVector2& tile)
{
    const GameState state = world.GetSession().GetGameState();
    const bool aiming = world.AimingTouchFlags[0];
    if (!(world.WalkCursorOnTarget && !aiming) && state != GameState::Roaming)
        return false;
    const Actor* actor = FindCurrentCrewMember(world);
    if (actor == nullptr || !actor->CurrentAction)
        return false;
    // Where the member stands, not where its pending walk ends.
    const iVector2 own = actor->Entity::GetTilePosition();
    // Starting from the member's own tile lets an action of another type or an empty path end in
    // the comparison below, which reports no target.
    iVector2 target = own;
    const bool walkRule =
        IsPlayerTurn(world) && actor->ActionState == Actor::kActionSelected && state == GameState::Combat;
    if (walkRule) {
        if (const auto* walk = dynamic_cast<const ActionWalk*>(actor->CurrentAction.get())) {
            // A walk to a door marks the tile under the centre of the door's box; if the door is
            // no longer registered, the path's end is used.
            const Entity* door = walk->DoorId != 0 ? world.Registry.FindEntity(walk->DoorId) : nullptr;
            if (door != nullptr)
                target = TileOfPoint(door->Body.GetBoxCentre());
            else
                PathDestination(walk->Path, target);
        }
    } else if (const auto* roam = dynamic_cast<const ActionRoam*>(actor->CurrentAction.get())) {
        PathDestination(roam->RoamPath, target);
    }
    if (target == own)
        return false;
    tile = target;
    return true;
}

} // namespace vek
