#pragma once

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"

namespace vek {

// Maps world points to the screen for the 2D views. Matrices are for row vectors (translation in the
// last row). Owners change the fields, then call UpdateTransform.
struct Camera2D
{
    // Rounds the view's translation to whole pixels.
    bool pixelSnap = false;
    // Kept for the owner; the camera itself never reads it.
    float requestedZoom = 1.0f;
    // The uniform scale the view applies.
    float zoom = 1.0f;
    // The world point at the viewport's centre.
    fpVector2 position;
    fpMatrix4 view = fpMatrix4::Identity();
    fpMatrix4 inverseView = fpMatrix4::Identity();
    // In screen units.
    fpRect viewport;
    fpRect visibleRect;

    // The battle world's reset of its member to a new camera.
    void InitWorldCamera() { *this = Camera2D(); }

    // Rebuilds view, inverse and visible rectangle. A view that cannot be inverted (a zoom of 0) keeps
    // the last inverse and visible rectangle, so no infinity reaches the points mapped through them.
    void UpdateTransform();
    // Moves the position so that the visible rectangle stays inside bounds (centred on an axis where it
    // does not fit), then rebuilds the transform.
    void ClampToBounds(const fpRect& bounds);

    // The inverse by cofactors; false, leaving out unchanged, when the matrix is singular.
    static bool InvertMatrix(const fpMatrix4& matrix, fpMatrix4& out);
};

} // namespace vek
