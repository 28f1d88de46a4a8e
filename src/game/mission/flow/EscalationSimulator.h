#pragma once

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// Fires the encounter's events whose conditions hold. A stand-in until the mission flow exists.
class EscalationSimulator
{
public:
    EscalationSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
};

} // namespace vek
