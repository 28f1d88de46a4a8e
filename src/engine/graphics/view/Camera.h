#pragma once

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"

namespace vek {

struct DrawContext;
struct Screen;

// A view (modelView) and a projection, both row-vector matrices: a point is drawn at
// p * batchMatrix * modelView * projection.
struct Camera
{
    fpMatrix4 modelView = fpMatrix4::Identity();
    fpMatrix4 projection = fpMatrix4::Identity();
    // What the camera shows at depth 0, in virtual units.
    fpRect view;
    // y grows downwards on screen.
    bool flipY = false;
    float nearZ = -1.0f;
    float farZ = 1.0f;

    fpMatrix4 GetViewProjection() const;

    // An orthographic view of rect.
    static Camera CreateOrtho(const fpMatrix4& modelView, const fpRect& rect, bool flipY, float nearZ,
                              float farZ);
    // An orthographic view of the screen's visible rectangle.
    static void SetOrthoForScreen(Camera& camera, const fpMatrix4& modelView, const Screen& screen,
                                  bool flipY, float nearZ, float farZ);
    static Camera CreateOrthoForScreen(const fpMatrix4& modelView, const Screen& screen, bool flipY,
                                       float nearZ, float farZ);
    // An orthographic view of (0, 0, size).
    static void SetOrthoSize(Camera& camera, const fpMatrix4& modelView, const fpVector2& size, bool flipY,
                             float nearZ, float farZ);
    // The vertical field of view is 2 atan(tan(fov / 2) / (visible width / visible height)) of the
    // context's screen; radians, looking down -z of the view matrix.
    static Camera CreatePerspective(const DrawContext& context, const fpMatrix4& view,
                                    float horizontalFieldOfView, float nearZ, float farZ);
};

} // namespace vek
