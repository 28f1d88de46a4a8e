/*
 * Converts a separated list of short direction names into a bit mask, cutting the text at each
 * separator and adding the bit that the name table pairs with the piece.
 */
#include "game/definitions/encounters/HullDirections.h"

#include <array>
#include <utility>

namespace vek {
namespace {

constexpr std::array<std::pair<std::string_view, uint32_t>, 8> kDirectionNames{{
    {"w", kHullWest},
    {"n", kHullNorth},
    {"e", kHullEast},
    {"s", kHullSouth},
    {"nw", kHullNorthWest},
    {"ne", kHullNorthEast},
    {"se", kHullSouthEast},
    {"sw", kHullSouthWest},
}};

uint32_t DirectionBit(std::string_view item)
{
    for (const auto& [name, bit] : kDirectionNames)
        if (item == name)
            return bit;
    return 0;
}

} // namespace

uint32_t ParseHullDirections(std::string_view text)
{
    uint32_t directions = 0;
    // For "n,se" the first pass adds 2 and the second 64, giving 66. Without a further separator,
    // end is npos and substr takes the rest.
    while (!text.empty()) {
        const size_t end = text.find_first_of(",:;");
        directions |= DirectionBit(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return directions;
}

} // namespace vek
