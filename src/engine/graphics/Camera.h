#pragma once

#include "engine/foundation/fpMatrix4.h"
#include "engine/foundation/fpRect.h"

namespace vek {

struct Screen;

// Keeps the view it was set up with until the renderer builds real projections from it.
struct Camera
{
    fpMatrix4 modelView;
    // Pixels.
    fpRect view;
    bool flipY = false;
    float nearZ = 0.0f;
    float farZ = 0.0f;

    // An orthographic view of the whole screen.
    static void SetOrthoForScreen(Camera& camera, const fpMatrix4& modelView, const Screen& screen,
                                  bool flipY, float nearZ, float farZ);
};

} // namespace vek
