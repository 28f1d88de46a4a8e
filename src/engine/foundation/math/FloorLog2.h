#pragma once

#include <cstdint>

namespace vek {

// Index of the highest set bit; -1 for 0.
int FloorLog2(uint32_t value);

} // namespace vek
