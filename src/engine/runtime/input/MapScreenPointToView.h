#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iRect.h"

namespace vek {

// Maps a touch point from the touch screen's pixel rectangle into its view rectangle: each coordinate is
// clamped to the source, then mapped linearly. The source must not be empty.
fpVector2 MapScreenPointToView(const iRect& source, const fpRect& view, const fpVector2& point);

} // namespace vek
