#pragma once

#include <vector>

namespace vek {

class Simulator;
struct EventDefinition;
class World;
struct UpdateInfo;

// Runs the level events of the mission: the end game, objective completions, sounds and banners. The other
// kinds wait for the simulators that own them and are logged.
class EscalationSimulator
{
public:
    EscalationSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world) {}

    void Update(const UpdateInfo&) {}
    // In list order; types outside the table are skipped.
    void RunEventActions(const std::vector<EventDefinition>& actions);

private:
    Simulator& m_owner;
    World& m_world;
};

} // namespace vek
