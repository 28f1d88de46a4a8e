// The planner's measures of a position: the fire solution, distances and the weight terms.
#include "game/actions/ai/AIActorContext.h"

#include "engine/foundation/math/Random.h"
#include "game/actions/ai/AIOrder.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/AimSimulator.h"
#include "game/battle/physics/ProjectileSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/actors/AIDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Projectile.h"
#include "game/world/paths/Graph.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vek {
namespace {

// Used in two ways: taken out of a shot's masks for the pass that looks through covers, and tested
// against a body's category to recognise a cover standing on a tile.
constexpr uint32_t kCoverCategories = 0xC0;
constexpr float kPi = 3.14159265358979f;

// A weight with both parts zero counts as absent, which lets the weight terms skip their costly
// queries.
bool IsSet(const AIWeight& weight)
{
    return weight.Constant != 0.0f || weight.Linear != 0.0f;
}

const AIWeight& WeightOf(const AIDefinition& profile, AIDefinition::WeightType type)
{
    return profile.weights[type];
}

// Separate from the list the target searches use, so a measure run during LeastOverEnemies may
// call those searches. It must not call LeastOverEnemies itself, which would clear the list being
// walked.
std::vector<GameObject*>& MeasureScratch()
{
    static std::vector<GameObject*> list;
    return list;
}

// A negative b means no path and leaves a as it is: with a at 5, b of -1 gives 5, b of 3 gives 3
// and b of 0 gives 0.
int32_t LeastNonNegative(int32_t a, int32_t b)
{
    return b >= 0 && b < a ? b : a;
}

// The least non-negative measure of a target's tile over the hostile targets the actor knows of;
// kNoDistance when there is none.
template <class Measure> int32_t LeastOverEnemies(const AIActorContext& context, Measure measure)
{
    std::vector<GameObject*>& gathered = MeasureScratch();
    gathered.clear();
    context.GatherTargets(gathered);
    int32_t least = AIActorContext::kNoDistance;
    for (const GameObject* target : gathered)
        if (IsHostileTo(*context.TheActor, *target))
            least = LeastNonNegative(least, measure(target->GetTilePosition()));
    return least;
}

} // namespace

bool AIActorContext::FindFireSolution(uint32_t& target, float& angle, bool& coversIgnored, float range) const
{
    // The first pass masks nothing, so a shot that works with the covers in place is preferred.
    if (BestFireSolution(0, range, target, angle)) {
        coversIgnored = false;
        return true;
    }
    if (!Profile().aimIgnoreCoversIfNoHit)
        return false;
    // Set before the outcome is known, so the flag means something only when the function returns
    // true.
    coversIgnored = true;
    return BestFireSolution(kCoverCategories, range, target, angle);
}

bool AIActorContext::BestFireSolution(uint32_t mask, float range, uint32_t& target, float& angle) const
{
    // Copied out: the line checks below gather again.
    std::vector<GameObject*> gathered;
    GatherTargets(gathered);
    // Starting at the out-of-range value with the greatest distance lets even an out-of-range or
    // blocked candidate be tried; the simulated shot decides whether it can be hit.
    int32_t bestValue = 0;
    float bestDistance = std::numeric_limits<float>::max();
    bool found = false;
    for (const GameObject* candidate : gathered) {
        if (candidate == TheActor || !candidate->IsActor() || !IsHostileTo(*TheActor, *candidate))
            continue;
        const Actor& r = static_cast<const Actor&>(*candidate);
        if (r.ImmuneToTargeting)
            continue;
        const int32_t c = CheckLineOfFire(*TheActor, Tile, r, r.GetTilePosition(), range);
        const fpVector2 apart = r.Body.GetBoxCentre() - GetPivot();
        const float e = std::sqrt(apart.x * apart.x + apart.y * apart.y);
        // The better line wins and distance only breaks ties. After a solution with a clear line
        // at distance 9, a covered target at 4 is skipped, but a clear one at 6 is tried. Testing
        // this first saves simulating shots that could not win.
        if (!(c > bestValue || (c == bestValue && e < bestDistance)))
            continue;
        float solution = 0.0f;
        // A failed candidate leaves the best values untouched, so a target with a worse line can
        // still be chosen after it.
        if (!FindFireSolutionAt(r, mask, solution))
            continue;
        bestValue = c;
        bestDistance = e;
        target = r.Id;
        angle = solution;
        found = true;
    }
    return found;
}

// Each try simulates the actor's shot at the angle, with the masked categories taken out of what it can
// meet; the first that reaches the target is the answer. The first try is the exact angle, but it draws
// too, so every try advances the generator alike.
bool AIActorContext::FindFireSolutionAt(const Actor& target, uint32_t mask, float& angle) const
{
    fpVector2 direction = target.Body.GetBoxCentre() - GetPivot();
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // When the target's centre lies on the pivot there is no direction to normalise, so the aim
    // falls back to +x, angle 0.
    direction = length > 0.0f ? direction / length : fpVector2(1.0f, 0.0f);
    const float base = std::atan2(direction.y, direction.x);
    const AIDefinition& profile = Profile();
    const int32_t tries = profile.aimMaxTries;
    ActorSimulator& actors = Owner->GetActorSimulator();
    Random& random = Random::GetGlobal();
    std::vector<uint32_t> nearTarget;
    // Objects close to the target's box are put on the shot's ignore list below, so a cover right
    // beside the target does not spoil the solution.
    if (profile.aimIgnoreCoversNearTarget) {
        const fpVector2 corner = target.Body.GetPosition() + target.Body.BoxOrigin;
        actors.CollectEntitiesNearBox(corner.x, corner.y, target.Body.BoxSize.x, target.Body.BoxSize.y,
                                      nearTarget);
    }
    for (int32_t i = 0; i < tries; ++i) {
        // The spread widens with each try towards 60 degrees without reaching it: with 4 tries it
        // is 0, 15, 30 and 45 degrees to either side. With no tries the loop does not run and the
        // answer is false.
        const float spread = float(i) / float(tries) * kPi / 3.0f;
        const float trial = base + random.RangeFloat(-spread, spread);
        Projectile* shot = actors.GetAimSimulator().SimulateShot(*TheActor, Position, trial);
        if (!shot)
            return false;
        for (const uint32_t id : nearTarget)
            shot->IgnoredIds.push_back(int32_t(id));
        shot->TraceFlag = Projectile::kTraced;
        // The masks and ignored ids are changed before PrepareLaunch, so the launch works with the
        // reduced set. A mask of 0 leaves all three as they were.
        shot->DamageMask &= ~mask;
        shot->BounceMask &= ~mask;
        shot->StopMask &= ~mask;
        Owner->GetProjectileSimulator().PrepareLaunch(*shot, &Position);
        if (ShotHitsTarget(*shot, target.Id, profile.aimMinBounce, profile.aimMaxBounce)) {
            angle = trial;
            return true;
        }
    }
    return false;
}

bool AIActorContext::ShotHitsTarget(const Projectile& shot, uint32_t targetId, int32_t minBounce,
                                    int32_t maxBounce) const
{
    // Counts the bounces before each hit, so the order of the events matters. With a window of 1
    // to 2, a direct hit does not count but a hit after one bounce does. Hits on other entities
    // are passed over.
    int32_t bounces = 0;
    for (const ProjectileEvent& event : shot.Events) {
        if (event.Kind == ProjectileEvent::kBounce) {
            ++bounces;
            continue;
        }
        if (event.EntityId != 0 && event.EntityId == targetId && bounces >= minBounce && bounces <= maxBounce)
            return true;
    }
    // The splash check ignores the bounce window: a shot that missed it can still succeed through
    // its radius.
    const float radius = shot.Damage.damageRadius;
    if (!(radius > 0.0f))
        return false;
    // Without a recorded path the shot's current position serves as the end.
    const fpVector2 end =
        shot.RecordedPath.empty() ? shot.Body.GetPosition() : shot.RecordedPath.back().Position;
    std::vector<Entity*> near;
    Owner->GetProjectileSimulator().QueryObjectsInRadius(end, radius, near);
    return std::any_of(near.begin(), near.end(), [targetId](const Entity* e) { return e->Id == targetId; });
}

int32_t AIActorContext::PathCostTo(iVector2 tile) const
{
    // Measured from the context tile, not from where the actor stands; callers treat a negative
    // cost as no path.
    return Owner->GetActorSimulator().GetMovementSimulator().PathCost(*TheActor, Tile, tile);
}

int32_t AIActorContext::MinPathCostToEnemy() const
{
    return LeastOverEnemies(*this, [this](iVector2 tile) { return PathCostTo(tile); });
}

// Looks for the cheapest tile next to the target from which the actor could strike. Gives -1 when
// the target's tile has no graph node and kNoDistance when no neighbour can be reached;
// LeastOverEnemies copes with both.
int32_t AIActorContext::AttackDistanceTo(iVector2 targetTile) const
{
    TileMapSimulator& tiles = Owner->GetTileMapSimulator();
    const ActorSimulator& actors = Owner->GetActorSimulator();
    const GraphNode* node = tiles.GetNode(targetTile);
    if (!node)
        return -1;
    // Only neighbours joined by walking or a slope count as places to strike from; other kinds of
    // edge are ignored.
    auto isStep = [](const GraphEdge& edge) {
        return edge.kind == GraphEdgeKind::Walk || edge.kind == GraphEdgeKind::Slope;
    };
    auto usableAndFree = [&](iVector2 tile) {
        return IsTileUsableForAI(*Owner, *TheWorld, tile) && !actors.FindActorAtTile(tile, TheActor, false);
    };
    int32_t least = kNoDistance;
    for (const GraphEdge& edge : node->edges) {
        if (!isStep(edge) || !edge.to)
            continue;
        const iVector2 tile = edge.to->worldTile;
        if (!IsTileUsableForAI(*Owner, *TheWorld, tile))
            continue;
        const GameObject* standing = actors.FindActorAtTile(tile, TheActor, false);
        if (!standing) {
            least = LeastNonNegative(least, PathCostTo(tile));
            continue;
        }
        // A neighbour taken by anything but a cover is given up. Behind a cover, the tiles one
        // step farther are tried instead.
        if ((standing->Body.CollisionCategory & kCoverCategories) == 0)
            continue;
        for (const GraphEdge& beyond : edge.to->edges) {
            if (!isStep(beyond) || !beyond.to || beyond.to->worldTile == targetTile ||
                !usableAndFree(beyond.to->worldTile))
                continue;
            const int32_t cost = PathCostTo(beyond.to->worldTile);
            // The extra 1 is the step across the cover's tile: a tile beyond it that costs 4
            // counts as 5 and beats a free neighbour at 6. Negative costs must be dropped first,
            // or -1 would turn into a distance of 0.
            if (cost >= 0)
                least = std::min(least, cost + 1);
        }
    }
    return least;
}

int32_t AIActorContext::MinAttackDistance() const
{
    return LeastOverEnemies(*this, [this](iVector2 tile) { return AttackDistanceTo(tile); });
}

void AIActorContext::AddCoverWeights(AIOrder& order, const AIWeight* exposureWeight) const
{
    const AIDefinition& profile = Profile();
    // The caller's weight replaces the profile's only when it is set; an all-zero one falls back
    // to the profile.
    const AIWeight& exposure = exposureWeight && IsSet(*exposureWeight)
                                   ? *exposureWeight
                                   : WeightOf(profile, AIDefinition::kExposedWeight);
    // Only a fully clear line counts as exposed. The weight is tested first, so the line checks
    // run only when they matter.
    if (IsSet(exposure) && BestLineOfFire(profile.maxTargetRange) == kLineClear)
        order.AddWeight(exposure, 0.0f);
    const AIWeight& good = WeightOf(profile, AIDefinition::kGoodCoverWeight);
    const AIWeight& bad = WeightOf(profile, AIDefinition::kBadCoverWeight);
    if (!IsSet(good) && !IsSet(bad))
        return;
    const int32_t cover = EvaluateCover();
    // Good cover takes the bad-cover weight when the profile sets no good one, and at most one of
    // the two is added.
    if (cover == kGoodCover && IsSet(good))
        order.AddWeight(good, 0.0f);
    else if (cover >= kFlankableCover && IsSet(bad))
        order.AddWeight(bad, 0.0f);
}

void AIActorContext::AddOptimalDistanceWeights(AIOrder& order) const
{
    const AIDefinition& profile = Profile();
    const AIWeight& tooClose = WeightOf(profile, AIDefinition::kOptimalEnemyDistanceTooCloseWeight);
    const AIWeight& tooFar = WeightOf(profile, AIDefinition::kOptimalEnemyDistanceTooFarWeight);
    if (!IsSet(tooClose) && !IsSet(tooFar))
        return;
    MovementSimulator& movement = Owner->GetActorSimulator().GetMovementSimulator();
    int32_t enemyCost = kNoDistance;
    int32_t ownCost = kNoDistance;
    // Walks all registered actors rather than the gathered targets, so neither a taunt nor the
    // known-target set narrows this measure.
    TheWorld->Registry.Actors.ForEach([&](Actor& enemy) {
        if (enemy.RemovalState != 0 || (enemy.Definition && enemy.Definition->isFlying) ||
            !IsHostileTo(*TheActor, enemy))
            return;
        const iVector2 enemyTile = enemy.GetTilePosition();
        // Both directions are measured because the two actors may not pay the same for the way:
        // the enemy's cost decides too close, the actor's own too far.
        enemyCost = LeastNonNegative(enemyCost, movement.PathCost(enemy, enemyTile, Tile));
        ownCost = LeastNonNegative(ownCost, movement.PathCost(*TheActor, Tile, enemyTile));
    });
    const int32_t optimal = profile.optimalEnemyDistance;
    // No test for kNoDistance is needed, since the largest integer is never below the optimum.
    // With an optimum of 5, an enemy cost of 3 adds the weight with 2.
    if (enemyCost < optimal)
        order.AddWeight(tooClose, float(optimal - enemyCost));
    // Here the test is needed, because kNoDistance would otherwise pass as an enormous distance.
    // With an optimum of 5, an own cost of 9 adds the weight with 4.
    if (ownCost != kNoDistance && ownCost > optimal)
        order.AddWeight(tooFar, float(ownCost - optimal));
}

void AIActorContext::AddMeleeRangeWeight(AIOrder& order) const
{
    const AIWeight& weight = WeightOf(Profile(), AIDefinition::kMeleeRangeWeight);
    if (!IsSet(weight))
        return;
    std::vector<uint32_t> adjacent;
    Owner->GetActorSimulator().CollectAdjacentTargets(*TheActor, Tile, true, adjacent);
    // The cover search runs only when nothing is adjacent, and either finding adds the weight just
    // once.
    if (!adjacent.empty() || FindCoverToDestroy())
        order.AddWeight(weight, 0.0f);
}

void AIActorContext::AddCamperPenalty(AIOrder& order) const
{
    const AIWeight& weight = WeightOf(Profile(), AIDefinition::kCamperPenaltyWeight);
    if (!IsSet(weight))
        return;
    // Counts how often the context tile occurs in the actor's Entries: three entries of (4, 2)
    // give a trial at that tile a count of 3, and a tile not listed adds nothing.
    const auto count =
        std::count_if(TheActor->Entries.begin(), TheActor->Entries.end(),
                      [&](const std::array<int32_t, 2>& e) { return e[0] == Tile.x && e[1] == Tile.y; });
    if (count >= 1)
        order.AddWeight(weight, float(count));
}

} // namespace vek
