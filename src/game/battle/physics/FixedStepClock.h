#pragma once

namespace vek {

// Cuts frame times into whole physics steps of a fixed length and keeps what is left for the next frame.
// The leftover, as a fraction of a step, is how far the display lies between the last two steps.
class FixedStepClock
{
public:
    static constexpr float kStep = 0.033427488f;

    // The number of whole steps that this frame completes.
    int Advance(float dt);

    float GetLeftover() const { return m_leftover; }
    double GetClock() const { return m_clock; }
    float GetAlpha() const { return m_leftover / kStep; }
    // The running time of sub-step `index` of `count` when the frame ends at `frameTime`.
    double SubStepTime(double frameTime, int index, int count) const
    {
        return frameTime - m_leftover - double(count - 1 - index) * kStep;
    }

private:
    float m_leftover = 0.0f;
    double m_clock = 0.0;
};

} // namespace vek
