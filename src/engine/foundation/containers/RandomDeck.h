#pragma once

#include "engine/foundation/math/Random.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace vek {

// A weighted deck drawn without replacement: every entry comes up once per round, with a chance in
// proportion to its weight among those not drawn yet; the next round begins once all are drawn. One thread
// at a time.
template <class T> class RandomDeck
{
public:
    void Add(T value, float weight)
    {
        m_entries.push_back({std::move(value), weight});
        m_total += weight;
        m_remaining += weight;
    }

    size_t Size() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }

    // The deck must not be empty.
    const T& Draw(Random& random)
    {
        if (m_cursor >= m_entries.size()) {
            m_cursor = 0;
            m_remaining = m_total;
        }
        const float r = random.RangeFloat(0.0f, m_remaining);
        // Rounding can leave r above the last sum: the first entry of the whole list is taken then.
        size_t chosen = 0;
        float sum = 0.0f;
        for (size_t i = m_cursor; i < m_entries.size(); ++i) {
            sum += m_entries[i].weight;
            if (r <= sum) {
                chosen = i;
                break;
            }
        }
        m_remaining -= m_entries[chosen].weight;
        std::swap(m_entries[chosen], m_entries[m_cursor]);
        return m_entries[m_cursor++].value;
    }

private:
    struct Entry
    {
        T value;
        float weight;
    };

    std::vector<Entry> m_entries;
    // The entries before the cursor are the ones drawn in this round.
    size_t m_cursor = 0;
    float m_total = 0.0f;
    float m_remaining = 0.0f;
};

} // namespace vek
