#pragma once

#include "engine/foundation/math/iVector2.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vek {

// One value per tile over a box of world tiles, for questions asked of many tiles of one area.
template <class T> class TileBox
{
public:
    // Covers the tiles from `low` to `high`, both included (none when high lies before low), each `fill`.
    void Reset(iVector2 low, iVector2 high, const T& fill)
    {
        m_low = low;
        m_size = {std::max(0, high.x - low.x + 1), std::max(0, high.y - low.y + 1)};
        m_values.assign(size_t(m_size.x) * size_t(m_size.y), fill);
    }
    // The tile's value; null outside the box.
    T* At(iVector2 tile)
    {
        const iVector2 at = tile - m_low;
        if (at.x < 0 || at.y < 0 || at.x >= m_size.x || at.y >= m_size.y)
            return nullptr;
        return &m_values[size_t(at.x) + size_t(at.y) * size_t(m_size.x)];
    }
    const T* At(iVector2 tile) const { return const_cast<TileBox*>(this)->At(tile); }

private:
    iVector2 m_low;
    iVector2 m_size;
    std::vector<T> m_values;
};

} // namespace vek
