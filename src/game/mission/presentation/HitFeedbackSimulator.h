#pragma once

#include <cstdint>

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// The flash and the shake of an entity that was hit, kept in the world's hit-flash and hit-shake lists for
// the renderer; one entry per entity in each.
class HitFeedbackSimulator
{
public:
    HitFeedbackSimulator(Simulator&, World& world) : m_world(world) {}

    // Starts the entity's flash, or starts a running one over; a duration of 0 or less is ignored.
    void Flash(uint32_t entityId, float duration);
    // Starts the entity's shake, or starts a running one over; ignored unless the amplitude (pixels) and the
    // duration (seconds) are both above 0.
    void Shake(uint32_t entityId, int32_t easing, float amplitude, float duration);
    // Counts both lists down; an entry leaves on the frame its time runs out, or once its entity is gone.
    // A shake's offset is its amplitude eased by the time left, in a direction drawn from the global
    // generator.
    void Update(const UpdateInfo& frame);

private:
    World& m_world;
};

} // namespace vek
