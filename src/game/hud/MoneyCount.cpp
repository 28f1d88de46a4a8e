/*
 * Rolls a displayed amount towards the real one in whole units, at a rate fixed when the target
 * changes, and carries leftover time between frames.
 */
#include "game/hud/MoneyCount.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vek {
namespace {

constexpr float kCountSeconds = 0.7f;

} // namespace

void AdvanceMoneyCount(World::MoneyCounter& counter, int32_t money, float& accumulator, float dt)
{
    const bool first = accumulator < 0.0f;
    if (first)
        accumulator = 0.0f;
    if (money != counter.Target) {
        counter.Target = money;
        // From 100 to 170 the rate is 70 / 0.7 = 100 a second; a 0.016 s frame then moves one unit
        // and keeps 0.006 s. The 64-bit difference cannot overflow.
        counter.Rate = float(std::abs(int64_t(money) - counter.Displayed)) / kCountSeconds;
        accumulator = 0.0f;
    }
    if (counter.Displayed == counter.Target)
        return;
    if (first) {
        counter.Displayed = counter.Target;
        return;
    }
    accumulator += dt;
    const float steps = std::floor(accumulator * counter.Rate);
    if (steps < 1.0f)
        return;
    const int64_t gap = int64_t(counter.Target) - counter.Displayed;
    const int64_t move = std::min<int64_t>(int64_t(steps), std::abs(gap));
    counter.Displayed += int32_t(gap > 0 ? move : -move);
    accumulator -= steps / counter.Rate;
}

} // namespace vek
