#pragma once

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
    // The effect follows the carrier's place from now on, replacing an earlier attachment.
    void AttachEffect(Effect& effect, Entity& carrier);
    void DetachEffect(uint32_t effectId);
    // 0 when the effect is not attached.
    uint32_t GetCarrier(uint32_t effectId) const;

    std::vector<std::string> triggeredEvents;

private:
    struct Attachment
    {
        uint32_t effectId = 0;
        uint32_t carrierId = 0;
    };

    World& m_world;
    std::vector<Attachment> m_attachments;
};

} // namespace vek
