#pragma once

#include <string>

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
    // A level event such as "alarm", "dock" or "undock".
    void TriggerEvent(const std::string& /*eventName*/) {}
};

} // namespace vek
