/*
 * Finds the highest set bit by looking up the topmost non-zero byte in a table and adding that
 * byte's bit offset.
 */
#include "engine/foundation/math/FloorLog2.h"

#include <array>

namespace vek {

namespace {

constexpr std::array<int8_t, 256> kByteLog2 = [] {
    std::array<int8_t, 256> table{};
    // The -1 makes table[1] = 0, and each halving drops one bit: table[5] = table[2] + 1 = 2.
    table[0] = -1;
    for (int i = 1; i < 256; ++i)
        table[i] = static_cast<int8_t>(table[i / 2] + 1);
    return table;
}();

} // namespace

int FloorLog2(uint32_t value)
{
    if (value >> 24)
        return kByteLog2[value >> 24] + 24;
    if (value >> 16)
        return kByteLog2[value >> 16] + 16;
    if (value >> 8)
        return kByteLog2[value >> 8] + 8;
    return kByteLog2[value];
}

} // namespace vek
