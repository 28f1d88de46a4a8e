#pragma once

#include <cstdint>
#include <string_view>

namespace vek {

// The sides of a hull a decal may sit on: one bit per compass direction.
enum HullDirectionBits : uint32_t
{
    kHullWest = 1,
    kHullNorth = 2,
    kHullEast = 4,
    kHullSouth = 8,
    kHullNorthWest = 16,
    kHullNorthEast = 32,
    kHullSouthEast = 64,
    kHullSouthWest = 128,
};

// Items separated by ',', ':' or ';', each compared exactly ("w", "n", "e", "s", "nw", "ne", "se", "sw");
// items that match no name, spaced ones included, add nothing.
uint32_t ParseHullDirections(std::string_view text);

} // namespace vek
