#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"

#include <functional>
#include <span>

namespace vek {

// One pass of the tactics cursor's search for the best tile in a step direction.
struct CursorScanPass
{
    // A candidate qualifies only when the cosine to the direction is above this.
    float threshold = 0.5f;
    // 0 leaves the axis unlimited.
    int32_t columnLimit = 0;
    int32_t rowLimit = 0;
};

// The passes of a step: one plain pass, or the two direction-biased passes.
struct CursorScanPasses
{
    CursorScanPass passes[2];
    int count = 1;
};
CursorScanPasses GetCursorScanPasses(bool directionBiased, bool vertical);

// The tile-shaped distance to an offset plus its weighted drift across the direction.
float ScoreCursorCandidate(iVector2 offset, fpVector2 direction);
bool QualifiesForCursorStep(iVector2 offset, fpVector2 direction, const CursorScanPass& pass);

// Runs the passes over the candidates until one moves the result off the cursor tile; rejected tiles
// (a blocked path) never become the result. Returns the result, the cursor tile when none qualifies.
iVector2 ScanCursorCandidates(iVector2 cursor, fpVector2 direction, std::span<const iVector2> candidates,
                              const CursorScanPasses& passes, float& bestScore,
                              const std::function<bool(iVector2)>& rejected);

} // namespace vek
