/*
 * Holds the conversion that needs the full fpVector2 type, and the integer length.
 */
#include "engine/foundation/math/iVector2.h"

#include "engine/foundation/math/fpVector2.h"

#include <cmath>

namespace vek {

iVector2::iVector2(const fpVector2& v) : x(static_cast<int32_t>(v.x)), y(static_cast<int32_t>(v.y)) {}

int32_t iVector2::Length() const
{
    // The squares are summed in int32_t, so the sum must fit; components up to 32767 do. (1, 1)
    // gives 1.
    return static_cast<int32_t>(std::sqrt(static_cast<float>(x * x + y * y)));
}

} // namespace vek
