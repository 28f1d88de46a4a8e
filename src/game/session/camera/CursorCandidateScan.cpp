/*
 * Picks the best tile in a step direction from a flat list of candidates. Each pass filters by
 * angle and by column and row limits, then the lowest score wins; a later pass runs only when the
 * earlier ones left the result on the cursor tile.
 */
#include "game/session/camera/CursorCandidateScan.h"

#include <cmath>
#include <cstdlib>

namespace vek {

CursorScanPasses GetCursorScanPasses(bool directionBiased, bool vertical)
{
    if (!directionBiased)
        return {};
    if (vertical)
        return {{{0.8f, 2, 0}, {0.6f, 7, 0}}, 2};
    return {{{0.0f, 5, 5}, {0.5f, 7, 5}}, 2};
}

float ScoreCursorCandidate(iVector2 offset, fpVector2 direction)
{
    // The factors weight columns over rows. For direction (1, 0), offset (1, 1) scores about 108 +
    // 60 = 168 and offset (2, 0) scores 180, so the nearer diagonal tile wins.
    const float x = 90.0f * static_cast<float>(offset.x);
    const float y = 60.0f * static_cast<float>(offset.y);
    return std::sqrt(x * x + y * y) + std::sqrt((x * direction.y) * (x * direction.y) +
                                                (y * direction.x) * (y * direction.x));
}

bool QualifiesForCursorStep(iVector2 offset, fpVector2 direction, const CursorScanPass& pass)
{
    const fpVector2 v(static_cast<float>(offset.x), static_cast<float>(offset.y));
    const float lengths = v.Length() * direction.Length();
    // A zero offset or direction has no angle, so it is refused before the division.
    if (lengths == 0.0f || Dot(v, direction) / lengths <= pass.threshold)
        return false;
    if (pass.columnLimit != 0 && std::abs(offset.x) > pass.columnLimit)
        return false;
    return pass.rowLimit == 0 || std::abs(offset.y) <= pass.rowLimit;
}

iVector2 ScanCursorCandidates(iVector2 cursor, fpVector2 direction, std::span<const iVector2> candidates,
                              const CursorScanPasses& passes, float& bestScore,
                              const std::function<bool(iVector2)>& rejected)
{
    iVector2 result = cursor;
    for (int i = 0; i < passes.count; ++i)
    {
        for (const iVector2& tile : candidates)
        {
            const iVector2 offset(tile.x - cursor.x, tile.y - cursor.y);
            if ((offset.x == 0 && offset.y == 0) || !QualifiesForCursorStep(offset, direction, passes.passes[i]))
                continue;
            const float score = ScoreCursorCandidate(offset, direction);
            // The score is compared first, so the callback runs only for tiles that would win. On
            // equal scores the earlier candidate stays.
            if (score < bestScore && !rejected(tile))
            {
                bestScore = score;
                result = tile;
            }
        }
        if (result.x != cursor.x || result.y != cursor.y)
            break;
    }
    return result;
}

} // namespace vek
