#pragma once

#include <cstdint>
#include <vector>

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
    // The round timers of the objects. A stand-in until the object timers exist: no object has one.
    void TickRoundTimers() {}
    // A wave of the tier aboard the ship; the units spent. A stand-in until the spawning rules exist: it
    // notes the wave and spends nothing.
    float SpawnReinforcements(int32_t tier, uint32_t /*tileMapId*/, int32_t /*priority*/, float /*budget*/)
    {
        reinforcementWaves.push_back(tier);
        return 0.0f;
    }

    std::vector<int32_t> reinforcementWaves;

private:
    Simulator& m_owner;
    World& m_world;
};

} // namespace vek
