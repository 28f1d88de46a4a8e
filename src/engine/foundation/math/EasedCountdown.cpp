/*
 * Counts a remaining time down while running and feeds the fraction still left, not the fraction
 * elapsed, into the easing curve. A delay is simply extra remaining time above the duration, so no
 * separate delay state exists. Save and Load must keep the same field order.
 */
#include "engine/foundation/math/EasedCountdown.h"

#include "engine/foundation/math/Easing.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include <algorithm>
#include <cstdint>

namespace vek {

void EasedCountdown::Reset(float seconds)
{
    m_remaining = seconds;
    m_duration = seconds;
}

void EasedCountdown::Start()
{
    m_running = true;
    // Drops a leftover delay: 5 remaining of 3 becomes 3.
    m_remaining = std::min(m_remaining, m_duration);
}

void EasedCountdown::StartWithDelay(float delay)
{
    if (m_running)
        return;
    m_running = true;
    m_remaining += delay;
}

void EasedCountdown::Update(float dt)
{
    if (m_running && m_remaining > 0.0f)
        m_remaining -= dt;
}

float EasedCountdown::Evaluate() const
{
    if (m_duration <= 0.0f)
        return 1.0f;
    if (m_easing > kEasingZero)
        return 0.0f;
    // During a delay the ratio exceeds 1, as in 3 / 2 = 1.5, so the clamp holds the start value;
    // overshoot below 0 holds the end value.
    const float t = std::min(std::max(m_remaining / m_duration, 0.0f), 1.0f);
    return EvaluateEasing(m_easing, t);
}

void EasedCountdown::Save(OutputArchive& out) const
{
    out.WriteVarint(0);
    out.WriteBool(m_running);
    out.WriteRaw(m_remaining);
    out.WriteRaw(m_duration);
    out.WriteByte(static_cast<uint8_t>(m_easing));
}

void EasedCountdown::Load(InputArchive& in)
{
    in.ReadVersion(0);
    m_running = in.ReadBool();
    m_remaining = in.ReadFloat();
    m_duration = in.ReadFloat();
    m_easing = static_cast<int>(in.ReadU8());
}

} // namespace vek
