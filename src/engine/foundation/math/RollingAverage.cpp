/*
 * Keeps the latest samples in a ring with a running sum, so adding costs constant time apart from
 * one full re-sum per round.
 */
#include "engine/foundation/math/RollingAverage.h"

#include "engine/foundation/settings/CheckReleaseError.h"

#include <algorithm>
#include <numeric>

namespace vek {

RollingAverage::RollingAverage(size_t capacity) : m_samples(capacity, 0.0f)
{
    VEK_CHECK(capacity > 0, "RollingAverage needs room for one sample");
}

void RollingAverage::Add(float sample)
{
    const size_t i = m_index;
    // Unused slots hold 0, so the first round subtracts nothing. With slots 2 and 4 full and a new
    // 6 at index 0, the sum goes from 6 to 10.
    m_sum = m_sum - m_samples[i] + sample;
    m_samples[i] = sample;
    m_index = i + 1;
    m_filled = std::max(m_filled, i + 1);
    if (m_index == m_samples.size()) {
        m_index = 0;
        // The running updates drift; one exact sum per round removes it.
        m_sum = std::accumulate(m_samples.begin(), m_samples.end(), 0.0f);
    }
}

void RollingAverage::Reset()
{
    std::fill(m_samples.begin(), m_samples.end(), 0.0f);
    m_filled = 0;
    m_sum = 0.0f;
    m_index = 0;
}

} // namespace vek
