#pragma once

#include "engine/foundation/settings/LocalizedFormat.h"

#include <string>

namespace vek {

// Feeding a positional format where a bad line must not stop the caller: an error only marks the format.
struct SafeFormat
{
    static void Append(LocalizedFormat& format, const std::string& argument) { format % argument; }
};

} // namespace vek
