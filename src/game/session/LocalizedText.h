#pragma once

#include "engine/foundation/const_string_ref.h"

#include <string>

namespace vek {

// The line of the current language; the id itself while no language is loaded.
std::string LocalizedText(const_string_ref id);

} // namespace vek
