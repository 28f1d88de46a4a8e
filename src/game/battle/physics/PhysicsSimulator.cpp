/*
 * Runs the Box2D world of a battle and ties its bodies to the entities. Step cuts a frame into
 * fixed steps, blends the display between the last two states, then fades or replaces loose
 * objects. Pushes search by rectangle and reach the bodies as forces, at once or through queues
 * that ApplyQueued empties. The contact methods, called by Box2D during a step, let some debris
 * through the hull and play impact sounds. CreateBodies builds what an entity's type needs and
 * DestroyBodies undoes it, lists and hull copies included. Entities count in pixels and Box2D in
 * metres.
 */
#include "game/battle/physics/PhysicsSimulator.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/math/Easing.h"
#include "engine/foundation/math/Random.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "engine/runtime/debug/DebugOption.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/Simulator.h"
#include "game/battle/physics/ConvexFans.h"
#include "game/battle/physics/DebugDrawPhysics.h"
#include "game/battle/physics/HullChains.h"
#include "game/battle/physics/HullOutline.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/InteractionType.h"
#include "game/definitions/objects/PhysicalObjectDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/session/game/WorldDebugDraw.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/GameObject.h"
#include "game/world/entities/Ladder.h"
#include "game/world/entities/PhysicalObject.h"
#include "game/world/entities/ShapeObject.h"
#include "game/world/physics/PhysicsWorld.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/TileTrace.h"
#include "game/world/tilemap/WorldUnits.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vek {
namespace {

// Bits of the tile flags that GetTileFlagsAt gives. kSlopeBits spans the three bits from 29 up, of
// which kSlopeFlag below is the lowest.
constexpr uint32_t kGrate = 1u << 24;
constexpr uint32_t kSlopeBits = 7u << 29;
// The explosion and impulse pushes scale by the mass, capped so heavy debris does not fly off.
constexpr float kMassCap = 0.1f;
constexpr float kPushScale = 15.0f;
// An explosion's torque is drawn between minus and plus this, whatever the body's mass or
// distance.
constexpr float kSpin = 0.7f;
constexpr float kBoxRadius = 0.01f;
// A rope's upward trace for its hold, and its length where the trace finds none; pixels.
constexpr float kRopeTraceReach = 10000000.0f;
constexpr float kRopeWithoutHold = 50.0f;
constexpr float kFriction = 0.2f;
constexpr float kActorFriction = 0.3f;
// An interactable without its own area is found over its box less this much on each side, in pixels.
constexpr float kSensorInset = 10.0f;
constexpr uint32_t kInteraction = 16;
constexpr uint32_t kDoorKind = 4;
// Actors, doors, background objects, cover, interactables and what burns.
constexpr uint32_t kAnimatedKinds = 6373;
// A ship counts as moved from its anchor beyond this squared distance, in pixels.
constexpr float kMovedShip = 0.00001f;
constexpr uint32_t kBlockedTile = 1u << 25;
constexpr uint32_t kSlopeFlag = 1u << 29;
constexpr uint32_t kBackgroundObject = 32;
constexpr uint32_t kLadderKind = 8;
// The fixtures of shape objects; no named kind.
constexpr uint32_t kShapeKind = 256;
// Loose bodies this far outside the view, in pixels, still feel a jolt.
constexpr float kNearView = 200.0f;
constexpr float kHalfPi = 1.5707964f;
constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kHanging = 2;
// How hard hanging things sway, pixels per second squared.
constexpr float kSwayForce = 200.0f;
// The share of jolts that run against the push.
constexpr float kBackwardShare = 0.3f;
// The debug button's jolt, pixels, of hanging things and debris.
constexpr float kDebugShake = 500.0f;
constexpr uint32_t kLooseKinds = 514;

// Box2D takes sizes, places and forces in metres. ToPixels divides by the same factor, so the two
// must change together.
b2Vec2 ToMetres(fpVector2 pixels)
{
    return {pixels.x * kPixelsToMetres, pixels.y * kPixelsToMetres};
}

fpVector2 ToPixels(const b2Vec2& metres)
{
    return {metres.x / kPixelsToMetres, metres.y / kPixelsToMetres};
}

fpRect TileRect(iVector2 tile)
{
    return {float(tile.x * kTileWidth), float(tile.y * kTileHeight), float(kTileWidth), float(kTileHeight)};
}

} // namespace

// One set of flags for the process, not one for each simulator: a shake is used up by the first
// Step that sees it.
PhysicsSimulator::DebugFlags& PhysicsSimulator::GetDebugFlags()
{
    static DebugFlags flags;
    return flags;
}

uint32_t PhysicsSimulator::GetAwakeColour()
{
    return 0xFFFF00FFu;
}

PhysicsSimulator::PhysicsSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world)
{
    DebugOption(DebugOption::kToggle, "physics", "game debug");
    DebugOption(DebugOption::kButton, "shake", "game debug");
    // Box2D keeps a plain pointer to the listener, so the destructor takes it back, and the world
    // must outlive this object.
    m_world.Physics.GetBox2DWorld().SetContactListener(this);
}

PhysicsSimulator::~PhysicsSimulator()
{
    m_world.Physics.GetBox2DWorld().SetContactListener(nullptr);
}

void PhysicsSimulator::Update(const UpdateInfo&)
{
    ++m_updates;
    std::vector<uint32_t>& ids = m_world.AlwaysAnimateIds;
    ids.clear();
    const fpRect& view = m_world.ViewRect;
    // The view grown by half its size on each side: 1000 by 600 at (0, 0) becomes 2000 by 1200 at
    // (-500, -300).
    const fpRect near(view.x - view.width / 2.0f, view.y - view.height / 2.0f, 2.0f * view.width,
                      2.0f * view.height);
    const auto collect = [&](const fpRect& rect) {
        std::vector<Entity*>& found = m_world.Physics.ScratchObjectList();
        m_world.Physics.GetObjectsInRect(rect, kAnimatedKinds, found);
        for (const Entity* entity : found)
            ids.push_back(entity->Id);
    };
    collect(near);
    m_world.Registry.TileMaps.ForEach([&](const TileMap& map) {
        // A ship away from its anchor gets a second search, shifted as far as the ship is: 300
        // pixels to the right for a ship that stands 300 pixels right of its anchor.
        const fpVector2 moved = map.Body.GetPosition() - map.Anchor;
        if (moved.x * moved.x + moved.y * moved.y > kMovedShip)
            collect({near.x + moved.x, near.y + moved.y, near.width, near.height});
    });
    const std::vector<uint32_t>& turn = m_world.TurnActorIds;
    const int32_t current = m_world.SelectedTurnActor;
    // The index may be negative or past the end of the list, so both ends are tested before it is
    // used.
    if (current >= 0 && size_t(current) < turn.size()) {
        const Actor* actor = m_world.Registry.FindActor(turn[size_t(current)]);
        if (actor && actor->RemovalState == 0)
            ids.push_back(actor->Id);
    }
    m_world.Registry.Actors.ForEach([&](const Actor& actor) {
        if (actor.ActionState != Actor::kNoAction || !actor.WalkPath.steps.empty() || actor.WalkPaused)
            ids.push_back(actor.Id);
    });
    // The searches overlap, and an actor can come in by several ways. std::unique drops only equal
    // neighbours, so the ids must be sorted first.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

void PhysicsSimulator::Step(const UpdateInfo& info)
{
    // A short frame may complete no step at all; the display below still moves on, by the new
    // alpha.
    const int count = m_clock.Advance(info.dt);
    b2World& world = m_world.Physics.GetBox2DWorld();
    if (DebugFlags& debug = GetDebugFlags(); debug.shake) {
        debug.shake = false;
        ShakeLooseBodies({kDebugShake, 0.0f}, kLooseKinds);
    }
    for (int i = 0; i < count; ++i) {
        // The display lies between the last two states, so only the one before the last step is
        // kept. With three steps, the transforms are taken after the second and blended with those
        // after the third.
        if (i == count - 1)
            RememberTransforms();
        // By default Box2D clears forces at the end of a step, so the sway is pushed in again
        // before each one, with that step's own time. Of two steps, the first is timed one kStep
        // before the second.
        SwayHangingBodies(FixedStepClock::kStep, m_clock.SubStepTime(info.time, i, count));
        // Box2D locks the world while it steps and calls the contact methods from inside. They
        // must not create or destroy bodies, fixtures or joints.
        world.Step(FixedStepClock::kStep, kVelocityIterations, kPositionIterations);
    }
    UpdateLooseDisplay(m_clock.GetAlpha());
    UpdateFading(info.dt);
    // Comes after the loop, once the world is unlocked, because a replacement may create and
    // destroy bodies.
    ReplaceStillObjects();
    m_world.Registry.ShapeObjects.ForEach([&](ShapeObject& shape) {
        // Asked anew each frame instead of tracked by contacts: shapes and actors both have static
        // bodies, and Box2D makes no contact between two of those.
        shape.Occupied = m_world.Physics.OverlapsObjects(shape.Body.GetBounds(), kActorKind);
    });
    DrawDebug();
}

void PhysicsSimulator::DrawDebug()
{
    DebugDraw* draw = GetWorldDebugDraw();
    if (!draw || !GetDebugFlags().physics)
        return;
    DebugDrawPhysics::Get().DrawWorld(m_world.Physics.GetBox2DWorld(), *draw, {}, m_world.ViewRect);
}

void PhysicsSimulator::SwayHangingBodies(float step, double time)
{
    const fpRect& view = m_world.ViewRect;
    std::vector<Entity*>& found = m_world.Physics.ScratchObjectList();
    m_world.Physics.GetObjectsInRect({view.x - kNearView, view.y - kNearView, view.width + 2.0f * kNearView,
                                      view.height + 2.0f * kNearView},
                                     kHanging, found);
    CollectBodies(found);
    // One swing takes 5 seconds. Dropping the whole turns leaves the cosine as it is and keeps the
    // phase small as the running time grows.
    const double cycle = 0.2 * time;
    for (b2Body* body : m_bodies) {
        if (body->GetType() != b2_dynamicBody)
            continue;
        const b2Vec2 centre = body->GetWorldCenter();
        // The place shifts the phase, so neighbours do not swing as one: two bodies 3 metres apart
        // across differ by 3 / 6, half a swing, and are pushed opposite ways.
        const double phase = (cycle - std::floor(cycle)) + centre.x / 6.0 + centre.y / 3.0;
        const float push = step * kSwayForce * float(std::cos(2.0 * kPi * phase)) * kPixelsToMetres;
        // The push is not scaled by mass, so a light body sways more than a heavy one. It also
        // wakes the body, which therefore does not settle to sleep near the view.
        body->ApplyForceToCenter({push, 0.0f}, true);
    }
}

// Null for static and sleeping bodies and for entities of another type, so both walks over the
// body list pass them by. The type test is what makes the cast valid.
PhysicalObject* PhysicsSimulator::MovingObjectOf(b2Body& body)
{
    if (body.GetType() != b2_dynamicBody || !body.IsAwake())
        return nullptr;
    Entity* entity = EntityOf(body);
    return entity && entity->Type == EntityType::PhysicalObject ? static_cast<PhysicalObject*>(entity)
                                                                : nullptr;
}

void PhysicsSimulator::RememberTransforms()
{
    for (b2Body* box = m_world.Physics.GetBox2DWorld().GetBodyList(); box; box = box->GetNext()) {
        if (PhysicalObject* object = MovingObjectOf(*box)) {
            object->Body.PreviousPosition = ToPixels(box->GetPosition());
            object->Body.PreviousAngle = box->GetAngle();
        }
    }
}

void PhysicsSimulator::UpdateLooseDisplay(float alpha)
{
    for (b2Body* box = m_world.Physics.GetBox2DWorld().GetBodyList(); box; box = box->GetNext()) {
        PhysicalObject* object = MovingObjectOf(*box);
        if (!object)
            continue;
        InterpolateDisplay(object->Body, alpha);
        // HangRopes makes no entry for a rope without a texture, so the entries are counted apart
        // from the definition's ropes. If the second of three has no texture, the third one's
        // entry is at index 1. Only the lower end follows the object; the upper stays at its hold.
        size_t next = 0;
        for (const PhysicalObjectDefinition::Rope& rope : object->Definition->ropes)
            if (!rope.texture.empty() && next < object->Ropes.size())
                object->Ropes[next++].lower = RopeEnd(object->Body, rope.attach);
    }
}

void PhysicsSimulator::UpdateFading(float dt)
{
    for (const uint32_t id : m_fading) {
        Entity* entity = m_world.Registry.FindEntity(id);
        if (!entity || entity->Type != EntityType::PhysicalObject)
            continue;
        PhysicalObject& object = static_cast<PhysicalObject&>(*entity);
        object.FadeCountdown.Update(dt);
        // An object stays listed until DestroyBodies takes it out, so the removal state keeps a
        // finished fade from asking for the removal again.
        if (object.FadeCountdown.IsFinished() && object.RemovalState == 0)
            m_world.RemoveEntity(object, true);
    }
}

void PhysicsSimulator::ReplaceStillObjects()
{
    // The replacement's spawn and the removal may change the list.
    m_stillIds.clear();
    for (const uint32_t id : m_replacing) {
        const Entity* entity = m_world.Registry.FindEntity(id);
        // Still means asleep in Box2D. Bodies that are awake stay listed and are looked at again
        // in the next Step.
        if (entity && entity->RemovalState == 0 && entity->Body.BoxBody && !entity->Body.BoxBody->IsAwake())
            m_stillIds.push_back(id);
    }
    EntitySimulator& entities = m_owner.GetEntitySimulator();
    // Looked up again, because an earlier replacement in this loop may have removed the entity.
    // The cast relies on CreatePhysicalBody, which lists only physical objects.
    for (const uint32_t id : m_stillIds)
        if (Entity* entity = m_world.Registry.FindEntity(id); entity && entity->RemovalState == 0)
            entities.SpawnGameObjectFromPhysical(static_cast<PhysicalObject&>(*entity));
}

// A straight blend from the remembered transform to the present one: from 100 to 110 pixels with
// an alpha of 0.25, the display stands at 102.5. Box2D's angles run on past a full turn instead of
// wrapping, so the same blend serves them.
void PhysicsSimulator::InterpolateDisplay(PhysicsBody& body, float alpha)
{
    const fpVector2 current = ToPixels(body.BoxBody->GetPosition());
    body.DisplayPosition = body.PreviousPosition + (current - body.PreviousPosition) * alpha;
    body.DisplayAngle = body.PreviousAngle + (body.BoxBody->GetAngle() - body.PreviousAngle) * alpha;
}

void PhysicsSimulator::ApplyQueued()
{
    // Taken out first: the pushes below must not queue into the lists they are read from.
    const std::vector<QueuedExplosion> explosions = std::move(m_explosions);
    const std::vector<QueuedImpulse> impulses = std::move(m_impulses);
    // A moved-from vector has unspecified contents, so both are cleared before new entries come
    // in.
    m_explosions.clear();
    m_impulses.clear();
    for (const QueuedExplosion& e : explosions)
        Explode(e.centre, e.kinds, e.easing, false, e.radius, e.strength);
    for (const QueuedImpulse& i : impulses) {
        // The queue holds ids because an entity may be gone by now; its push is then dropped.
        if (Entity* entity = m_world.Registry.FindEntity(i.entityId))
            ApplyImpulse(*entity, i.impulse, i.point, false);
    }
}

// The force is the offset from the centre, in metres, times a scale. The distance therefore counts
// twice: through the offset's own length and through the eased falloff.
void PhysicsSimulator::Explode(fpVector2 centre, uint32_t kinds, int easing, bool queue, float radius,
                               float strength)
{
    if (queue) {
        m_explosions.push_back({centre, radius, strength, kinds, easing});
        return;
    }
    std::vector<Entity*>& found = m_world.Physics.ScratchObjectList();
    m_world.Physics.GetObjectsInRect({centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius},
                                     kinds, found);
    CollectBodies(found);
    const b2Vec2 origin = ToMetres(centre);
    const float reach = radius * kPixelsToMetres;
    for (b2Body* body : m_bodies) {
        const b2Vec2 offset = body->GetWorldCenter() - origin;
        const float distance = offset.Length();
        // The search covers a square, so bodies in its corners are dropped here by their centre of
        // mass. With a radius of 0 each distance is at least the reach, so the division below is
        // not made.
        if (distance >= reach)
            continue;
        // The easing is given 1 at the centre and falls towards 0 at the rim: a body 3 metres out
        // of a 4 metre reach gives 0.25.
        const float falloff = EvaluateEasing(easing, 1.0f - distance / reach);
        const bool dynamic = body->GetType() == b2_dynamicBody;
        if (dynamic) {
            // Up to the cap the mass cancels out, and light bodies speed up alike. A body of 0.5
            // gets 0.1 * 15 = 1.5, an acceleration factor of 3, against 15 for one of 0.1.
            const float scale =
                strength * kPixelsToMetres * falloff * std::min(body->GetMass(), kMassCap) * kPushScale;
            body->ApplyForceToCenter(scale * offset, true);
        }
        // Drawn for every body in reach, so the sequence does not depend on which bodies move.
        const float spin = Random::GetGlobal().RangeFloat(-kSpin, kSpin);
        if (dynamic)
            body->ApplyTorque(spin, true);
    }
}

void PhysicsSimulator::ShakeLooseBodies(fpVector2 push, uint32_t kinds)
{
    const fpRect& view = m_world.ViewRect;
    std::vector<Entity*>& found = m_world.Physics.ScratchObjectList();
    m_world.Physics.GetObjectsInRect({view.x - kNearView, view.y - kNearView, view.width + 2.0f * kNearView,
                                      view.height + 2.0f * kNearView},
                                     kinds, found);
    CollectBodies(found);
    Random& random = Random::GetGlobal();
    for (b2Body* body : m_bodies) {
        // Both draws for every body, moving or not, so the sequence does not depend on which bodies sleep.
        const float angle = random.RangeFloat(-kHalfPi, kHalfPi);
        // Turns the push by up to a quarter turn either way; about three in ten are then mirrored
        // across. A push of (500, 0) turned by 60 degrees is about (250, 433), or (-250, 433) when
        // mirrored.
        fpVector2 turned(push.x * std::cos(angle) - push.y * std::sin(angle),
                         push.x * std::sin(angle) + push.y * std::cos(angle));
        if (random.NextFloat() < kBackwardShare)
            turned.x = -turned.x;
        if (body->GetType() == b2_dynamicBody)
            body->ApplyForceToCenter(ToMetres(turned), true);
    }
}

// Refills m_bodies, which the sway, explosions and jolts share, with each body once: an entity
// found through several fixtures would otherwise be pushed several times. The pointers hold only
// until a body is destroyed, so each user refills the list first.
void PhysicsSimulator::CollectBodies(const std::vector<Entity*>& entities)
{
    m_bodies.clear();
    for (Entity* entity : entities) {
        b2Body* body = entity->Body.BoxBody;
        if (body && std::find(m_bodies.begin(), m_bodies.end(), body) == m_bodies.end())
            m_bodies.push_back(body);
    }
}

void PhysicsSimulator::ApplyImpulse(Entity& entity, fpVector2 impulse, fpVector2 point, bool queue)
{
    if (queue) {
        m_impulses.push_back({entity.Id, impulse, point});
        return;
    }
    b2Body* body = entity.Body.BoxBody;
    // Static bodies and entities without a body take no push. A queued impulse meets this test
    // when it is carried out, not when it is queued.
    if (!body || body->GetType() != b2_dynamicBody)
        return;
    const b2Vec2 force = (std::min(body->GetMass(), kMassCap) * kPushScale) * ToMetres(impulse);
    body->ApplyForceToCenter(force, true);
    // With the force at the centre, this equals one force at the point. A lever of (1, 0) and a
    // force of (0, 2) give a torque of 1 * 2 - 0 * 0 = 2.
    body->ApplyTorque(b2Cross(ToMetres(point) - body->GetWorldCenter(), force), true);
}

bool PhysicsSimulator::QueryEntitiesInRect(const fpRect& rect, uint32_t kinds,
                                           std::vector<Entity*>& out) const
{
    // The list may already hold entities from the caller, so the result tells whether this call
    // added some.
    const size_t before = out.size();
    m_world.Physics.GetObjectsInRect(rect, kinds, out);
    return out.size() > before;
}

bool PhysicsSimulator::CollectActorsInRect(const fpRect& rect, std::vector<Entity*>& out) const
{
    const size_t before = out.size();
    m_world.Physics.GetObjectsInRect(rect, kActorKind, out);
    // Only the part added here is filtered; what the caller had in the list stays, actor or not.
    out.erase(
        std::remove_if(out.begin() + long(before), out.end(), [](const Entity* e) { return !e->IsActor(); }),
        out.end());
    return out.size() > before;
}

bool PhysicsSimulator::FindEntityAtTile(iVector2 tile, uint32_t kinds, uint32_t excluded, uint32_t& id) const
{
    std::vector<Entity*>& found = m_world.Physics.ScratchObjectList();
    m_world.Physics.GetObjectsInRect(TileRect(tile), kinds, found);
    // The rectangle also finds bodies that reach over from a neighbouring tile, so the entity's
    // own tile decides. The first match in the query's order wins.
    const auto hit = std::find_if(found.begin(), found.end(), [tile, excluded](const Entity* e) {
        return e->Id != excluded && e->GetTilePosition() == tile;
    });
    // Written on a miss too, as 0, so the caller's old value does not survive.
    id = hit == found.end() ? 0 : (*hit)->Id;
    return hit != found.end();
}

bool PhysicsSimulator::FindEntityOnTile(iVector2 tile, uint32_t kinds, uint32_t& id) const
{
    // An excluded id of 0 leaves nobody out.
    return FindEntityAtTile(tile, kinds, 0, id);
}

bool PhysicsSimulator::QueryTile(iVector2 tile, uint32_t kinds) const
{
    uint32_t id = 0;
    return FindEntityAtTile(tile, kinds, 0, id);
}

Entity* PhysicsSimulator::FindActorOnTile(iVector2 tile) const
{
    std::vector<Entity*>& found = m_world.Physics.ScratchObjectList();
    m_world.Physics.GetObjectsInRect(TileRect(tile), kActorKind, found);
    const auto hit = std::find_if(found.begin(), found.end(), [tile](const Entity* e) {
        return e->IsActor() && e->GetTilePosition() == tile;
    });
    return hit == found.end() ? nullptr : *hit;
}

void PhysicsSimulator::FindInteractablesInRect(const fpRect& rect, std::vector<GameObject*>& out) const
{
    std::vector<Entity*>& found = m_world.Physics.ScratchObjectList();
    m_world.Physics.GetObjectsInRect(rect, kInteraction, found);
    for (Entity* entity : found) {
        if (entity->Type != EntityType::GameObject)
            continue;
        GameObject* object = static_cast<GameObject*>(entity);
        // An object can be listed from an earlier call or found through more than one fixture; it
        // goes in once.
        if (std::find(out.begin(), out.end(), object) != out.end())
            continue;
        // Such an object counts only if the middle of its width lies in the rectangle, edges
        // included; its height is not looked at. Bounds from 40 to 100 have their middle at 70, so
        // a rectangle from 64 to 128 takes it and one from 0 to 64 does not.
        if (object->Definition && object->Definition->requireCenterOverlap) {
            const fpRect bounds = object->Body.GetBounds();
            const float centre = bounds.x + bounds.width / 2.0f;
            if (centre < rect.x || centre > rect.x + rect.width)
                continue;
        }
        out.push_back(object);
    }
}

void PhysicsSimulator::FindInteractablesAtTile(iVector2 tile, std::vector<GameObject*>& out) const
{
    FindInteractablesInRect(TileRect(tile), out);
}

// Taken by a door, whoever is excluded, by a living actor other than the excluded one, or by the
// tile itself. Actors without hit points or already being removed leave it free.
bool PhysicsSimulator::IsTileOccupied(iVector2 tile, const Entity* excluded) const
{
    if (QueryTile(tile, kDoorKind))
        return true;
    // Fetched only after QueryTile has returned, since that works with the scratch list too.
    std::vector<Entity*>& found = m_world.Physics.ScratchObjectList();
    m_world.Physics.GetObjectsInRect(TileRect(tile), kActorKind, found);
    const bool actor = std::any_of(found.begin(), found.end(), [&](const Entity* e) {
        return e != excluded && e->IsActor() && e->RemovalState == 0 &&
               static_cast<const GameObject*>(e)->HitPoints > 0 && e->GetTilePosition() == tile;
    });
    if (actor)
        return true;
    const uint32_t flags = m_world.GetTileFlagsAt(tile, 0);
    // A slope does not count as occupied, even where the blocked flag is set.
    return (flags & kBlockedTile) != 0 && (flags & kSlopeFlag) == 0;
}

bool PhysicsSimulator::IsTileBlockedAt(fpVector2 position, const GameObjectDefinition& definition) const
{
    const fpVector2 anchor = definition.tileAnchor;
    // The half pixel puts a position that falls just short of a tile's edge into the tile it was
    // meant for. Rounding down, unlike a plain cast, sends places left of or above the map to
    // negative tiles instead of tile 0.
    const iVector2 tile(int32_t(std::floor((position.x + 0.5f - anchor.x) / float(kTileWidth))),
                        int32_t(std::floor((position.y + 0.5f - anchor.y) / float(kTileHeight))));
    return IsTileOccupied(tile, nullptr);
}

// The lower address goes first, so a pair has the same key whichever way round Box2D lists its
// fixtures.
PhysicsSimulator::FixturePair PhysicsSimulator::PairOf(const b2Contact& contact)
{
    const b2Fixture* a = contact.GetFixtureA();
    const b2Fixture* b = contact.GetFixtureB();
    return a < b ? FixturePair{a, b} : FixturePair{b, a};
}

void PhysicsSimulator::BeginContact(b2Contact* contact)
{
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    // The fixtures come in either order; after the swap, a is the hull if one of them is.
    // Categories are compared whole, so a fixture with further bits set does not match.
    if (b->GetFilterData().categoryBits == kInterior)
        std::swap(a, b);
    if (a->GetFilterData().categoryBits != kInterior || b->GetFilterData().categoryBits != kDebris ||
        !EntityOf(*b->GetBody()))
        return;
    // Decided once, as the contact begins. Box2D enables a contact again at each update, so the
    // pair is remembered for PreSolve to switch off in every later step.
    if (PassesHull(*b->GetBody())) {
        contact->SetEnabled(false);
        m_passing.insert(PairOf(*contact));
    }
}

// Needs a body with an entity, which BeginContact has tested. An embedded object uses up its flag
// on its first hull contact; after that, the tile under its centre of mass decides.
bool PhysicsSimulator::PassesHull(b2Body& debris)
{
    PhysicsBody& body = EntityOf(debris)->Body;
    if (body.Embedded) {
        body.Embedded = false;
        return true;
    }
    const fpVector2 centre = ToPixels(debris.GetWorldCenter());
    const iVector2 tile(int32_t(std::floor(centre.x / kTileWidth)),
                        int32_t(std::floor(centre.y / kTileHeight)));
    // One comparison asks for two things, the grate bit set and the slope bits clear. On a sloped
    // grate the masked value is more than kGrate, and the hull holds.
    return (m_world.GetTileFlagsAt(tile, 0) & (kGrate | kSlopeBits)) == kGrate;
}

void PhysicsSimulator::EndContact(b2Contact* contact)
{
    // The keys are addresses, so a pair must leave the set before its fixtures are gone, or a new
    // fixture at the same address could inherit the pass. Erasing a pair that was not noted does
    // nothing.
    m_passing.erase(PairOf(*contact));
    contact->SetEnabled(true);
}

void PhysicsSimulator::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse)
{
    float total = 0.0f;
    for (int32 i = 0; i < impulse->count; ++i)
        total += impulse->normalImpulses[i];
    // The sum over the manifold's one or two points, turned into pixel units to match the
    // thresholds it is compared with. Sums below 1, as from light touches, go no further.
    total /= kPixelsToMetres;
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (total < 1.0f || a->IsSensor() || b->IsSensor())
        return;
    Entity* first = EntityOf(*a->GetBody());
    Entity* second = EntityOf(*b->GetBody());
    if (!first || !second)
        return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // A contact that was solved has at least one point, so the first can be read without a test.
    const fpVector2 point = ToPixels(manifold.points[0]);
    PlayImpactSound(*first, point, total);
    PlayImpactSound(*second, point, total);
}

// The threshold's x is where sound begins and its y where it is full: with (10, 30), an impulse of
// 20 plays at 0.5. When y is not above x there is no ramp to divide by, and the volume jumps from
// 0 to 1 at x.
float PhysicsSimulator::ImpactVolume(float impulse, fpVector2 threshold)
{
    if (threshold.y <= threshold.x)
        return impulse >= threshold.x ? 1.0f : 0.0f;
    return std::clamp((impulse - threshold.x) / (threshold.y - threshold.x), 0.0f, 1.0f);
}

void PhysicsSimulator::PlayImpactSound(Entity& entity, fpVector2 point, float impulse)
{
    if (entity.Type != EntityType::PhysicalObject || !entity.Body.BoxBody)
        return;
    PhysicalObject& object = static_cast<PhysicalObject&>(entity);
    const PhysicalObjectDefinition& definition = *object.Definition;
    const double clock = m_clock.GetClock();
    // The clock moves once a frame, so contacts from several steps of a frame see the same time.
    // After the first sound the difference is 0, and a cooldown of 0 or more silences the rest.
    if (definition.collisionSound.empty() || impulse < definition.impulseThreshold.x ||
        clock - object.LastImpactSoundTime <= definition.collisionSoundCooldown)
        return;
    // Taken at the point of impact, so the body's spin counts as well as its travel.
    const b2Vec2 velocity = entity.Body.BoxBody->GetLinearVelocityFromWorldPoint(ToMetres(point));
    if (velocity.Length() / kPixelsToMetres <= definition.speedThreshold)
        return;
    m_world.PlaySoundAtEntity(definition.collisionSound, entity,
                              ImpactVolume(impulse, definition.impulseThreshold), 1.0f);
    object.LastImpactSoundTime = clock;
}

void PhysicsSimulator::PreSolve(b2Contact* contact, const b2Manifold*)
{
    // Switching a contact off lasts for one step, so the set is asked before each solve.
    if (m_passing.count(PairOf(*contact)) != 0)
        contact->SetEnabled(false);
}

void PhysicsSimulator::CreateBodies(Entity& entity)
{
    // One body for an entity: a second call changes nothing. Below, types that are not named get
    // no body, and an effect gets a bare one without fixtures.
    if (entity.Body.BoxBody)
        return;
    if (entity.Type == EntityType::PhysicalObject)
        CreatePhysicalBody(static_cast<PhysicalObject&>(entity));
    if (entity.Type == EntityType::TileMap)
        CreateShipBody(static_cast<TileMap&>(entity));
    if (entity.Type == EntityType::GameObject)
        CreateGameObjectBody(static_cast<GameObject&>(entity));
    if (entity.Type == EntityType::Ladder)
        CreateLadderBody(static_cast<Ladder&>(entity));
    if (entity.Type == EntityType::ShapeObject)
        CreateShapeBody(static_cast<ShapeObject&>(entity));
    if (entity.Type == EntityType::Effect)
        CreateStaticBody(entity);
}

b2Body* PhysicsSimulator::CreateBody(PhysicsWorld& physics, Entity& entity, fpVector2 position,
                                     fpVector2 velocity, bool dynamic, bool bullet, float angle,
                                     float angularVelocity)
{
    b2BodyDef bodyDefinition;
    bodyDefinition.type = dynamic ? b2_dynamicBody : b2_staticBody;
    bodyDefinition.position = ToMetres(position);
    bodyDefinition.linearVelocity = ToMetres(velocity);
    bodyDefinition.bullet = bullet;
    bodyDefinition.angle = angle;
    bodyDefinition.angularVelocity = angularVelocity;
    // The body leads back to its entity by this address, so the entity must stay in place in
    // memory while the body lives.
    bodyDefinition.userData.pointer = reinterpret_cast<uintptr_t>(&entity);
    entity.Body.BoxBody = physics.GetBox2DWorld().CreateBody(&bodyDefinition);
    return entity.Body.BoxBody;
}

b2Body* PhysicsSimulator::CreateStaticBody(Entity& entity)
{
    return CreateBody(m_world.Physics, entity, entity.Body.GetPosition(), {}, false, false,
                      entity.Body.GetAngle(), 0.0f);
}

b2Fixture* PhysicsSimulator::AddBox(b2Body& body, const fpRect& pixels, float friction, float density,
                                    bool sensor, uint32_t category)
{
    // The rectangle starts at its corner, in pixels from the body's position, while SetAsBox wants
    // half sizes and a centre. (-16, -64, 32, 64) gives halves of 16 and 32 around (0, -32), each
    // scaled to metres.
    const float halfWidth = pixels.width / 2.0f * kPixelsToMetres;
    const float halfHeight = pixels.height / 2.0f * kPixelsToMetres;
    b2PolygonShape shape;
    shape.SetAsBox(halfWidth, halfHeight,
                   {pixels.x * kPixelsToMetres + halfWidth, pixels.y * kPixelsToMetres + halfHeight}, 0.0f);
    shape.m_radius = kBoxRadius;
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.friction = friction;
    fixture.density = density;
    fixture.isSensor = sensor;
    // Box2D's category bits are 16 wide: the kinds above "flammable" (hats, shields) do not fit.
    fixture.filter.categoryBits = static_cast<uint16_t>(category);
    // Box2D clones the shape here, so the local one may go.
    return body.CreateFixture(&fixture);
}

void PhysicsSimulator::CreateGameObjectBody(GameObject& object)
{
    const GameObjectDefinition& definition = *object.Definition;
    PhysicsBody& body = object.Body;
    const fpRect& box = definition.collisionBox;
    body.BoxOrigin = {box.x, box.y};
    body.BoxSize = {box.width, box.height};
    body.BoxMargin = definition.fixtureBoundsMargin;
    body.CollisionCategory = definition.collisionType;
    b2Body& created = *CreateStaticBody(object);
    // Without a box the body has no main fixture, though SetCollisionBox can add one later. The
    // margin widens only the fixture: 20 by 40 with a margin of (2, 1) collides as 24 by 42, while
    // BoxSize stays 20 by 40.
    if (box.width > 0.0f && box.height > 0.0f) {
        const fpVector2 margin = body.BoxMargin;
        const bool actor = object.IsActor();
        body.MainFixture = AddBox(
            created,
            {box.x - margin.x, box.y - margin.y, box.width + 2.0f * margin.x, box.height + 2.0f * margin.y},
            actor ? kActorFriction : kFriction, actor ? 1.0f : 0.0f, false, body.CollisionCategory);
    }
    // A second fixture with a kind of its own, by which FindInteractablesInRect finds it; as a
    // sensor it blocks nothing. Without an area, a box of 60 by 80 gives a sensor of 40 by 60.
    if (definition.interactionType != kInteractionNone) {
        const iRect& area = definition.interactArea;
        const fpRect sensor =
            area == iRect() ? fpRect(box.x + kSensorInset, box.y + kSensorInset,
                                     box.width - 2.0f * kSensorInset, box.height - 2.0f * kSensorInset)
                            : fpRect(float(area.x), float(area.y), float(area.width), float(area.height));
        AddBox(created, sensor, kFriction, 0.0f, true, kInteraction);
    }
    // Comes last because it changes the filter of the main fixture made above.
    ApplyEnabledCollision(object);
}

void PhysicsSimulator::ApplyEnabledCollision(GameObject& object)
{
    const GameObjectDefinition& definition = *object.Definition;
    if (!definition.disabledRemovesCollision)
        return;
    const bool enabled = object.Activation.Enabled;
    // Clearing must come before setting, as the two kinds may share bits. With a collision type of
    // 36, enabling clears 32 and then sets 36, which leaves 32 in place; disabling clears 36 and
    // sets 32.
    SetCollisionCategory(object, enabled ? kBackgroundObject : definition.collisionType, false);
    SetCollisionCategory(object, enabled ? definition.collisionType : kBackgroundObject, true);
}

void PhysicsSimulator::CreateLadderBody(Ladder& ladder)
{
    const float height = float(ladder.Length * kTileHeight);
    PhysicsBody& body = ladder.Body;
    // The position is the middle of the ladder's foot. As y grows downward, the box reaches Length
    // tiles up from there and half a tile to each side.
    body.BoxOrigin = {-float(kTileWidth) / 2.0f, -height};
    body.BoxSize = {float(kTileWidth), height};
    body.CollisionCategory |= kLadderKind;
    b2Body& created = *CreateStaticBody(ladder);
    if (ladder.Length > 0)
        body.MainFixture =
            AddBox(created, {body.BoxOrigin.x, body.BoxOrigin.y, body.BoxSize.x, body.BoxSize.y}, kFriction,
                   0.0f, false, body.CollisionCategory);
}

void PhysicsSimulator::CreateShapeBody(ShapeObject& shape)
{
    PhysicsBody& body = shape.Body;
    body.CollisionCategory |= kShapeKind;
    b2Body& created = *CreateStaticBody(shape);
    // Other shapes, and rectangles without an area, keep a bare body with no fixture.
    if (shape.ShapeType != ShapeObject::kRectangle || shape.Size.x <= 0.0f || shape.Size.y <= 0.0f)
        return;
    // The rectangle is centred on the position: 80 by 40 starts at (-40, -20).
    body.BoxOrigin = shape.Size * -0.5f;
    body.BoxSize = shape.Size;
    body.MainFixture = AddBox(created, {body.BoxOrigin.x, body.BoxOrigin.y, shape.Size.x, shape.Size.y},
                              kFriction, 0.0f, true, body.CollisionCategory);
}

void PhysicsSimulator::ReplaceMainFixture(Entity& entity, const fpRect& bounds)
{
    PhysicsBody& body = entity.Body;
    body.BoxOrigin = {bounds.x, bounds.y};
    body.BoxSize = {bounds.width, bounds.height};
    b2Fixture* old = body.MainFixture;
    if (!old)
        return;
    const fpVector2 margin = body.BoxMargin;
    // Made before the old fixture is destroyed, because its properties are read from the old one.
    // The category of 0 lasts only until the old filter is copied over.
    b2Fixture& made = *AddBox(*body.BoxBody,
                              {bounds.x - margin.x, bounds.y - margin.y, bounds.width + 2.0f * margin.x,
                               bounds.height + 2.0f * margin.y},
                              old->GetFriction(), old->GetDensity(), old->IsSensor(), 0);
    made.SetRestitution(old->GetRestitution());
    made.SetFilterData(old->GetFilterData());
    made.GetUserData() = old->GetUserData();
    // Frees the old fixture, so MainFixture must be set anew, and no other pointer to it may be
    // used after this.
    body.BoxBody->DestroyFixture(old);
    body.MainFixture = &made;
}

void PhysicsSimulator::SetCollisionBox(GameObject& object, const fpRect& box)
{
    // An empty box is ignored, and the present one stays. Otherwise the main fixture is replaced,
    // or made if the body has none; without a body, only the stored box changes.
    if (box.width <= 0.0f || box.height <= 0.0f)
        return;
    PhysicsBody& body = object.Body;
    if (body.MainFixture) {
        ReplaceMainFixture(object, box);
        return;
    }
    body.BoxOrigin = {box.x, box.y};
    body.BoxSize = {box.width, box.height};
    if (!body.BoxBody)
        return;
    const fpVector2 margin = body.BoxMargin;
    const bool actor = object.IsActor();
    body.MainFixture = AddBox(
        *body.BoxBody,
        {box.x - margin.x, box.y - margin.y, box.width + 2.0f * margin.x, box.height + 2.0f * margin.y},
        actor ? kActorFriction : kFriction, actor ? 1.0f : 0.0f, false, body.CollisionCategory);
}

void PhysicsSimulator::SetCollisionCategory(Entity& entity, uint32_t kinds, bool set)
{
    PhysicsBody& body = entity.Body;
    // The full 32 bits are kept here, while the fixture gets the low 16. Without a main fixture
    // the stored value still changes, and SetCollisionBox uses it when it makes one.
    body.CollisionCategory = set ? body.CollisionCategory | kinds : body.CollisionCategory & ~kinds;
    if (!body.MainFixture)
        return;
    b2Filter filter = body.MainFixture->GetFilterData();
    filter.categoryBits = static_cast<uint16_t>(body.CollisionCategory);
    body.MainFixture->SetFilterData(filter);
}

void PhysicsSimulator::CreatePhysicalBody(PhysicalObject& object)
{
    const PhysicalObjectDefinition& definition = *object.Definition;
    PhysicsBody& body = object.Body;
    // Replaced by a game object once still, which the entity rules do; anything else fades out.
    std::vector<uint32_t>& pass =
        object.HasReplacement && !definition.replacementWhenStill.empty() ? m_replacing : m_fading;
    // A second entry in m_fading would count the fade down twice a frame.
    if (std::find(pass.begin(), pass.end(), object.Id) == pass.end())
        pass.push_back(object.Id);
    // Detached, the stored values are the current ones; the angle is given once the fixtures are made.
    body.SetDetached(true);
    const fpRect& box = definition.collisionBox;
    body.BoxOrigin = {box.x, box.y};
    body.BoxSize = {box.width, box.height};
    body.CollisionCategory = definition.collisionType;
    body.CollideAgainst = definition.collideAgainst;
    b2Body* created = CreateBody(m_world.Physics, object, body.Position, body.Velocity, true,
                                 definition.continuousCollisionDetection, 0.0f, 0.0f);
    created->SetLinearDamping(definition.linearDamping);
    created->SetAngularDamping(definition.angularDamping);
    created->SetGravityScale(definition.gravityFactor);

    const std::vector<std::vector<fpVector2>> polygons = OutlinePolygons(object);
    // Asked only of objects that collide with the interior. The flag is cleared either way, so a
    // body made again later is not checked.
    if (object.SpawnCheck && (body.CollideAgainst & kInterior) != 0)
        CheckEmbedded(object, polygons);
    object.SpawnCheck = false;
    b2FixtureDef fixture;
    fixture.density = definition.density;
    fixture.friction = definition.friction;
    fixture.restitution = definition.restitution;
    fixture.filter.categoryBits = static_cast<uint16_t>(body.CollisionCategory);
    fixture.filter.maskBits = static_cast<uint16_t>(body.CollideAgainst);
    for (const std::vector<fpVector2>& polygon : polygons) {
        std::vector<b2Vec2> points;
        for (const fpVector2& point : polygon)
            points.push_back(ToMetres(point));
        // A Box2D polygon must be convex and is limited in its vertices, so one outline may become
        // several fixtures on the body. The first of them serves as the main fixture.
        for (const std::vector<b2Vec2>& fan : SplitConvexFans(points)) {
            b2PolygonShape shape;
            shape.Set(fan.data(), int32(fan.size()));
            shape.m_radius = kBoxRadius;
            fixture.shape = &shape;
            b2Fixture* made = created->CreateFixture(&fixture);
            if (!body.MainFixture)
                body.MainFixture = made;
        }
    }
    if (!body.MainFixture) {
        // No usable outline: the object still collides as a box of one tile's width.
        b2PolygonShape shape;
        shape.SetAsBox(0.5f, 0.5f);
        shape.m_radius = kBoxRadius;
        fixture.shape = &shape;
        body.MainFixture = created->CreateFixture(&fixture);
    }
    // Done while the body still has an angle of 0, where the unturned point from RopeEnd matches
    // the body's own axes. The turn below then carries the rope's anchor along.
    HangRopes(object);
    body.SetDetached(false);
    created->SetTransform(ToMetres(body.Position), body.Angle);
    // Both ends of the blend start at the spawn place, so the first frame does not show the object
    // sliding in from elsewhere.
    body.PreviousPosition = body.DisplayPosition = body.Position;
    body.PreviousAngle = body.DisplayAngle = body.Angle;
    if (body.AngularVelocity != 0.0f) {
        created->SetAwake(true);
        created->SetAngularVelocity(body.AngularVelocity);
    }
}

void PhysicsSimulator::CreateShipBody(TileMap& ship)
{
    PhysicsBody& body = ship.Body;
    const TileMapLayer* layer = ship.GetForegroundLayer();
    body.BoxOrigin = {};
    body.BoxSize =
        layer ? fpVector2(float(layer->width * kTileWidth), float(layer->height * kTileHeight)) : fpVector2();
    CreateBody(m_world.Physics, ship, body.GetPosition(), {}, false, false, 0.0f, 0.0f);
    // A ship's body never moves: its place stays the exact one that its tiles count from, not the one
    // read back from Box2D's metres (which detaching would copy).
    body.Detached = true;
    // Needs the body made above, since the chains are its fixtures.
    BuildHull(ship);
}

void PhysicsSimulator::BuildHull(TileMap& ship)
{
    std::vector<TileMap*> carriers;
    m_world.Registry.TileMaps.ForEach([&](TileMap& other) {
        // Takes the ship's chains off every map's body and notes the other ships that had some, so
        // that just those get fresh copies. It runs before the return below, so a ship without a
        // layer loses its old copies too.
        if (other.Body.BoxBody && RemoveHullChains(*other.Body.BoxBody, ship) && &other != &ship)
            carriers.push_back(&other);
    });
    b2Body* own = ship.Body.BoxBody;
    const TileMapLayer* layer = ship.GetForegroundLayer();
    if (!own || !layer)
        return;
    RemoveHullChains(*own, ship);
    AddHullChains(*own, ship, TraceHullOutlines(*layer));
    // The copies are read from the ship's own body, so its new chains must be there first.
    for (TileMap* other : carriers)
        CopyHull(ship, *other);
}

void PhysicsSimulator::CopyHull(TileMap& ship, TileMap& other)
{
    if (&ship == &other || !ship.Body.BoxBody || !other.Body.BoxBody)
        return;
    // The shift keeps the chains at the same place in the world. With the ship at 300 and the
    // other at 100, a vertex at 10 moves by 200 to 210, and both 300 + 10 and 100 + 210 are 310.
    CopyHullChains(*ship.Body.BoxBody, *other.Body.BoxBody, ship,
                   ToMetres(ship.Body.GetPosition() - other.Body.GetPosition()));
}

void PhysicsSimulator::RemoveHullCopies(TileMap& ship)
{
    m_world.Registry.TileMaps.ForEach([&](TileMap& other) {
        if (&other != &ship && other.Body.BoxBody)
            RemoveHullChains(*other.Body.BoxBody, ship);
    });
}

std::vector<std::vector<fpVector2>> PhysicsSimulator::OutlinePolygons(const PhysicalObject& object)
{
    // Fewer than 3 points enclose nothing, so the box with its margin takes over, corner by corner
    // from the low one round.
    if (object.Outline.size() >= 3)
        return {object.Outline};
    const PhysicsBody& body = object.Body;
    const fpVector2 low = body.BoxOrigin - body.BoxMargin;
    const fpVector2 high = body.BoxOrigin + body.BoxSize + body.BoxMargin;
    return {{low, {high.x, low.y}, high, {low.x, high.y}}};
}

void PhysicsSimulator::CheckEmbedded(PhysicalObject& object,
                                     const std::vector<std::vector<fpVector2>>& polygons)
{
    const fpVector2 position = object.Body.Position;
    for (const std::vector<fpVector2>& polygon : polygons) {
        fpVector2 low = polygon.front();
        fpVector2 high = polygon.front();
        for (const fpVector2& point : polygon) {
            low = {std::min(low.x, point.x), std::min(low.y, point.y)};
            high = {std::max(high.x, point.x), std::max(high.y, point.y)};
        }
        const fpRect box(position.x + low.x, position.y + low.y, high.x - low.x, high.y - low.y);
        bool embedded = false;
        m_world.Registry.TileMaps.ForEach([&](const TileMap& map) {
            // The bounding box is tested first, to spare the edge traces on maps it does not meet.
            // A return ends only this map's turn, so the flag makes the remaining ones stop at
            // once.
            if (embedded || !map.TestRect(box, kGrate, false))
                return;
            for (size_t i = 0; i < polygon.size() && !embedded; ++i) {
                const fpVector2 from = position + polygon[i];
                // The remainder closes the polygon: with 4 points, the last edge runs from point 3
                // to point 0.
                const fpVector2 edge = position + polygon[(i + 1) % polygon.size()] - from;
                const float length = edge.Length();
                TraceResult hit;
                // Repeated points give an edge of length 0, which is skipped before the division
                // for its direction.
                embedded = length > 0.0f && map.TraceSegment(from, edge / length, kGrate, hit, length);
            }
        });
        if (embedded) {
            // PassesHull reads this and lets the object's first hull contact through.
            object.Body.Embedded = true;
            if (object.Definition->replacementWhenStill.empty())
                object.FadeCountdown.Start();
            return;
        }
    }
}

void PhysicsSimulator::HangRopes(PhysicalObject& object)
{
    const PhysicsBody& body = object.Body;
    object.Ropes.clear();
    for (const PhysicalObjectDefinition::Rope& rope : object.Definition->ropes) {
        if (rope.texture.empty())
            continue;
        const fpVector2 lower = RopeEnd(body, rope.attach);
        fpVector2 upper = lower - fpVector2(0.0f, kRopeWithoutHold);
        TraceHit hit;
        if (m_world.Physics.TraceFirst(lower, lower - fpVector2(0.0f, kRopeTraceReach), kInterior, hit))
            upper = hit.point;
        object.Ropes.push_back({lower, upper});
        // A rope only holds: it never pushes the object away from where it hangs.
        b2DistanceJointDef joint;
        joint.bodyA = m_world.Physics.GetStaticBody();
        joint.bodyB = body.BoxBody;
        joint.localAnchorA = joint.bodyA->GetLocalPoint(ToMetres(upper));
        joint.localAnchorB = body.BoxBody->GetLocalPoint(ToMetres(lower));
        // The longest the rope may get is its present length, so it starts taut. With the hold 120
        // pixels above, the object may swing or rise but not get further than 120 pixels from it.
        joint.maxLength = (upper - lower).Length() * kPixelsToMetres;
        joint.length = joint.maxLength;
        joint.minLength = 0.0f;
        joint.collideConnected = false;
        m_world.Physics.GetBox2DWorld().CreateJoint(&joint);
    }
}

// attach is a share of the box: (0.5, 0) is the middle of its top edge. For a box of 40 by 20 with
// its origin at (-20, -10), that lies (0, -10) from the position.
fpVector2 PhysicsSimulator::RopeEnd(const PhysicsBody& body, fpVector2 attach)
{
    return body.GetPosition() + body.BoxOrigin +
           fpVector2(body.BoxSize.x * attach.x, body.BoxSize.y * attach.y);
}

void PhysicsSimulator::DestroyBodies(Entity& entity)
{
    PhysicsBody& body = entity.Body;
    // Comes before the test for a body, because the copies are fixtures on other ships' bodies.
    if (entity.Type == EntityType::TileMap)
        RemoveHullCopies(static_cast<TileMap&>(entity));
    if (entity.Type == EntityType::PhysicalObject) {
        std::erase(m_fading, entity.Id);
        std::erase(m_replacing, entity.Id);
    }
    if (!body.BoxBody)
        return;
    // Detaching copies the place into the stored values, which whoever still reads the entity then sees.
    body.SetDetached(true);
    // Box2D destroys the body's fixtures, joints and contacts with it, ropes included, and calls
    // EndContact for touching pairs, which takes them out of m_passing. This must not run while
    // the world steps.
    m_world.Physics.GetBox2DWorld().DestroyBody(body.BoxBody);
    body.BoxBody = nullptr;
    body.MainFixture = nullptr;
    body.SetDetached(false);
}

void PhysicsSimulator::SetBlocking(GameObject& object, bool blocking)
{
    // A sensor still takes part in contacts but pushes nothing back. Only the main fixture
    // changes; the interaction sensor stays as it is.
    if (object.Body.MainFixture)
        object.Body.MainFixture->SetSensor(!blocking);
}

} // namespace vek
