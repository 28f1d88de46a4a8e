#pragma once

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// The evacuation of the crew at a mission's end. A stand-in until the mission flow exists.
class EvacSimulator
{
public:
    EvacSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
};

} // namespace vek
