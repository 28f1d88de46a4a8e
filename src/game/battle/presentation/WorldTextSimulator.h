#pragma once

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// Floats the battle's world texts. A stand-in until world texts exist: it shows none.
class WorldTextSimulator
{
public:
    WorldTextSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
};

} // namespace vek
