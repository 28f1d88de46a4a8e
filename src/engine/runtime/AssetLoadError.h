#pragma once

#include <stdexcept>
#include <string>

namespace vek {

// A content file that cannot be loaded: the message names the file and, for text files, the line.
class AssetLoadError : public std::runtime_error
{
public:
    explicit AssetLoadError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace vek
