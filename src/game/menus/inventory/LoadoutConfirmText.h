#pragma once

#include "game/menus/inventory/LoadoutRules.h"

#include <string>

namespace vek {

// What the confirmation says about the gap, localized; empty when there is none.
std::string DescribeLoadoutGap(const LoadoutGap& gap, const ItemCollection& items);
// The confirmation's message: the question, then the gap's text (on a line of its own when `separated`).
std::string ComposeLoadoutConfirmMessage(const std::string& gapText, bool separated);

} // namespace vek
