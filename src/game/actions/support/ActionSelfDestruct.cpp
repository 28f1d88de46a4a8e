/*
 * Removes the acting actor from the battle and queues an empty projectile sequence to hold the
 * presentation there. For the AI, it offers the action only from tiles with an attackable target
 * close by. That test finds the graph node for the trial tile, gathers actors in a rectangle
 * around it and stops at the first that qualifies.
 */
#include "game/actions/support/ActionSelfDestruct.h"

#include "game/actions/ActionContext.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/actions/ai/AIOrder.h"
#include "game/battle/Simulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/campaign/Constants.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceProjectile.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/Graph.h"

namespace vek {
namespace {

constexpr int32_t kNodeSearchDepth = 8;

// Boxes that merely share an edge do not overlap: one ending at x = 300 misses an area starting at
// 300.
bool OverlapsStrictly(const fpRect& box, const fpRect& area)
{
    return box.x < area.x + area.width && box.x + box.width > area.x && box.y < area.y + area.height &&
           box.y + box.height > area.y;
}

} // namespace

void ActionSelfDestruct::UpdatePerform(float, ActionContext& context)
{
    context.Owner.GetEntitySimulator().RemoveEntity(context.TheActor, false);
    context.Proceed = true;
    // An empty shot, so that the presentation lingers on the spot.
    context.Owner.GetSequenceSimulator().QueueProjectile().LingerTime =
        Constants::GetDefault().cameraLingerTimeHurt;
}

void ActionSelfDestruct::AddAIOrders(const AIActorContext& context, int32_t abilityIndex,
                                     std::vector<AIOrder>& orders)
{
    const GraphNode* node =
        context.Owner->GetTileMapSimulator().FindNodeAtTile(context.Tile, true, kNodeSearchDepth);
    if (!node)
        return;
    // Tiles are 120 by 60 units here. Tile (3, 2) starts at (360, 120), and its area spans
    // 300..540 by 60..240: half a tile more on the left and right, a whole one above and below.
    const fpRect area(float(node->worldTile.x) * 120.0f - 60.0f, float(node->worldTile.y) * 60.0f - 60.0f,
                      240.0f, 180.0f);
    // The member still holds the entities of the previous trial tile.
    m_nearby.clear();
    context.Owner->GetPhysicsSimulator().CollectActorsInRect(area, m_nearby);
    for (const Entity* entity : m_nearby) {
        // The type test must come before the cast, as the query hands back plain entities.
        const auto* target = entity && entity->IsActor() ? static_cast<const Actor*>(entity) : nullptr;
        if (target && OverlapsStrictly(target->Body.GetBounds(), area) &&
            context.IsAttackableTarget(*target)) {
            // One order is enough however many targets are near, so the search ends here.
            AddAbilityOrder(context, abilityIndex, orders, false, false);
            return;
        }
    }
}

} // namespace vek
