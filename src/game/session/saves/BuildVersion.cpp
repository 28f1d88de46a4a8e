/*
 * Converts a four-part version between its struct, one packed decimal integer and display text, so
 * that versions can be stored and compared as plain numbers.
 */
#include "game/session/saves/BuildVersion.h"

#include "engine/foundation/text/StringUtils.h"

#include <boost/format.hpp>

#include <mutex>
#include <vector>

namespace vek {
namespace {

constexpr int32_t kMajorFactor = 10000000;
constexpr int32_t kMinorFactor = 10000;
constexpr int32_t kPatchFactor = 100;

} // namespace

std::string BuildVersion::ToString() const
{
    return (boost::format("%1%.%2%.%3%.%4%") % a % b % c % d).str();
}

int32_t BuildVersion::Pack() const
{
    // An a of 215 or more no longer fits the 32-bit result.
    return a * kMajorFactor + PackMinor();
}

int32_t BuildVersion::PackMinor() const
{
    return b * kMinorFactor + c * kPatchFactor + d;
}

BuildVersion BuildVersion::FromPacked(int32_t packed)
{
    return {packed / kMajorFactor, packed % kMajorFactor / kMinorFactor, packed % kMinorFactor / kPatchFactor,
            packed % kPatchFactor};
}

BuildVersion GetBuildVersion()
{
    return {9, 1, 2, 0};
}

std::string FormatVersionText(const BuildVersion& version)
{
    static std::mutex mutex;
    static std::string cached;
    // Guards the shared text, since callers on several threads may race to fill it.
    std::lock_guard<std::mutex> lock(mutex);
    if (!cached.empty())
        return cached;
    std::vector<std::string> parts;
    for (std::string& part : SplitString(version.ToString(), "."))
        if (!part.empty())
            parts.push_back(std::move(part));
    if (parts.size() != 4)
        return {};
    cached = (boost::format("Release %2% (v%3%.%4%)\nBuild %1%.%2%.%3%.%4%") % parts[0] % parts[1] % parts[2] %
              parts[3])
                 .str();
    return cached;
}

const char* GetApplicationTitle()
{
    return "hullbreaker";
}

} // namespace vek
