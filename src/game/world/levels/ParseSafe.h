#pragma once

#include <cstdint>
#include <string_view>

namespace vek::ParseSafe {

// An unsigned number read as a stream extracts it (leading white space skipped, a leading '-' wraps),
// when nothing but white space follows; else the default.
uint32_t Parse(std::string_view text, uint32_t defaultValue);

} // namespace vek::ParseSafe
