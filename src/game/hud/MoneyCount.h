#pragma once

#include "game/world/World.h"

#include <cstdint>

namespace vek {

// One frame of the status bar's money count towards the campaign's money: a change starts a count that
// takes about 0.7 s whatever its size. accumulator holds the seconds towards the next step; below 0 (before
// the first frame) the money shows at once.
void AdvanceMoneyCount(World::MoneyCounter& counter, int32_t money, float& accumulator, float dt);

} // namespace vek
