/*
 * Keeps the build's version as a compile-time constant and formats it as dotted text on request.
 */
#pragma once

#include <boost/format.hpp>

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

    std::string ToString() const { return (boost::format("%1%.%2%.%3%.%4%") % a % b % c % d).str(); }
};

inline constexpr BuildVersion GetBuildVersion()
{
    // ToString turns this into 9.1.2.0.
    return {9, 1, 2, 0};
}

} // namespace vek
