/*
 * Reads one unsigned number from a text, giving the caller's default when extraction fails or
 * other text follows.
 */
#include "game/world/ParseSafe.h"

#include <sstream>
#include <string>

namespace vek::ParseSafe {

uint32_t Parse(std::string_view text, uint32_t defaultValue)
{
    std::istringstream stream{std::string(text)};
    uint32_t value = 0;
    if (!(stream >> value))
        return defaultValue;
    // Blanks may follow: "12 " gives 12, "12x" the default.
    stream >> std::ws;
    return stream.eof() ? value : defaultValue;
}

} // namespace vek::ParseSafe
