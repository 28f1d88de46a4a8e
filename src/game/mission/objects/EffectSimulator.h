#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <string>
#include <vector>

namespace vek {

class Effect;
class Entity;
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
    // The effect follows the entity at the bone (notes the carrier until effects are driven).
    static void AttachEffect(Effect& effect, const Entity& carrier, const_string_ref bone);

    std::vector<std::string> triggeredEvents;
};

} // namespace vek
