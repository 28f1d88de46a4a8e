// What a shot's path segment meets: the ships' walls, the game objects' bounds and the characters' hit
// boxes, and the bodies within a splash.
#include "game/battle/physics/ProjectileSimulator.h"

#include "engine/graphics/characters/RigidCharacterDefinition.h"
#include "game/battle/Simulator.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/GameObject.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/TileTrace.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

// Squared so that it compares with LengthSquared without a root: a traced step shorter than 100
// may share the cached body list.
constexpr float kShortSegmentSquared = 100.0f * 100.0f;
constexpr float kCacheLengths = 3.0f;
constexpr float kCacheMargin = 10.0f;
constexpr float kBoundsSlack = 0.0025f;
constexpr float kMinRotation = 0.00001f;
constexpr float kMinSegmentSquared = 0.000001f;
constexpr int32_t kFilterBody = -7;
constexpr int32_t kFilterHats = 4;
constexpr int32_t kFilterAll = -1;
constexpr uint32_t kSplashKinds = kObjectKindActor | kObjectKindCover | kObjectKindFlammable; // 4289

fpRect BoundsOf(fpVector2 a, fpVector2 b)
{
    return fpRect::FromCorners(a, b);
}

// Touching edges count as held, so a level or upright segment, whose rectangle has no height or
// width, can still match the cache.
bool Holds(const fpRect& outer, const fpRect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

fpRect Grown(const fpRect& rect, float by)
{
    return {rect.x - by, rect.y - by, rect.width + 2.0f * by, rect.height + 2.0f * by};
}

// Far edges exclusive.
bool Inside(const fpRect& rect, fpVector2 point)
{
    return point.x >= rect.x && point.x < rect.Right() && point.y >= rect.y && point.y < rect.Bottom();
}

// Turning by -angle undoes a turn by angle; TraceObjects relies on the pair to go into a body's
// frame and back.
fpVector2 Rotated(fpVector2 v, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Clamping gives the nearest point of the rectangle, so a point inside is at distance 0. For x 0
// to 120 and y 0 to 60, the point (150, 100) gives 30 and 40, hence 2500.
float SquaredDistanceToRect(const fpRect& rect, fpVector2 point)
{
    const float dx = point.x - std::clamp(point.x, rect.x, rect.Right());
    const float dy = point.y - std::clamp(point.y, rect.y, rect.Bottom());
    return dx * dx + dy * dy;
}

// Without a record, a character or any hit boxes the answer is false, and TestSegment then takes
// the object's bounds as the thing hit.
bool HasHitBoxes(const RigidCharacterSimulator::CharacterRecord* record)
{
    return record && record->character && !record->character->GetDefinition().GetData().hitBoxes.empty();
}

} // namespace

// Finds the earliest hit along the segment, walls first and whatever the mask, then objects.
// `remaining` is the share of the segment left after the hit, so larger means earlier: a wall met
// at 0.6 leaves 0.4, and an object entered at 0.5 leaves 0.5 and replaces it. `hit` is written
// only when something is found.
bool ProjectileSimulator::TestSegment(const Projectile& projectile, fpVector2 start, fpVector2 displacement,
                                      uint32_t mask, SegmentHit& hit)
{
    bool found = false;
    m_world.Registry.TileMaps.ForEach([&](TileMap& map) {
        TraceResult result;
        if (!map.TraceSegment(start, displacement, projectile.Definition->GrateCollision, result, 1.0f))
            return;
        // Strictly more must be left, so of two ships hit at the same place the first one visited
        // stays.
        if (found && !(result.lengthLeft > hit.remaining))
            return;
        // Clears what an earlier ship's hit left in fields that are not set below.
        hit = {};
        hit.point = result.point;
        hit.normal = result.normal;
        hit.surfaceInfo = result.cellWord;
        hit.tileMapId = map.Id;
        hit.remaining = result.lengthLeft;
        found = true;
    });
    // A step of 0.001 or less has no usable direction for the object tests; a wall hit found above
    // still counts.
    if (displacement.LengthSquared() <= kMinSegmentSquared)
        return found;

    TraceObjects(start, start + displacement, mask, projectile.TraceFlag != Projectile::kLive);
    const RigidCharacterSimulator& characters = m_owner.GetRigidCharacterSimulator();
    auto takeIfEarlier = [&](const CharacterRayHit& ray, const GameObject& object) {
        if (found && !(ray.remaining > hit.remaining))
            return;
        // The members are filled by position, so this and the plain-bounds hit below depend on the
        // order in which SegmentHit declares them.
        hit = {ray.point, ray.normal,    object.Id,     object.Definition->collisionType, ray.partName, 0,
               0,         ray.remaining, ray.attachment};
        found = true;
    };
    for (const ObjectTraceHit& traced : m_traceHits) {
        // The bounds are entered no earlier than the hit already held, so this object is skipped;
        // on a tie the wall or the earlier object keeps the hit.
        if (found && !(traced.remaining > hit.remaining))
            continue;
        if (traced.body->Type != EntityType::GameObject)
            continue;
        const GameObject& object = static_cast<const GameObject&>(*traced.body);
        if (!IsHittable(projectile, object))
            continue;
        CharacterRayHit ray;
        if (object.IsActor()) {
            // Entering an actor's bounds is not yet a hit. The body parts are tried first, and
            // hats only when those are missed, the mask asks for hats and the shot has no pending
            // hat of this actor. If both miss, the shot flies on to the next object.
            if (characters.RaycastCharacters(object.Id, start, displacement, ray, kFilterBody)) {
                takeIfEarlier(ray, object);
            } else if ((mask & kObjectKindHat) != 0 &&
                       std::none_of(
                           projectile.PendingHats.begin(), projectile.PendingHats.end(),
                           [&](const Projectile::PendingHat& hat) { return hat.ActorId == object.Id; }) &&
                       characters.RaycastCharacters(object.Id, start, displacement, ray, kFilterHats)) {
                takeIfEarlier(ray, object);
            }
            continue;
        }
        if (!HasHitBoxes(characters.FindCharacter(object.Id))) {
            hit = {traced.point,     traced.normal, object.Id, object.Definition->collisionType, {}, 0, 0,
                   traced.remaining, nullptr};
            // The list is sorted by entry, so no later object's bounds are entered before these
            // and the search can stop.
            return true;
        }
        if (characters.RaycastCharacters(object.Id, start, displacement, ray, kFilterAll))
            takeIfEarlier(ray, object);
    }
    return found;
}

bool ProjectileSimulator::IsHittable(const Projectile& projectile, const GameObject& object) const
{
    // A pop-up cover in any state but raised is lowered, and shots pass over it.
    if (object.RemovalState != 0 || object.OccupancyState != 0 || object.Id == projectile.ShooterId ||
        object.HitPoints < 1)
        return false;
    // An open door has its panel out of the doorway: shots fly through as walkers do.
    if (object.Definition->specialType == kSpecialTypeDoor && object.Activation.Active)
        return false;
    // A shot without a faction skips this test and can hit objects of every faction.
    if (!projectile.Definition->FriendlyFire && !projectile.Faction.empty() &&
        object.Faction == projectile.Faction)
        return false;
    if (object.IsActor() && static_cast<const Actor&>(object).ImmuneToTargeting)
        return false;
    const int32_t id = int32_t(object.Id);
    auto listed = [id](const std::vector<int32_t>& ids) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    // An object this shot has already hit is not hit again by its later segments.
    return !listed(projectile.IgnoredIds) && !listed(projectile.HitIds);
}

// Fills m_traceHits with the bodies whose bounds the segment enters, nearest first. TestSegment's
// early return depends on that order.
void ProjectileSimulator::TraceObjects(fpVector2 start, fpVector2 end, uint32_t mask, bool traced)
{
    const fpVector2 segment = end - start;
    const fpRect own = BoundsOf(start, end);
    const bool shortTrace = traced && segment.LengthSquared() < kShortSegmentSquared;
    // For a step of (40, 0) from (100, 50) the query covers x 90 to 230 and y 40 to 60. The next
    // two steps, to 180 and 220, reuse the list; the one to 260 leaves the rectangle and queries
    // again. A long or untraced segment always queries, replacing the cached list.
    if (!shortTrace || m_cache.mask != mask || !Holds(m_cache.rect, own)) {
        // A short traced step queries ahead, so that the next steps of the trace share the list.
        m_cache.rect =
            shortTrace ? Grown(BoundsOf(start, start + segment * kCacheLengths), kCacheMargin) : own;
        m_cache.mask = mask;
        m_cache.bodies.clear();
        m_world.Physics.GetObjectsInRect(m_cache.rect, mask, m_cache.bodies);
    }

    m_traceHits.clear();
    for (Entity* body : m_cache.bodies) {
        const fpRect bounds = Grown(body->Body.GetBounds(), kBoundsSlack);
        const float angle = body->Body.GetAngle();
        fpVector2 from = start, to = end;
        const fpVector2 centre = body->Body.GetPosition();
        // The segment is turned into the body's frame instead of the box being turned, so the
        // tests below can stay axis-aligned.
        const bool rotated = std::abs(angle) > kMinRotation;
        if (rotated) {
            from = centre + Rotated(start - centre, -angle);
            to = centre + Rotated(end - centre, -angle);
        }
        ObjectTraceHit hit;
        hit.body = body;
        // A segment that starts inside the bounds hits at once, with all of it remaining, and so
        // sorts to the front.
        if (Inside(bounds, from)) {
            hit.t = 0.0f;
            hit.point = start;
            hit.normal = bounds.NearestEdgeNormal(from);
        } else {
            fpVector2 normal;
            const float t = bounds.IntersectRay(from, to - from, 1.0f, normal);
            // Written as a negation so that a NaN is rejected too; an entry exactly at the end is
            // no hit.
            if (!(t < 1.0f))
                continue;
            hit.t = t;
            // Turning keeps lengths, so `t` holds for the unturned segment as well and the point
            // needs no turning back, unlike the normal.
            hit.point = start + segment * t;
            hit.normal = normal;
        }
        if (rotated)
            hit.normal = Rotated(hit.normal, angle);
        hit.remaining = 1.0f - hit.t;
        m_traceHits.push_back(hit);
    }
    // Stable, so bodies with equal `t`, such as several that contain the start, keep the order of
    // the query.
    std::stable_sort(m_traceHits.begin(), m_traceHits.end(),
                     [](const ObjectTraceHit& a, const ObjectTraceHit& b) { return a.t < b.t; });
}

// The query takes the square around the circle; the loop then drops bodies whose bounds lie only
// in its corners. A body exactly at the radius is dropped, so a radius of 0 leaves the list empty.
void ProjectileSimulator::QueryObjectsInRadius(fpVector2 centre, float radius, std::vector<Entity*>& out)
{
    out.clear();
    m_world.Physics.GetObjectsInRect({centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius},
                                     kSplashKinds, out);
    for (size_t i = 0; i < out.size();) {
        if (SquaredDistanceToRect(out[i]->Body.GetBounds(), centre) < radius * radius) {
            ++i;
            continue;
        }
        // The last entry fills the gap and `i` stays put, so that the moved entry is tested as
        // well. The order of `out` is therefore not that of the query.
        out[i] = out.back();
        out.pop_back();
    }
}

} // namespace vek
