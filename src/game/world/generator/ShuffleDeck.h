#pragma once

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/math/Random.h"
#include "game/world/generator/ForwardShuffle.h"

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace vek {

// The weight of a card in a refill by its place b in the previous cycle (1 for the first dealt, near 0 for
// the last): 0 below 0, 1 from 0.5, a smooth step between.
float ShuffleDeckWeight(float b);

// Deals every card once per cycle; a new cycle tends to deal last what the previous one dealt last, so
// the card that closed a cycle never opens the next one when there are two or more.
template <class T> class ShuffleDeck
{
public:
    // `what` names the deck in the error of a draw from no cards.
    ShuffleDeck(std::vector<T> cards, Random& random, std::string what)
        : m_cards(std::move(cards)), m_order(m_cards.size()), m_what(std::move(what))
    {
        std::iota(m_order.begin(), m_order.end(), 0);
        ShuffleForward(m_order, random);
        m_pool = m_order;
    }

    size_t Size() const { return m_cards.size(); }

    const T& Draw(Random& random)
    {
        if (m_cards.empty())
            throw CheckReleaseError("Cannot draw from " + m_what + ": the list is empty.");
        if (m_position >= m_cards.size())
            Refill(random);
        return m_cards[m_order[m_position++]];
    }

    void Refill(Random& random)
    {
        std::swap(m_pool, m_order);
        m_order.clear();
        m_position = 0;
        const float count = static_cast<float>(m_cards.size());
        while (!m_pool.empty()) {
            float total = 0.0f;
            for (size_t i = 0; i < m_pool.size(); ++i)
                total += Weight(i, count);
            const float r = random.RangeFloat(0.0f, total);
            size_t chosen = m_pool.size() - 1; // when rounding leaves the running sum short of r
            float sum = 0.0f;
            for (size_t i = 0; i < m_pool.size(); ++i) {
                sum += Weight(i, count);
                if (sum >= r) {
                    chosen = i;
                    break;
                }
            }
            m_order.push_back(m_pool[chosen]);
            m_pool.erase(m_pool.begin() + static_cast<std::ptrdiff_t>(chosen));
        }
    }

private:
    static float Weight(size_t poolIndex, float count)
    {
        return ShuffleDeckWeight((count - 1.0f - static_cast<float>(poolIndex)) / count);
    }

    std::vector<T> m_cards;
    std::vector<int32_t> m_order; // card indices of the current cycle
    std::vector<int32_t> m_pool;  // scratch of a refill: the previous cycle's order
    size_t m_position = 0;
    std::string m_what;
};

} // namespace vek
