#pragma once

#include <stdexcept>
#include <string>

namespace vek {

// Thrown by every failed consistency check; the frame loop catches it around each call into the current
// application state and reports its message.
class CheckReleaseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The file, line and expression are accepted for call sites' sake and not kept.
[[noreturn]] void ThrowCheckReleaseError(const char* file, int line, const char* expression,
                                         const std::string& message);

} // namespace vek

// The message is evaluated only when the condition fails.
#define VEK_CHECK(condition, message)                                                                        \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::vek::ThrowCheckReleaseError(__FILE__, __LINE__, #condition, (message));                        \
    } while (false)
