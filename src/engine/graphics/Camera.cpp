/*
 * Fills a camera with the screen's full size, placed at the origin, and the caller's matrix, flip
 * and depth range, computing no projection.
 */
#include "engine/graphics/Camera.h"

#include "engine/graphics/Screen.h"

namespace vek {

void Camera::SetOrthoForScreen(Camera& camera, const fpMatrix4& modelView, const Screen& screen, bool flipY,
                               float nearZ, float farZ)
{
    camera.modelView = modelView;
    camera.view = fpRect(0.0f, 0.0f, screen.width, screen.height);
    camera.flipY = flipY;
    camera.nearZ = nearZ;
    camera.farZ = farZ;
}

} // namespace vek
