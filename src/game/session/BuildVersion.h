#pragma once

#include <cstdint>
#include <string>

namespace vek {

// The build's four-part version.
struct BuildVersion
{
    int32_t a;
    int32_t b;
    int32_t c;
    int32_t d;

    // "a.b.c.d".
    std::string ToString() const;
};

// This build's version.
BuildVersion GetBuildVersion();

} // namespace vek
