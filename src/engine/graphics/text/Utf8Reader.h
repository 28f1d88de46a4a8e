#pragma once

#include <cstdint>
#include <string_view>

namespace vek {

constexpr uint32_t kReplacementCharacter = 0xFFFD;

// The code point at pos, moving pos past it. An invalid or cut-off sequence reads as U+FFFD and moves by
// one byte, so a reader never passes the end of the text. pos must be below text.size().
uint32_t ReadCodePoint(std::string_view text, size_t& pos);

} // namespace vek
