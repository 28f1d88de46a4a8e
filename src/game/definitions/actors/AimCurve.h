#pragma once

#include "engine/foundation/math/fpVector2.h"

#include <array>

namespace vek {

// The muzzle offset and direction of an aimed character.
struct AimPose
{
    fpVector2 offset;   // from the aim pivot
    float angle = 0.0f; // radians
};

// An actor's nine aim poses, mapping an aim angle to where its muzzle is and points. Pose i is the character
// aimed at pi/2 - i*pi/8 (straight up to straight down, the front half), or at i*pi/4 for a whole turn.
struct AimCurve
{
    AimCurve() = default;

    // The pose for an aim angle in radians; a half curve mirrors the back half from the front.
    AimPose Evaluate(float angle) const;
    // The blend between the two poses around t * 8, for t in [0, 1].
    AimPose Sample(float t) const;

    // Where the gun pivots for an actor standing at the position.
    fpVector2 GetPivot(fpVector2 position) const { return {position.x, position.y - pivotHeight}; }
    // The muzzle at an absolute aim angle.
    fpVector2 GetMuzzlePosition(fpVector2 position, float angle) const
    {
        return GetPivot(position) + Evaluate(angle).offset;
    }
    // The absolute angle that puts the muzzle on the line to the target, never turned past the vertical on
    // the far side of the pivot's direction to it.
    float AngleTowards(fpVector2 position, fpVector2 target) const;

    float pivotHeight = 0.0f; // above the actor's position
    bool wholeTurn = false;
    std::array<AimPose, 9> poses{};
};

// Spherical blend of two vectors by their angle, lengths not normalised; a straight blend when either is
// (nearly) zero or they are (nearly) parallel or opposite.
fpVector2 SlerpVector2(const fpVector2& p, const fpVector2& q, float u);

} // namespace vek
