#pragma once

#include "engine/foundation/math/iVector2.h"

namespace vek {

// The window's size in points when the player names none.
inline constexpr iVector2 kDefaultWindowSize{1280, 720};

// The wanted size, or the largest of its aspect within the usable area of the display (in points) when it
// does not fit there; the wanted size itself when the area is unknown (not positive).
iVector2 FitWindowSize(const iVector2& wanted, const iVector2& usable);

} // namespace vek
