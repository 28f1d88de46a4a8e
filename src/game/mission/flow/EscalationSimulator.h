#pragma once

#include "game/definitions/encounters/EventDefinition.h"

#include <vector>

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
    // Logs the actions it cannot run yet, and keeps them in `ranActions` for whoever looks.
    void RunEventActions(const std::vector<EventDefinition>& actions);

    std::vector<EventDefinition> ranActions;
};

} // namespace vek
