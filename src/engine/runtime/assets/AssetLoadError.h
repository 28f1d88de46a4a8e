#pragma once

#include <stdexcept>
#include <string>

namespace vek {

// What Asset::Load throws for a bad or missing content file; the message names the file and the place.
class AssetLoadError : public std::runtime_error
{
public:
    explicit AssetLoadError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace vek
