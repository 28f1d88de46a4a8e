#pragma once

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// The zones the party must reach. A stand-in until zones exist: it announces and completes none.
class ZoneSimulator
{
public:
    ZoneSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
};

} // namespace vek
