#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"
#include "game/battle/physics/FixedStepClock.h"

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class b2Body;
class b2Contact;
class b2Fixture;

namespace vek {

class Entity;
class GameObject;
class GameObjectDefinition;
class Ladder;
class ShapeObject;
class PhysicalObject;
class PhysicsBody;
class PhysicsWorld;
class TileMap;
class Simulator;
class World;
struct UpdateInfo;
struct UserInput;

// The battle's physics: bodies of the entities, the fixed-step Box2D update with its interpolated display,
// the pushes of explosions and impulses, and the contact rules of loose debris. A game object gets one box
// body of its collision box, whose category bits are its definition's "CollisionType". Its update, which
// also runs alone while a modal HUD menu holds the battle, is counted.
class PhysicsSimulator : public b2ContactListener
{
public:
    static constexpr int kVelocityIterations = 6;
    static constexpr int kPositionIterations = 2;
    static constexpr uint32_t kActorKind = 1;
    static constexpr uint32_t kDebris = 512;
    static constexpr uint32_t kInterior = 1024;

    // Process-wide switches of the debug options; nothing in the game sets them, a developer's tool may.
    struct DebugFlags
    {
        // Box2D's shapes and bodies drawn over the view each frame.
        bool physics = false;
        // The loose bodies near the view are jolted once.
        bool shake = false;
    };
    static DebugFlags& GetDebugFlags();
    // Opaque magenta: awake bodies in the debug displays.
    static uint32_t GetAwakeColour();

    PhysicsSimulator(Simulator& owner, World& world);
    ~PhysicsSimulator() override;
    PhysicsSimulator(const PhysicsSimulator&) = delete;
    PhysicsSimulator& operator=(const PhysicsSimulator&) = delete;

    // Rebuilds the world's always-animate list: what lies near the view or near a moved ship's view, the
    // actor whose turn it is and every busy actor.
    void Update(const UpdateInfo&);
    // Whole Box2D steps for the frame's time, then the loose objects' display between the last two.
    void Step(const UpdateInfo& info);
    // Applies and empties the explosions and impulses queued during the frame.
    void ApplyQueued();
    bool HandleInput(UserInput&) { return false; }

    // As the entity joins and leaves the world.
    void CreateBodies(Entity& entity);
    void DestroyBodies(Entity& entity);
    // A Box2D body in the physics world for the entity, static unless dynamic, at the position with the
    // velocity (pixels), angle and spin; it becomes the entity's body.
    static b2Body* CreateBody(PhysicsWorld& physics, Entity& entity, fpVector2 position, fpVector2 velocity,
                              bool dynamic, bool bullet, float angle, float angularVelocity);
    // A game object that does not block lets bodies and shots through its box (an open door).
    void SetBlocking(GameObject& object, bool blocking);
    // New bounds (pixels from the position) for the entity; its main fixture becomes a box over them grown
    // by the margin, with the old fixture's material, filter, sensor flag and user data.
    void ReplaceMainFixture(Entity& entity, const fpRect& bounds);
    // A new collision box (pixels from the position) for the game object, as cover changes its height; a body
    // made without one (an actor whose definition names none) gets one of its own kind.
    void SetCollisionBox(GameObject& object, const fpRect& box);
    // Sets (or clears) kind bits of the entity's body and of its main fixture's category.
    void SetCollisionCategory(Entity& entity, uint32_t kinds, bool set);
    // With "DisabledRemovesCollision" the object's kinds are its definition's while it is enabled and
    // "background_object" while it is not; whoever enables or disables it calls this.
    void ApplyEnabledCollision(GameObject& object);
    // The ship's hull chains on its own body and on every ship body that carried copies of them.
    void BuildHull(TileMap& ship);
    // Copies the ship's hull chains onto the other ship's body, placed where the ship lies.
    void CopyHull(TileMap& ship, TileMap& other);
    // Takes the copies of the ship's hull chains off every other ship.
    void RemoveHullCopies(TileMap& ship);

    // Pushes the dynamic bodies of the kinds within the radius (pixels) away from the centre, falling off
    // by the easing code, and spins every body within it at random.
    void Explode(fpVector2 centre, uint32_t kinds, int easing, bool queue, float radius, float strength);
    // Jolts the dynamic bodies of the kinds near the view by the push (pixels), each turned at random.
    void ShakeLooseBodies(fpVector2 push, uint32_t kinds);
    // Pushes the entity's dynamic body by an impulse in pixels at a point in pixels.
    void ApplyImpulse(Entity& entity, fpVector2 impulse, fpVector2 point, bool queue);
    struct QueuedImpulse
    {
        uint32_t entityId = 0;
        fpVector2 impulse;
        fpVector2 point;
    };
    // The impulses waiting for ApplyQueued, in the order they came.
    const std::vector<QueuedImpulse>& GetQueuedImpulses() const { return m_impulses; }

    // Spatial questions in pixels; a tile is the rectangle (120 x, 60 y, 120, 60). A body with two
    // matching fixtures is listed twice.
    bool QueryEntitiesInRect(const fpRect& rect, uint32_t kinds, std::vector<Entity*>& out) const;
    bool CollectActorsInRect(const fpRect& rect, std::vector<Entity*>& out) const;
    // The first entity of the kinds whose own tile is the tile, other than `excluded`; its id or 0.
    bool FindEntityAtTile(iVector2 tile, uint32_t kinds, uint32_t excluded, uint32_t& id) const;
    bool FindEntityOnTile(iVector2 tile, uint32_t kinds, uint32_t& id) const;
    bool QueryTile(iVector2 tile, uint32_t kinds) const;
    Entity* FindActorOnTile(iVector2 tile) const;
    // The game objects whose interaction area meets the rectangle, each once. One whose definition asks
    // for it counts only while the centre of its box lies within the rectangle's columns.
    void FindInteractablesInRect(const fpRect& rect, std::vector<GameObject*>& out) const;
    void FindInteractablesAtTile(iVector2 tile, std::vector<GameObject*>& out) const;
    // A door stands on the tile, open or not; or a living actor other than `excluded`; or the tile's cell
    // is blocked without a slope.
    bool IsTileOccupied(iVector2 tile, const Entity* excluded) const;
    // Whether the tile an object of the definition would take at the position is occupied.
    bool IsTileBlockedAt(fpVector2 position, const GameObjectDefinition& definition) const;

    int GetUpdateCount() const { return m_updates; }
    const FixedStepClock& GetClock() const { return m_clock; }

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    // Hard knocks of loose objects play their collision sound.
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    // How loud a knock of the impulse is between the definition's quiet and loud thresholds.
    static float ImpactVolume(float impulse, fpVector2 threshold);

private:
    struct QueuedExplosion
    {
        fpVector2 centre;
        float radius = 0.0f;
        float strength = 0.0f;
        uint32_t kinds = 0;
        int easing = 0;
    };
    using FixturePair = std::pair<const b2Fixture*, const b2Fixture*>;

    void CreatePhysicalBody(PhysicalObject& object);
    void CreateShipBody(TileMap& ship);
    // The object's outline, else its box grown by its margin; pixels from its position.
    static std::vector<std::vector<fpVector2>> OutlinePolygons(const PhysicalObject& object);
    // Marks an object whose outline crosses a ship's walls as embedded; it fades unless it has a
    // replacement.
    void CheckEmbedded(PhysicalObject& object, const std::vector<std::vector<fpVector2>>& polygons);
    // Joins the object to where each of its ropes hangs from, found straight above the rope's end.
    void HangRopes(PhysicalObject& object);
    static fpVector2 RopeEnd(const PhysicsBody& body, fpVector2 attach);
    void CreateGameObjectBody(GameObject& object);
    void CreateLadderBody(Ladder& ladder);
    void CreateShapeBody(ShapeObject& shape);
    // A static body at the entity's place whose user data is the entity.
    b2Body* CreateStaticBody(Entity& entity);
    // A box fixture over a rectangle in pixels from the body's position.
    static b2Fixture* AddBox(b2Body& body, const fpRect& pixels, float friction, float density, bool sensor,
                             uint32_t category);
    // The distinct Box2D bodies of the entities, into m_bodies: a body with several matching fixtures
    // is pushed once.
    void CollectBodies(const std::vector<Entity*>& entities);
    void PlayImpactSound(Entity& entity, fpVector2 point, float impulse);
    // The loose object of a body that Box2D moves: a sleeping body stays where it went to sleep.
    static PhysicalObject* MovingObjectOf(b2Body& body);
    void RememberTransforms();
    // The moving loose objects' display between their last two steps, and their ropes' lower ends.
    void UpdateLooseDisplay(float alpha);
    // Counts down the fades of the loose objects that are not replaced once still; a finished one goes.
    void UpdateFading(float dt);
    // Debris that has come to rest becomes the game object its definition names.
    void ReplaceStillObjects();
    // Box2D's shapes and the bodies' places over the view, for one frame.
    void DrawDebug();
    // Hanging things near the view swing in a slow wave across the ship.
    void SwayHangingBodies(float step, double time);
    // Where a loose object is drawn: between its last two steps, by the leftover share of a step.
    static void InterpolateDisplay(PhysicsBody& body, float alpha);
    // Whether debris touching the hull passes through it: out of a wall it was spawned in, or a grate.
    bool PassesHull(b2Body& debris);
    static FixturePair PairOf(const b2Contact& contact);

    Simulator& m_owner;
    World& m_world;
    FixedStepClock m_clock;
    std::vector<QueuedExplosion> m_explosions;
    std::vector<QueuedImpulse> m_impulses;
    std::vector<b2Body*> m_bodies;
    // The ids of the loose objects without a replacement, from their body's making to its end.
    std::vector<uint32_t> m_fading;
    // Physical objects that a game object replaces once they rest, and the ones found still this step.
    std::vector<uint32_t> m_replacing;
    std::vector<uint32_t> m_stillIds;
    // Box2D enables every contact again before each step: the pairs that pass stay listed until they part.
    std::set<FixturePair> m_passing;
    int m_updates = 0;
};

} // namespace vek
