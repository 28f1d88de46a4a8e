#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace vek::detail {

// Slot counts of the engine's open-addressing tables.
inline constexpr std::array<uint64_t, 40> kHashPrimes = {
    7,        11,        17,        29,        37,        53,         67,         79,
    97,       131,       193,       257,       389,       521,        769,        1031,
    1543,     2053,      3079,      6151,      12289,     24593,      49157,      98317,
    196613,   393241,    786433,    1572869,   3145739,   6291469,    12582917,   25165843,
    50331653, 100663319, 201326611, 402653189, 805306457, 1610612741, 3221225473, 4294967291};

// The smallest table prime not below `wanted`, the largest when none is.
inline size_t SmallestHashPrimeAtLeast(size_t wanted)
{
    const auto it = std::lower_bound(kHashPrimes.begin(), kHashPrimes.end(), wanted);
    return static_cast<size_t>(it == kHashPrimes.end() ? kHashPrimes.back() : *it);
}

} // namespace vek::detail
