#pragma once

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// Loot containers and pickups. A stand-in until loot exists.
class LootSimulator
{
public:
    LootSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
};

} // namespace vek
