#include "game/session/BuildVersion.h"

#include <boost/format.hpp>

namespace vek {

std::string BuildVersion::ToString() const
{
    return (boost::format("%1%.%2%.%3%.%4%") % a % b % c % d).str();
}

BuildVersion GetBuildVersion()
{
    return {9, 1, 2, 0};
}

} // namespace vek
