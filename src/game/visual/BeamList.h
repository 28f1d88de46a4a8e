#pragma once

#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace vek {

class World;

// A beam between two entities' body centres, fading out once the world stops listing its pair.
struct Beam
{
    uint32_t sourceId = 0;
    uint32_t targetId = 0;
    fpVector2 start;
    fpVector2 end;
    float age = 0.0f;
    // Seconds since the world stopped listing the pair.
    float fade = 0.0f;
};

// The beams the renderer shows, kept in the world's (source, target) order and merged with the world's
// pairs every frame.
class BeamList
{
public:
    // Longer unlisted than this, a beam is gone.
    static constexpr float kFadeTime = 0.15f;

    // The world's pairs must be ascending, by source then target. A pair listed again is shown at full
    // strength and keeps its age.
    void Update(const World& world, float dt);

    const std::vector<Beam>& GetBeams() const { return m_beams; }

private:
    std::vector<Beam> m_beams;
    // The merge's output, kept between frames.
    std::vector<Beam> m_merged;
};

} // namespace vek
