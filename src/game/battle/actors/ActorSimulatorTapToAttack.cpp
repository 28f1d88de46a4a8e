// A tap on an enemy, or on an object made to be shot at, aims the current actor's attack at it.
#include "game/battle/actors/ActorSimulator.h"

#include "engine/foundation/math/fpRect.h"
#include "engine/graphics/view/MatrixMath.h"
#include "engine/runtime/input/UserInput.h"
#include "game/battle/Simulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/ObjectKind.h"
#include "game/hud/UserInterface.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/tilemap/WorldUnits.h"

#include <algorithm>
#include <vector>

namespace vek {
namespace {

// Side of the square searched around a tap. A tap at (100,50) covers (97,47) to (103,53), so a
// near miss still finds its object.
constexpr float kTapBoxSize = 6.0f;
constexpr uint32_t kTappableKinds = kObjectKindActor | kObjectKindDoor | kObjectKindBackgroundObject |
                                    kObjectKindCoverSoft | kObjectKindCoverHard | kObjectKindInteractable |
                                    kObjectKindFlammable;

bool Contains(const std::vector<uint32_t>& ids, uint32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

// Takes the aim point from the cursor while that is active, otherwise from a fresh tap by an actor
// with no action under way. When it returns false, point and column are left as they were.
bool ActorSimulator::FindTapTarget(const Actor& current, const UserInput& input, fpVector2& point,
                                   int32_t& column) const
{
    const TacticsCursor& cursor = m_world.Cursor;
    if (cursor.IsActive()) {
        // The cursor took the tap a frame ago; a cursor that only hovers aims at nothing.
        if (!cursor.WasClicked())
            return false;
        point = cursor.GetPosition();
        column = cursor.GetTile().x;
        return true;
    }
    if (!input.pointer.tap || current.ActionState != Actor::kNoAction)
        return false;
    // The tap arrives in screen coordinates, and the inverse view brings it into the world before
    // its column is worked out.
    point = TransformPoint(m_world.Camera.inverseView, input.pointer.position);
    column = FloorToTile(point.x / kTileWidth);
    return true;
}

void ActorSimulator::TapToAttack(Actor& current, const UserInput& input)
{
    fpVector2 point;
    int32_t column = 0;
    if (!FindTapTarget(current, input, point, column))
        return;
    std::vector<Entity*> listed;
    const float half = kTapBoxSize / 2.0f;
    m_owner.GetPhysicsSimulator().QueryEntitiesInRect(
        fpRect(point.x - half, point.y - half, kTapBoxSize, kTapBoxSize), kTappableKinds, listed);
    UserInterface& hud = m_owner.GetUserInterface();
    for (Entity* entity : listed) {
        auto* object = dynamic_cast<GameObject*>(entity);
        // The tap square can catch an object standing in the next column, so its tile column must
        // match. The row is not compared, which lets a tap above or below the object's own tile
        // count.
        if (!object || object->RemovalState != 0 || object->GetTilePosition().x != column)
            continue;
        if (object->IsActor()) {
            const auto& actor = static_cast<const Actor&>(*object);
            if (actor.Faction.empty() || actor.Faction.view() == m_world.PlayerFaction || !actor.Active)
                continue;
            // An enemy already within melee reach gets the melee action and no aim point.
            if (Contains(current.MeleeTargets, actor.Id)) {
                hud.SelectAction("melee");
                return;
            }
        } else if (!object->Definition || !object->Definition->tapToActivateAttack ||
                   m_world.IsEntityTileClear(*object, false)) {
            continue;
        }
        AimAttackAt(current, point);
    }
}

// Selects attack if needed, confirms it, and only then reads CurrentAction, because both steps may
// change it. The aim is written only for an available action that is not disabled, so a refused
// attack leaves the old aim alone.
void ActorSimulator::AimAttackAt(Actor& current, fpVector2 point)
{
    if (m_world.DisabledActionNames.count(const_string_ref("attack")) != 0)
        return;
    if (current.GetCurrentActionName() != const_string_ref("attack") &&
        !m_owner.GetUserInterface().SelectAction("attack"))
        return;
    m_actions.ConfirmCurrentAction(current);
    const Action* action = current.CurrentAction.get();
    if (!action || !action->Available || action->Disabled)
        return;
    current.AimPointSet = true;
    current.AimTargetPoint = point;
    m_aim.UpdateFacingFromAim(current);
    m_world.View.Panned = true;
    // Update counts this down only while no sequence is unfinished, so it lasts one second of
    // uninterrupted play.
    m_world.AimTimer = 1.0f;
}

} // namespace vek
