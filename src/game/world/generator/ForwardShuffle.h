#pragma once

#include "engine/foundation/math/Random.h"

#include <utility>
#include <vector>

namespace vek {

// Forward Fisher-Yates: position i swaps with one drawn from [i, n), the last position included, so n
// entries take n draws. Generation replays only when every shuffle draws exactly this way.
template <class T> void ShuffleForward(std::vector<T>& entries, Random& random)
{
    const int count = static_cast<int>(entries.size());
    for (int i = 0; i < count; ++i)
        std::swap(entries[i], entries[random.RangeInt(i, count)]);
}

} // namespace vek
