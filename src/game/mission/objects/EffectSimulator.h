#pragma once

#include <string>
#include <vector>

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// Starts, stops and attaches the battle's effects. A stand-in until effects are driven.
class EffectSimulator
{
public:
    EffectSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
    // A level event such as "alarm", "dock" or "undock"; kept in order until effects answer them.
    void TriggerEvent(const std::string& eventName) { triggeredEvents.push_back(eventName); }

    std::vector<std::string> triggeredEvents;
};

} // namespace vek
