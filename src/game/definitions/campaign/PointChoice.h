#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vek {

// Which candidate point a placement rule takes (an encounter's evacuation point).
enum PointChoice : int32_t
{
    kPointFarthest = 0,
    kPointDeepest = 1,
    kPointRandom = 2,
};

// "farthest" or "" give farthest, "random" random, every other word deepest.
PointChoice ParsePointChoice(std::string_view text);
// The word of the value; "" for a number outside the table.
std::string PointChoiceToString(int32_t choice);

} // namespace vek
