#pragma once

#include <stdexcept>
#include <string>

namespace vek {

// The desktop cannot give the program what it needs to run (a display, a GL context); the message says
// what to the player.
class PlatformError : public std::runtime_error
{
public:
    explicit PlatformError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace vek
