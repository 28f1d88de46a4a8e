#pragma once

#include <string_view>

namespace vek {

// The eight compass directions double as the alignment codes of a box inside a rectangle; 0 centres it.
enum CompassDirectionEnum : int
{
    kCompassCentre = 0,
    kCompassNorth = 1,
    kCompassNorthEast = 2,
    kCompassEast = 3,
    kCompassSouthEast = 4,
    kCompassSouth = 5,
    kCompassSouthWest = 6,
    kCompassWest = 7,
    kCompassNorthWest = 8,
};

// "n", "ne", ... "nw" (lower case only); any other text gives kCompassCentre.
int ParseCompassDirection(std::string_view name);

} // namespace vek
