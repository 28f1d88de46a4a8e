#include "game/battle/physics/FixedStepClock.h"

#include <cmath>

namespace vek {

int FixedStepClock::Advance(float dt)
{
    m_clock += dt;
    const float available = dt + m_leftover;
    m_leftover = std::fmod(available, kStep);
    // From the same remainder, so that the count and the leftover never disagree at a step's edge.
    return static_cast<int>(std::lround((available - m_leftover) / kStep));
}

} // namespace vek
