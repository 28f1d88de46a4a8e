#pragma once

#include <cstdint>

namespace vek {

class GameObject;
class Simulator;
class World;
struct DamageInfo;
struct UpdateInfo;
struct UserInput;

// Who dealt a hit and how much of its damage counts.
struct HitSource
{
    uint32_t AttackerId = 0; // 0 for none
    float DamageScale = 1.0f;
};

// Hits, damage and the rules that keep game objects alive or remove them. A stand-in until those exist: a
// hit takes its Amount off the hit points, and an actor that lost some is told so.
class GameObjectSimulator
{
public:
    GameObjectSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world) {}

    void Update(const UpdateInfo&) {}
    bool HandleInput(UserInput&) { return false; }
    // For every game object the entity simulator removes, silently or not.
    void OnObjectDestroyed(GameObject&, bool /*silent*/) {}
    // Nothing for an id that is no game object.
    void ApplyHit(uint32_t targetId, const DamageInfo& damage, const HitSource& source);

private:
    Simulator& m_owner;
    World& m_world;
};

} // namespace vek
