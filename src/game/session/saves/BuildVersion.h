#pragma once

#include <cstdint>
#include <string>

namespace vek {

// The build's four-part version. The packed form holds b below 1000 and c, d below 100; a larger part
// spills into the one before it.
struct BuildVersion
{
    int32_t a;
    int32_t b;
    int32_t c;
    int32_t d;

    // "a.b.c.d".
    std::string ToString() const;
    // a * 10000000 + b * 10000 + c * 100 + d: the form save headers store.
    int32_t Pack() const;
    // The packed form without a; every version comparison uses it.
    int32_t PackMinor() const;
    static BuildVersion FromPacked(int32_t packed);
};

// This build's version.
BuildVersion GetBuildVersion();

// The options screen's two lines: "Release b (vc.d)" and "Build a.b.c.d". Computed on the first call;
// every later call returns that first text, whatever version it is given.
std::string FormatVersionText(const BuildVersion& version);

// The program's title, which also names its own folders.
const char* GetApplicationTitle();

} // namespace vek
