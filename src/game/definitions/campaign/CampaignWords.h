#pragma once

#include <cstdint>
#include <string_view>

// Word parsers of the campaign's definitions, exact and case-sensitive.
namespace vek {

// The corner of the screen a label hangs from.
enum class ScreenCorner : int32_t
{
    BottomRight = 0,
    BottomLeft = 1,
    TopRight = 2,
    TopLeft = 3,
};

enum class EncounterKind : int32_t
{
    None = 0,
    Zarpo = 1, // a boarding mission
    Bar = 2,
};

// "BottomLeft", "TopRight", "TopLeft"; any other word is BottomRight.
ScreenCorner ParseScreenCorner(std::string_view word);
// "zarpo", "bar"; any other word is None.
EncounterKind ParseEncounterKind(std::string_view word);

} // namespace vek
