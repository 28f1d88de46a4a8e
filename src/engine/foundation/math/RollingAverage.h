#pragma once

#include <cstddef>
#include <vector>

namespace vek {

// Mean of the last N samples, for timing displays and similar smoothing. Not thread-safe.
class RollingAverage
{
public:
    explicit RollingAverage(size_t capacity);

    void Add(float sample);
    // 0 while nothing has been added.
    float Average() const { return m_filled == 0 ? 0.0f : m_sum / static_cast<float>(m_filled); }
    void Reset();

    const std::vector<float>& Samples() const { return m_samples; }
    size_t Filled() const { return m_filled; }
    float Sum() const { return m_sum; }

private:
    std::vector<float> m_samples;
    size_t m_filled = 0;
    float m_sum = 0.0f;
    size_t m_index = 0;
};

} // namespace vek
