/*
 * Picks a free tile for an actor and sends it there through a queued teleport sequence.
 * AutoConfirm chooses the tile and queues the sequence in one go, and UpdatePerform then only
 * watches the queue until that sequence has come and gone. Both destination searches share Draw,
 * which collects reachable tiles, scores each as if the actor stood on it and draws at random
 * among the best. Begin has to run before AutoConfirm, since it resets the flags that
 * UpdatePerform reads.
 */
#include "game/actions/interaction/ActionTeleport.h"

#include "engine/foundation/math/Random.h"
#include "game/actions/ActionContext.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorActionSimulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/actors/AIDefinition.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceTeleport.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/PathFinder.h"
#include "game/world/paths/PathTree.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace vek {
namespace {

constexpr float kFarDistance = 600.0f;
const fpVector2 kNearHalfSize(240.0f, 120.0f);

// An actor without a definition or an AI record gets a range of 0, which then goes into the
// scoring queries.
float MaxTargetRange(const Actor& actor)
{
    const AIDefinition* ai =
        actor.ActorDef ? AIDefinition::GetTable().FindRecord(actor.ActorDef->ai) : nullptr;
    return ai ? ai->maxTargetRange : 0.0f;
}

// Tiles are 120 units wide and 60 high, so tile (2, 3) has its centre at (300, 210).
fpVector2 TileCentre(iVector2 tile)
{
    return fpVector2(tile.x * 120.0f + 60.0f, tile.y * 60.0f + 30.0f);
}

// Every free tile the search reaches from the start, scored at that tile; one drawn among those at least
// `best - slack`.
std::optional<iVector2> Draw(ActionContext& context, iVector2 start,
                             const ActionTeleport::SearchLimits& limits, int32_t slack,
                             const std::function<int32_t(const AIActorContext&)>& score)
{
    World& world = context.TheWorld;
    Actor& actor = context.TheActor;
    const GraphNode* startNode = context.Owner.GetTileMapSimulator().FindNodeAtTile(start, true, -1);
    if (!startNode || !world.Paths)
        return std::nullopt;
    PathQuery query;
    query.start = startNode->worldTile;
    // The goal equals the start because the query is built for the set of tiles within its limits,
    // not for a route.
    query.goal = startNode->worldTile;
    query.costLimit = limits.cost;
    query.blockingMask = limits.blockingMask;
    query.heightLimit = limits.jumpHeight;
    std::vector<iVector2> tiles;
    world.Paths->Build(query)->CollectReachableTiles(tiles);

    const ActorSimulator& actors = context.Owner.GetActorSimulator();
    // Built once and moved to each tile for scoring, so the actor itself stays where it is.
    const AIActorContext standing = AIActorContext::ForActor(context.Owner, world, actor);
    std::vector<TeleportCandidate> candidates;
    for (const iVector2 tile : tiles) {
        // Occupied tiles go before the scoring, so they cannot raise the best score from which the
        // slack is measured.
        if (actors.FindActorAtTile(tile, nullptr, false))
            continue;
        candidates.push_back({tile, score(standing.MovedTo(tile))});
    }
    // DrawAmongBest reads the first candidate, so an empty list must end here.
    if (candidates.empty())
        return std::nullopt;
    return ActionTeleport::DrawAmongBest(candidates, slack, Random::GetGlobal());
}

} // namespace

iVector2 ActionTeleport::DrawAmongBest(std::vector<TeleportCandidate>& candidates, int32_t slack,
                                       Random& random)
{
    // Stable, so that equal scores keep the search's order and a seed always draws the same tile.
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const TeleportCandidate& a, const TeleportCandidate& b) { return a.score > b.score; });
    // Scores of 5, 4, 4 and 2 with a slack of 1 give a floor of 4 and a draw among the first
    // three; a slack of 0 leaves only those equal to the best.
    const int32_t floor = candidates.front().score - slack;
    const auto end = std::find_if(candidates.begin(), candidates.end(),
                                  [floor](const TeleportCandidate& c) { return c.score < floor; });
    return candidates[size_t(random.NextInt(int(end - candidates.begin())))].tile;
}

bool ActionTeleport::CanPerform(const AIActorContext& context)
{
    const Actor& actor = *context.TheActor;
    const ActionDefinition& definition = *Definition;
    const int32_t gameState = int32_t(context.TheWorld->GetSession().GetGameState());
    // The state's number picks a bit of gameStates: state 3 needs the bit of value 8. No
    // destination is looked for yet, so an action that passes here can still fail in AutoConfirm.
    if (IsOnCooldown(actor) || !context.Owner->GetActorSimulator().GetActionSimulator().IsActorReady(actor) ||
        Disabled || (definition.gameStates & (1u << gameState)) == 0)
        return false;
    // The filter only matters when both sides name something; an empty type or an empty filter
    // lets the action through.
    return definition.type.empty() || actor.ActionTypeFilter.empty() ||
           actor.ActionTypeFilter.count(definition.type.str()) != 0;
}

void ActionTeleport::Begin(ActionContext&)
{
    Failed = false;
    Seen = false;
}

void ActionTeleport::AutoConfirm(ActionContext& context)
{
    // Confirmed is set even without a destination. Failed then makes UpdatePerform finish at once
    // instead of waiting for a sequence that was not queued.
    Confirmed = true;
    Failed = !TeleportActor(context);
}

bool ActionTeleport::TeleportActor(ActionContext& context)
{
    const PropertyMap& properties = Definition->properties;
    // Any mode other than "max_distance", a missing one included, searches near an enemy.
    const std::optional<iVector2> destination = properties.GetString("TeleportMode", "") == "max_distance"
                                                    ? FindDestinationMaxDistance(context)
                                                    : FindDestinationNearEnemy(context);
    if (!destination)
        return false;
    context.TheActor.NoIntro = true;
    context.Owner.GetSequenceSimulator().QueueTeleport(
        context.TheActor, *destination, const_string_ref(properties.GetString("VanishEffect", "")),
        const_string_ref(properties.GetString("AppearEffect", "")), const_string_ref());
    return true;
}

std::optional<iVector2> ActionTeleport::FindDestinationNearEnemy(ActionContext& context) const
{
    const AIActorContext here = AIActorContext::ForActor(context.Owner, context.TheWorld, context.TheActor);
    const GameObject* enemy = here.PickRandomEnemy();
    if (!enemy)
        return std::nullopt;
    const float range = MaxTargetRange(context.TheActor);
    const GraphNode* node = enemy->IsActor() ? static_cast<const Actor*>(enemy)->Node : nullptr;
    // An enemy that is no actor, or has no node, is placed by its tile position.
    const iVector2 start = node ? node->worldTile : enemy->GetTilePosition();
    // Cover counts once, having no attackable target near adds 2 and a clear line of fire costs 1.
    // Cover 2 on a lonely but exposed tile gives 2 + 2 - 1 - 2 = 1. The final 2 is taken from
    // every tile alike and does not affect the draw.
    return Draw(context, start, kNearEnemyLimits, 0, [range](const AIActorContext& at) {
        const int32_t exposed = at.BestLineOfFire(range) == AIActorContext::kLineClear ? 1 : 0;
        const int32_t alone = at.HasAttackableTargetNear(kNearHalfSize) ? 0 : 1;
        return at.EvaluateCover() + 2 * alone - exposed - 2;
    });
}

std::optional<iVector2> ActionTeleport::FindDestinationMaxDistance(ActionContext& context) const
{
    const Actor& actor = context.TheActor;
    const iVector2 own = actor.Node ? actor.Node->worldTile : actor.GetTilePosition();
    const float range = MaxTargetRange(actor);
    const fpVector2 ownCentre = TileCentre(own);
    // Cover weighs three times, a clear line of fire costs 2, and so does a tile less than 600
    // units from the actor's own. Enemy distance adds a point per full 600 units, so 1300 adds 2.
    // Cover 1 without a clear line, 700 units away and with that enemy distance, scores 3 + 2 = 5.
    // The slack of 1 lets tiles scoring 4 into the draw as well.
    return Draw(context, own, kMaxDistanceLimits, 1, [range, ownCentre](const AIActorContext& at) {
        const int32_t exposed = at.BestLineOfFire(range) == AIActorContext::kLineClear ? 1 : 0;
        const fpVector2 d = TileCentre(at.Tile) - ownCentre;
        const int32_t close = std::sqrt(d.x * d.x + d.y * d.y) < kFarDistance ? 1 : 0;
        return 3 * at.EvaluateCover() - 2 * exposed +
               int32_t(at.NearestEnemyDistanceWithin(range) / kFarDistance) - 2 * close;
    });
}

void ActionTeleport::UpdatePerform(float, ActionContext& context)
{
    if (Failed) {
        context.Proceed = true;
        return;
    }
    const Sequence* head = context.TheWorld.FirstUnfinishedSequence();
    // Another actor's teleport at the head is waited for too, but only this actor's own sets Seen.
    if (head && head->GetTypeName() == "teleport") {
        if (static_cast<const SequenceTeleport*>(head)->ActorId == context.TheActor.Id)
            Seen = true;
        return;
    }
    // A different head before Seen means that the own sequence is still to come; after Seen it
    // means that it is over. An empty queue finishes the action in both cases.
    if (!Seen && head)
        return;
    context.Proceed = true;
}

} // namespace vek
