/*
 * Finds a direction's code from its place in a table, whose order must match the enum: "e" at
 * index 2 gives 3.
 */
#include "engine/foundation/math/CompassDirection.h"

#include <array>

namespace vek {

int ParseCompassDirection(std::string_view name)
{
    static constexpr std::array<std::string_view, 8> kNames = {"n", "ne", "e", "se", "s", "sw", "w", "nw"};
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name)
            return static_cast<int>(i) + 1;
    }
    return kCompassCentre;
}

} // namespace vek
