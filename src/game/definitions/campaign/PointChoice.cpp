/*
 * Maps placement words to PointChoice values and back, using the enum value as the index into the
 * word array.
 */
#include "game/definitions/campaign/PointChoice.h"

#include <array>

namespace vek {

namespace {

constexpr std::array<std::string_view, 3> kPointChoiceWords = {"farthest", "deepest", "random"};

} // namespace

PointChoice ParsePointChoice(std::string_view text)
{
    if (text.empty() || text == kPointChoiceWords[kPointFarthest])
        return kPointFarthest;
    if (text == kPointChoiceWords[kPointRandom])
        return kPointRandom;
    // Reached by "deepest" and by unknown words alike, so a misspelt "farthest" gives deepest, not
    // the empty text's default.
    return kPointDeepest;
}

std::string PointChoiceToString(int32_t choice)
{
    if (choice < 0 || choice >= static_cast<int32_t>(kPointChoiceWords.size()))
        return "";
    return std::string(kPointChoiceWords[choice]);
}

} // namespace vek
