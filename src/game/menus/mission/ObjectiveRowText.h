#pragma once

#include <cstdint>
#include <string>

namespace vek {

// An objective's row in the HUD list and in the briefing: its localized text, then " (count/target)" for a
// target above 1, or " (count)" for a bare count (target 0, count above 0); nothing more otherwise.
std::string ObjectiveRowText(const std::string& textId, int32_t count, int32_t target);

} // namespace vek
