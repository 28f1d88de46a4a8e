#include "game/world/levels/ParseSafe.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace vek::ParseSafe {

uint32_t Parse(std::string_view text, uint32_t defaultValue)
{
    // Level files hold many short ids; nine digits alone cannot overflow, so they skip the stream.
    if (!text.empty() && text.size() <= 9 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        uint32_t value = 0;
        for (const char c : text)
            value = value * 10 + static_cast<uint32_t>(c - '0');
        return value;
    }
    std::istringstream stream{std::string(text)};
    uint32_t value = 0;
    if (!(stream >> value))
        return defaultValue;
    stream >> std::ws;
    return stream.eof() ? value : defaultValue;
}

} // namespace vek::ParseSafe
