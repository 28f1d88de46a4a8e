#pragma once

#include "game/definitions/encounters/EventDefinition.h"

#include <vector>

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// Runs the level events of the mission: the end game, objective completions, sounds and banners. The other
// kinds wait for the simulators that own them and are logged.
class EscalationSimulator
{
public:
    EscalationSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world) {}

    void Update(const UpdateInfo&) {}
    // In list order; types outside the table are skipped. Every action handed in is kept in `ranActions`
    // for whoever looks.
    void RunEventActions(const std::vector<EventDefinition>& actions);

    std::vector<EventDefinition> ranActions;

private:
    Simulator& m_owner;
    World& m_world;
};

} // namespace vek
