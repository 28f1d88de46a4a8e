#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace vek::test {

// The message of the std::runtime_error the action throws, or "(no error)".
inline std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(no error)";
}

} // namespace vek::test
