#include "game/battle/physics/PhysicsSimulator.h"

#include "engine/foundation/math/Easing.h"
#include "engine/foundation/math/Random.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/physics/ConvexFans.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/PhysicalObjectDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/GameObject.h"
#include "game/world/entities/PhysicalObject.h"
#include "game/world/tilemap/WorldUnits.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vek {
namespace {

constexpr uint32_t kGrate = 1u << 24;
constexpr uint32_t kSlopeBits = 7u << 29;
// The explosion and impulse pushes scale by the mass, capped so heavy debris does not fly off.
constexpr float kMassCap = 0.1f;
constexpr float kPushScale = 15.0f;
constexpr float kSpin = 0.7f;
constexpr float kBoxRadius = 0.01f;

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

PhysicsSimulator::PhysicsSimulator(Simulator&, World& world) : m_world(world)
{
    m_world.Physics.GetBox2DWorld().SetContactListener(this);
}

PhysicsSimulator::~PhysicsSimulator()
{
    m_world.Physics.GetBox2DWorld().SetContactListener(nullptr);
}

void PhysicsSimulator::Step(const UpdateInfo& info)
{
    const int count = m_clock.Advance(info.dt);
    b2World& world = m_world.Physics.GetBox2DWorld();
    for (int i = 0; i < count; ++i) {
        if (i == count - 1)
            RememberTransforms();
        world.Step(FixedStepClock::kStep, kVelocityIterations, kPositionIterations);
    }
    InterpolateDisplay();
}

void PhysicsSimulator::RememberTransforms()
{
    m_world.Registry.PhysicalObjects.ForEach([](PhysicalObject& object) {
        PhysicsBody& body = object.Body;
        if (!body.BoxBody)
            return;
        body.PreviousPosition = ToPixels(body.BoxBody->GetPosition());
        body.PreviousAngle = body.BoxBody->GetAngle();
    });
}

void PhysicsSimulator::InterpolateDisplay()
{
    const float alpha = m_clock.GetAlpha();
    m_world.Registry.PhysicalObjects.ForEach([alpha](PhysicalObject& object) {
        PhysicsBody& body = object.Body;
        if (!body.BoxBody)
            return;
        const fpVector2 current = ToPixels(body.BoxBody->GetPosition());
        body.DisplayPosition = body.PreviousPosition + (current - body.PreviousPosition) * alpha;
        body.DisplayAngle = body.PreviousAngle + (body.BoxBody->GetAngle() - body.PreviousAngle) * alpha;
    });
}

void PhysicsSimulator::ApplyQueued()
{
    // Taken out first: the pushes below must not queue into the lists they are read from.
    const std::vector<QueuedExplosion> explosions = std::move(m_explosions);
    const std::vector<QueuedImpulse> impulses = std::move(m_impulses);
    m_explosions.clear();
    m_impulses.clear();
    for (const QueuedExplosion& e : explosions)
        Explode(e.centre, e.kinds, e.easing, false, e.radius, e.strength);
    for (const QueuedImpulse& i : impulses) {
        if (Entity* entity = m_world.Registry.FindEntity(i.entityId))
            ApplyImpulse(*entity, i.impulse, i.point, false);
    }
}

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
    // A body with several matching fixtures is pushed once.
    m_bodies.clear();
    for (Entity* entity : found) {
        b2Body* body = entity->Body.BoxBody;
        if (body && std::find(m_bodies.begin(), m_bodies.end(), body) == m_bodies.end())
            m_bodies.push_back(body);
    }
    const b2Vec2 origin = ToMetres(centre);
    const float reach = radius * kPixelsToMetres;
    for (b2Body* body : m_bodies) {
        const b2Vec2 offset = body->GetWorldCenter() - origin;
        const float distance = offset.Length();
        if (distance >= reach)
            continue;
        const float falloff = EvaluateEasing(easing, 1.0f - distance / reach);
        const bool dynamic = body->GetType() == b2_dynamicBody;
        if (dynamic) {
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

void PhysicsSimulator::ApplyImpulse(Entity& entity, fpVector2 impulse, fpVector2 point, bool queue)
{
    if (queue) {
        m_impulses.push_back({entity.Id, impulse, point});
        return;
    }
    b2Body* body = entity.Body.BoxBody;
    if (!body || body->GetType() != b2_dynamicBody)
        return;
    const b2Vec2 force = (std::min(body->GetMass(), kMassCap) * kPushScale) * ToMetres(impulse);
    body->ApplyForceToCenter(force, true);
    body->ApplyTorque(b2Cross(ToMetres(point) - body->GetWorldCenter(), force), true);
}

bool PhysicsSimulator::QueryEntitiesInRect(const fpRect& rect, uint32_t kinds,
                                           std::vector<Entity*>& out) const
{
    const size_t before = out.size();
    m_world.Physics.GetObjectsInRect(rect, kinds, out);
    return out.size() > before;
}

bool PhysicsSimulator::CollectActorsInRect(const fpRect& rect, std::vector<Entity*>& out) const
{
    const size_t before = out.size();
    m_world.Physics.GetObjectsInRect(rect, kActorKind, out);
    out.erase(
        std::remove_if(out.begin() + long(before), out.end(), [](const Entity* e) { return !e->IsActor(); }),
        out.end());
    return out.size() > before;
}

bool PhysicsSimulator::FindEntityAtTile(iVector2 tile, uint32_t kinds, uint32_t excluded, uint32_t& id) const
{
    std::vector<Entity*>& found = m_world.Physics.ScratchObjectList();
    m_world.Physics.GetObjectsInRect(TileRect(tile), kinds, found);
    const auto hit = std::find_if(found.begin(), found.end(), [tile, excluded](const Entity* e) {
        return e->Id != excluded && e->GetTilePosition() == tile;
    });
    id = hit == found.end() ? 0 : (*hit)->Id;
    return hit != found.end();
}

bool PhysicsSimulator::FindEntityOnTile(iVector2 tile, uint32_t kinds, uint32_t& id) const
{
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
    if (b->GetFilterData().categoryBits == kInterior)
        std::swap(a, b);
    if (a->GetFilterData().categoryBits != kInterior || b->GetFilterData().categoryBits != kDebris ||
        !EntityOf(*b->GetBody()))
        return;
    if (PassesHull(*b->GetBody())) {
        contact->SetEnabled(false);
        m_passing.insert(PairOf(*contact));
    }
}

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
    return (m_world.GetTileFlagsAt(tile, 0) & (kGrate | kSlopeBits)) == kGrate;
}

void PhysicsSimulator::EndContact(b2Contact* contact)
{
    m_passing.erase(PairOf(*contact));
    contact->SetEnabled(true);
}

void PhysicsSimulator::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse)
{
    float total = 0.0f;
    for (int32 i = 0; i < impulse->count; ++i)
        total += impulse->normalImpulses[i];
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
    const fpVector2 point = ToPixels(manifold.points[0]);
    PlayImpactSound(*first, point, total);
    PlayImpactSound(*second, point, total);
}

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
    if (definition.collisionSound.empty() || impulse < definition.impulseThreshold.x ||
        clock - object.LastImpactSoundTime <= definition.collisionSoundCooldown)
        return;
    const b2Vec2 velocity = entity.Body.BoxBody->GetLinearVelocityFromWorldPoint(ToMetres(point));
    if (velocity.Length() / kPixelsToMetres <= definition.speedThreshold)
        return;
    m_world.PlaySoundAtEntity(definition.collisionSound, entity,
                              ImpactVolume(impulse, definition.impulseThreshold), 1.0f);
    object.LastImpactSoundTime = clock;
}

void PhysicsSimulator::PreSolve(b2Contact* contact, const b2Manifold*)
{
    if (m_passing.count(PairOf(*contact)) != 0)
        contact->SetEnabled(false);
}

void PhysicsSimulator::CreateBodies(Entity& entity)
{
    if (entity.Body.BoxBody)
        return;
    if (entity.Type == EntityType::PhysicalObject)
        CreatePhysicalBody(static_cast<PhysicalObject&>(entity));
    if (entity.Type != EntityType::GameObject)
        return;
    const GameObjectDefinition& definition = *static_cast<GameObject&>(entity).Definition;
    PhysicsBody& body = entity.Body;
    const fpRect& box = definition.collisionBox;
    body.BoxOrigin = {box.x, box.y};
    body.BoxSize = {box.width, box.height};
    body.BoxMargin = definition.fixtureBoundsMargin;
    const fpVector2 position = body.GetPosition();
    b2BodyDef bodyDefinition;
    bodyDefinition.type = b2_kinematicBody;
    bodyDefinition.position = {position.x * kPixelsToMetres, position.y * kPixelsToMetres};
    bodyDefinition.angle = body.GetAngle();
    bodyDefinition.userData.pointer = reinterpret_cast<uintptr_t>(&entity);
    body.BoxBody = m_world.Physics.GetBox2DWorld().CreateBody(&bodyDefinition);
    if (box.width <= 0.0f || box.height <= 0.0f)
        return;
    const float halfWidth = box.width / 2.0f * kPixelsToMetres;
    const float halfHeight = box.height / 2.0f * kPixelsToMetres;
    b2PolygonShape shape;
    shape.SetAsBox(halfWidth, halfHeight,
                   {box.x * kPixelsToMetres + halfWidth, box.y * kPixelsToMetres + halfHeight}, 0.0f);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    // Box2D's category bits are 16 wide: the kinds above "flammable" (hats, shields) do not fit.
    fixture.filter.categoryBits = static_cast<uint16_t>(definition.collisionType);
    body.MainFixture = body.BoxBody->CreateFixture(&fixture);
}

void PhysicsSimulator::CreatePhysicalBody(PhysicalObject& object)
{
    const PhysicalObjectDefinition& definition = *object.Definition;
    PhysicsBody& body = object.Body;
    // Detached, the stored values are the current ones; the angle is given once the fixtures are made.
    body.SetDetached(true);
    const fpRect& box = definition.collisionBox;
    body.BoxOrigin = {box.x, box.y};
    body.BoxSize = {box.width, box.height};
    body.CollisionCategory = definition.collisionType;
    body.CollideAgainst = definition.collideAgainst;
    b2BodyDef bodyDefinition;
    bodyDefinition.type = b2_dynamicBody;
    bodyDefinition.position = ToMetres(body.Position);
    bodyDefinition.linearVelocity = ToMetres(body.Velocity);
    bodyDefinition.bullet = definition.continuousCollisionDetection;
    bodyDefinition.linearDamping = definition.linearDamping;
    bodyDefinition.angularDamping = definition.angularDamping;
    bodyDefinition.gravityScale = definition.gravityFactor;
    bodyDefinition.userData.pointer = reinterpret_cast<uintptr_t>(&object);
    b2Body* created = m_world.Physics.GetBox2DWorld().CreateBody(&bodyDefinition);
    body.BoxBody = created;

    const fpVector2 low = body.BoxOrigin - body.BoxMargin;
    const fpVector2 high = body.BoxOrigin + body.BoxSize + body.BoxMargin;
    const std::vector<b2Vec2> quad = {ToMetres(low), ToMetres({high.x, low.y}), ToMetres(high),
                                      ToMetres({low.x, high.y})};
    b2FixtureDef fixture;
    fixture.density = definition.density;
    fixture.friction = definition.friction;
    fixture.restitution = definition.restitution;
    fixture.filter.categoryBits = static_cast<uint16_t>(body.CollisionCategory);
    fixture.filter.maskBits = static_cast<uint16_t>(body.CollideAgainst);
    for (const std::vector<b2Vec2>& fan : SplitConvexFans(quad)) {
        b2PolygonShape shape;
        shape.Set(fan.data(), int32(fan.size()));
        shape.m_radius = kBoxRadius;
        fixture.shape = &shape;
        b2Fixture* made = created->CreateFixture(&fixture);
        if (!body.MainFixture)
            body.MainFixture = made;
    }
    if (!body.MainFixture) {
        // No usable outline: the object still collides as a box of one tile's width.
        b2PolygonShape shape;
        shape.SetAsBox(0.5f, 0.5f);
        shape.m_radius = kBoxRadius;
        fixture.shape = &shape;
        body.MainFixture = created->CreateFixture(&fixture);
    }
    body.SetDetached(false);
    created->SetTransform(ToMetres(body.Position), body.Angle);
    body.PreviousPosition = body.DisplayPosition = body.Position;
    body.PreviousAngle = body.DisplayAngle = body.Angle;
    if (body.AngularVelocity != 0.0f) {
        created->SetAwake(true);
        created->SetAngularVelocity(body.AngularVelocity);
    }
}

void PhysicsSimulator::DestroyBodies(Entity& entity)
{
    PhysicsBody& body = entity.Body;
    if (!body.BoxBody)
        return;
    // Detaching copies the place into the stored values, which whoever still reads the entity then sees.
    body.SetDetached(true);
    m_world.Physics.GetBox2DWorld().DestroyBody(body.BoxBody);
    body.BoxBody = nullptr;
    body.MainFixture = nullptr;
    body.SetDetached(false);
}

void PhysicsSimulator::SetBlocking(GameObject& object, bool blocking)
{
    if (object.Body.MainFixture)
        object.Body.MainFixture->SetSensor(!blocking);
}

} // namespace vek
