#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vek {

// The cache key of a texture name: '\' becomes '/', a leading "./" or "/" is dropped, "//" collapses, one
// trailing ".png" or ".ogt" (any case) is dropped, ASCII letters are lower-cased. None for a name that is
// empty, has a "." or ".." segment, holds a control character or exceeds 255 bytes.
std::optional<std::string> NormaliseTextureName(std::string_view name);

} // namespace vek
