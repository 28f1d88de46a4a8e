#pragma once

#include <cstdint>
#include <string>

namespace vek {

// The sprite folder holding the glyphs of a device kind (InputDeviceEnum).
const char* GetIndicatorButtonSetName(int32_t deviceKind);
// Whether the folder holds a sprite set; the file index is asked once per name for the whole run. Main
// thread only.
bool IndicatorButtonSetExists(const std::string& name);

} // namespace vek
