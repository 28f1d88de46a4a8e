#pragma once

namespace vek {

class Projectile;
class Simulator;
class World;
struct UpdateInfo;

// Flies the battle's shots. A stand-in until projectiles fly: it moves none.
class ProjectileSimulator
{
public:
    ProjectileSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
    // For every shot the entity simulator removes; a silent removal ends no flight.
    void OnProjectileRemoved(Projectile&, bool /*silent*/) {}
};

} // namespace vek
