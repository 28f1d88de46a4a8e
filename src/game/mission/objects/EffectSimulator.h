#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

class Effect;
class Entity;
class Simulator;
class World;
struct UpdateInfo;

// Starts, stops and attaches the battle's effects. Until effects are driven it only carries attached
// effects along and keeps the level events.
class EffectSimulator
{
public:
    EffectSimulator(Simulator&, World& world) : m_world(world) {}

    // Moves each attached effect to its carrier; an attachment whose effect or carrier is gone is dropped.
    void Update(const UpdateInfo&);
    // A level event such as "alarm", "dock" or "undock"; kept in order until effects answer them.
    void TriggerEvent(const std::string& eventName) { triggeredEvents.push_back(eventName); }
    // The effect follows the carrier (at the bone, once characters draw it) from now on, replacing an earlier
    // attachment. The effect itself keeps the carrier and bone, so a saved battle keeps them.
    void AttachEffect(Effect& effect, const Entity& carrier, const_string_ref bone = {});
    void DetachEffect(uint32_t effectId);
    // 0 when the effect is not attached.
    uint32_t GetCarrier(uint32_t effectId) const;

    std::vector<std::string> triggeredEvents;

private:
    Effect* FindEffect(uint32_t effectId) const;

    World& m_world;
    // The effects attached since the battle began, so the update need not walk every entity.
    std::vector<uint32_t> m_attached;
};

} // namespace vek
