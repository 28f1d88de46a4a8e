#pragma once

#include "engine/foundation/math/iVector2.h"

#include <vector>

namespace vek {

struct fpRect;

class Entity;
class GameObject;
class Simulator;
class World;
struct UpdateInfo;
struct UserInput;

// The battle's physics: bodies of the entities and the Box2D step. A stand-in until the physics rules
// exist: a game object gets one box body of its collision box, whose category bits are its definition's
// "CollisionType"; nothing is stepped. Its update, which also runs alone while a modal HUD menu holds the
// battle, is counted.
class PhysicsSimulator
{
public:
    PhysicsSimulator(Simulator& owner, World& world);
    PhysicsSimulator(const PhysicsSimulator&) = delete;
    PhysicsSimulator& operator=(const PhysicsSimulator&) = delete;

    void Update(const UpdateInfo&) { ++m_updates; }
    void Step(const UpdateInfo&) {}
    // What the frame queued for the bodies.
    void ApplyQueued() {}
    bool HandleInput(UserInput&) { return false; }

    // As the entity joins and leaves the world.
    void CreateBodies(Entity& entity);
    void DestroyBodies(Entity& entity);
    // A game object that does not block lets bodies and shots through its box (an open door).
    void SetBlocking(GameObject& object, bool blocking);
    // A new collision box (relative to the body) for the game object's body, as cover changes its height.
    void SetCollisionBox(GameObject& object, const fpRect& box);
    // The game objects with an interaction sensor in the tile, in the physics world's order; out is emptied
    // first.
    void FindInteractablesAtTile(iVector2 tile, std::vector<GameObject*>& out) const;

    int GetUpdateCount() const { return m_updates; }

private:
    World& m_world;
    int m_updates = 0;
};

} // namespace vek
