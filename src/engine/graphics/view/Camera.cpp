/*
 * Fills the projection matrices of cameras, for row vectors and with translation in elements 12 to
 * 14. The orthographic variants differ just in the rectangle they hand to CreateOrtho; the
 * perspective one takes its aspect ratio from the context's screen.
 */
#include "engine/graphics/view/Camera.h"

#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/view/MatrixMath.h"
#include "engine/graphics/view/Screen.h"

#include <cmath>

namespace vek {
namespace {

Camera WithView(const fpMatrix4& modelView, const fpRect& view, bool flipY, float nearZ, float farZ)
{
    Camera camera;
    camera.modelView = modelView;
    camera.view = view;
    camera.flipY = flipY;
    camera.nearZ = nearZ;
    camera.farZ = farZ;
    return camera;
}

} // namespace

fpMatrix4 Camera::GetViewProjection() const
{
    return MultiplyMatrix4(modelView, projection);
}

Camera Camera::CreateOrtho(const fpMatrix4& modelView, const fpRect& rect, bool flipY, float nearZ,
                           float farZ)
{
    Camera camera = WithView(modelView, rect, flipY, nearZ, farZ);
    fpMatrix4& p = camera.projection;
    // Maps the left and right edges to -1 and 1, so the width must not be zero. For x 0 and width
    // 800 the factor is 0.0025 and the offset -1: x 800 gives 1.
    p.m[0] = 2.0f / rect.width;
    p.m[12] = -(2.0f * rect.x + rect.width) / rect.width;
    // Picks the edge that lands on +1: with flipY and y from 0 to 600, y 0 goes to 1 and y 600 to
    // -1.
    const float top = flipY ? rect.y : rect.Bottom();
    const float bottom = flipY ? rect.Bottom() : rect.y;
    p.m[5] = 2.0f / (top - bottom);
    p.m[13] = -(top + bottom) / (top - bottom);
    p.m[10] = -2.0f / (farZ - nearZ);
    p.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    return camera;
}

void Camera::SetOrthoForScreen(Camera& camera, const fpMatrix4& modelView, const Screen& screen, bool flipY,
                               float nearZ, float farZ)
{
    camera = CreateOrtho(modelView, screen.visibleRect, flipY, nearZ, farZ);
}

Camera Camera::CreateOrthoForScreen(const fpMatrix4& modelView, const Screen& screen, bool flipY, float nearZ,
                                    float farZ)
{
    return CreateOrtho(modelView, screen.visibleRect, flipY, nearZ, farZ);
}

void Camera::SetOrthoSize(Camera& camera, const fpMatrix4& modelView, const fpVector2& size, bool flipY,
                          float nearZ, float farZ)
{
    camera = CreateOrtho(modelView, fpRect(0.0f, 0.0f, size.x, size.y), flipY, nearZ, farZ);
}

Camera Camera::CreatePerspective(const DrawContext& context, const fpMatrix4& view,
                                 float horizontalFieldOfView, float nearZ, float farZ)
{
    const fpRect& visible = context.GetScreen().visibleRect;
    Camera camera = WithView(view, visible, true, nearZ, farZ);
    const float aspect = visible.width / visible.height;
    // With a 90 degree horizontal field and a 16:9 screen the slope is 1 and f about 1.78, so m[0]
    // comes out as 1 and m[5] as 1.78.
    const float halfWidthSlope = std::tan(horizontalFieldOfView * 0.5f);
    const float verticalFieldOfView = 2.0f * std::atan(halfWidthSlope / aspect);
    const float f = 1.0f / std::tan(verticalFieldOfView * 0.5f);
    fpMatrix4& p = camera.projection;
    // Clears the identity the camera starts with: its m[15] of 1 would be added to w, which must
    // be -z for the perspective divide.
    p = Matrix4Zero();
    p.m[0] = f / aspect;
    p.m[5] = f;
    p.m[10] = (farZ + nearZ) / (nearZ - farZ);
    p.m[11] = -1.0f;
    p.m[14] = 2.0f * farZ * nearZ / (nearZ - farZ);
    return camera;
}

} // namespace vek
