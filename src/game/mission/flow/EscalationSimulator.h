#pragma once

#include <vector>

namespace vek {

class Simulator;
struct EventDefinition;
class World;
struct UpdateInfo;

// Fires the encounter's events whose conditions hold. A stand-in until the mission flow exists.
class EscalationSimulator
{
public:
    EscalationSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
    // Logs the actions it cannot run yet.
    void RunEventActions(const std::vector<EventDefinition>& actions);
};

} // namespace vek
