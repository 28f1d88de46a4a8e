#include "game/session/camera/Camera2D.h"

#include "engine/foundation/settings/LogHandler.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace vek {
namespace {

void LogSingularViewOnce()
{
    static std::atomic<bool> logged{false};
    // exchange returns the previous value, so one caller alone sees false and logs, even when
    // threads race.
    if (!logged.exchange(true))
        LogHandler::Log(LogChannel::kScreen, LogHandler::kWarning,
                        "Camera view cannot be inverted (zoom 0); keeping the last visible rectangle");
}

// The centre coordinate that keeps a span of `visible` inside [start, start + size].
float ClampAxis(float centre, float visible, float start, float size)
{
    // With 400 visible of a size of 1000 starting at 0, the centre stays within 200..800. Spans
    // that do not fit skip std::clamp, whose lower limit would exceed the upper one.
    if (visible < size)
        return std::clamp(centre, start + visible * 0.5f, start + size - visible * 0.5f);
    return start + size * 0.5f;
}

} // namespace

void Camera2D::UpdateTransform()
{
    // A scale and a translation only: both matrices are written out term by term, in the order the general
    // product and cofactor inverse would take, so the values are theirs to the bit at a fraction of the cost
    // (the battle camera rebuilds its view every frame).
    float x = -position.x * zoom + (viewport.x + viewport.width * 0.5f);
    float y = -position.y * zoom + (viewport.y + viewport.height * 0.5f);
    if (pixelSnap) {
        // std::round takes halves away from zero.
        x = std::round(x);
        y = std::round(y);
    }
    // Written whole, rather than as a copy of the identity fetched through a call and then patched.
    // clang-format off
    view.m = {zoom, 0.0f, 0.0f, 0.0f,
              0.0f, zoom, 0.0f, 0.0f,
              0.0f, 0.0f, 1.0f, 0.0f,
              x,    y,    0.0f, 1.0f};
    // clang-format on
    const float determinant = zoom * zoom;
    if (determinant == 0.0f || !std::isfinite(determinant) || !std::isfinite(x) || !std::isfinite(y)) {
        LogSingularViewOnce();
        return;
    }
    const float f = 1.0f / determinant;
    const float scale = zoom * f;
    const float unit = determinant * f;
    // clang-format off
    inverseView.m = {scale,           0.0f,            0.0f, 0.0f,
                     0.0f,            scale,           0.0f, 0.0f,
                     0.0f,            0.0f,            unit, 0.0f,
                     (zoom * -x) * f, (zoom * -y) * f, 0.0f, unit};
    // clang-format on
    const auto corner = [this](float cornerX, float cornerY) {
        return fpVector2(cornerX * inverseView.m[0] + inverseView.m[12],
                         cornerY * inverseView.m[5] + inverseView.m[13]);
    };
    visibleRect =
        fpRect::FromCorners(corner(viewport.x, viewport.y), corner(viewport.Right(), viewport.Bottom()));
}

void Camera2D::ClampToBounds(const fpRect& bounds)
{
    const fpRect& v = visibleRect;
    // Starts from the visible rectangle's centre, not from position, so a position changed without
    // UpdateTransform is overwritten here.
    position.x = ClampAxis(v.x + v.width * 0.5f, v.width, bounds.x, bounds.width);
    position.y = ClampAxis(v.y + v.height * 0.5f, v.height, bounds.y, bounds.height);
    UpdateTransform();
}

bool Camera2D::InvertMatrix(const fpMatrix4& matrix, fpMatrix4& out)
{
    const auto a = [&matrix](int row, int column) { return matrix.m[row * 4 + column]; };
    // 2 x 2 minors of the top two rows (s) and the bottom two rows (c).
    const float s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    const float s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    const float s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    const float s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    const float s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    const float s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    const float c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    const float c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    const float c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    const float c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    const float c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    const float c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    // Expands the determinant from the paired minors. For a camera view it equals zoom squared, so
    // a zoom of 0.5 gives 0.25.
    const float determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Checked before out is written, which is what lets UpdateTransform keep its last inverse.
    if (determinant == 0.0f || !std::isfinite(determinant))
        return false;
    const float f = 1.0f / determinant;
    out.m = {
        (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * f,  (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * f,
        (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * f,  (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * f,
        (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * f, (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * f,
        (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * f, (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * f,
        (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * f,  (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * f,
        (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * f,  (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * f,
        (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * f, (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * f,
        (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * f, (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * f,
    };
    return true;
}

} // namespace vek
