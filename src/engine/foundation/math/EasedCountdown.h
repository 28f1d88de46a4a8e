#pragma once

namespace vek {

class InputArchive;
class OutputArchive;

// A countdown in seconds whose value runs through an easing curve, for fades, pulses and tweens. The
// eased input runs from 1 at the start to 0 at the end.
class EasedCountdown
{
public:
    // Stopped, with `seconds` remaining out of `seconds`, linear easing.
    explicit EasedCountdown(float seconds = 0.0f) : m_remaining(seconds), m_duration(seconds) {}

    // Running state and easing stay.
    void Reset(float seconds);
    // Never starts with more than the duration remaining.
    void Start();
    // Adds the delay only when stopped; a running countdown is left alone.
    void StartWithDelay(float delay);
    // May take the remaining time below 0.
    void Update(float dt);

    bool IsRunning() const { return m_running; }
    bool IsFinished() const { return m_running && m_remaining <= 0.0f; }
    float Remaining() const { return m_remaining; }
    float Duration() const { return m_duration; }
    int Easing() const { return m_easing; }
    // An EasingType code.
    void SetEasing(int easing) { m_easing = easing; }

    // 1 without a duration; otherwise the easing of remaining / duration clamped to [0, 1].
    float Evaluate() const;

    void Save(OutputArchive& out) const;
    void Load(InputArchive& in);

private:
    bool m_running = false;
    float m_remaining = 0.0f;
    float m_duration = 0.0f;
    int m_easing = 0;
};

} // namespace vek
