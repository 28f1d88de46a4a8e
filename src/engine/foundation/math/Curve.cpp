/*
 * Evaluates a keyed curve at x, holding the end values outside the key range. Between two linear
 * keys it interpolates directly; if either is Bezier, it first finds the parameter that belongs to
 * x and then computes y there. Keys must be sorted by x.
 */
#include "engine/foundation/math/Curve.h"

#include <algorithm>
#include <cmath>

namespace vek {

namespace {

constexpr int kLinear = 0;
constexpr int kBezier = 1;

struct Point
{
    double x;
    double y;
};

// The curve parameter whose x is `x`, found by halving the curve until its split point is close enough.
double BezierParameterAt(double x, const Point (&p)[4])
{
    if (x - p[0].x < 1e-10)
        return 0.0;
    if (p[3].x - x < 1e-10)
        return 1.0;
    double lo = 0.0;
    double hi = 1.0;
    double c[4] = {p[0].x, p[1].x, p[2].x, p[3].x};
    for (int split = 0; split < 100; ++split) {
        const double m01 = (c[0] + c[1]) * 0.5;
        const double m12 = (c[1] + c[2]) * 0.5;
        const double m23 = (c[2] + c[3]) * 0.5;
        const double m012 = (m01 + m12) * 0.5;
        const double m123 = (m12 + m23) * 0.5;
        const double middle = (m012 + m123) * 0.5;
        if (std::fabs(middle - x) <= 1e-4)
            break;
        // Keeps the half that contains x, with its own four control values. For 0, 0, 1, 1 and x =
        // 0.25 the middle is 0.5, so the left half 0, 0, 0.25, 0.5 stays and hi becomes 0.5. This
        // needs x to rise along the curve.
        if (middle < x) {
            lo = (lo + hi) * 0.5;
            c[0] = middle;
            c[1] = m123;
            c[2] = m23;
        } else {
            hi = (lo + hi) * 0.5;
            c[1] = m01;
            c[2] = m012;
            c[3] = middle;
        }
    }
    return std::clamp((lo + hi) * 0.5, 0.0, 1.0);
}

double BezierY(double t, const Point (&p)[4])
{
    const double u = 1.0 - t;
    return u * u * u * p[0].y + 3.0 * t * u * u * p[1].y + 3.0 * t * t * u * p[2].y + t * t * t * p[3].y;
}

} // namespace

float Curve::Evaluate(float x) const
{
    if (m_keys.empty())
        return 0.0f;
    // Written so that a NaN (a zero lifetime's 0 / 0) takes the first key instead of searching for none.
    if (m_keys.size() == 1 || !(x > m_keys.front().x))
        return m_keys.front().y;
    if (x > m_keys.back().x)
        return m_keys.back().y;

    // The early returns leave x above the first key and at most at the last, so b is neither begin
    // nor end and b - 1 exists.
    const auto b = std::lower_bound(m_keys.begin(), m_keys.end(), x,
                                    [](const Key& key, float value) { return key.x < value; });
    const Key& B = *b;
    const Key& A = *(b - 1);
    if (A.interpolation == kLinear && B.interpolation == kLinear) {
        const float span = B.x - A.x;
        const float t = span > 0.0f ? (x - A.x) / span : 0.0f;
        return A.y + t * (B.y - A.y);
    }
    const auto known = [](int interpolation) { return interpolation == kLinear || interpolation == kBezier; };
    if (!known(A.interpolation) || !known(B.interpolation))
        return 0.0f;

    const Point p0{A.x, A.y};
    const Point p3{B.x, B.y};
    // A linear key has no handle in use, so its own point doubles as the control point on its
    // side.
    const Point p[4] = {p0, A.interpolation == kBezier ? Point{A.outX, A.outY} : p0,
                        B.interpolation == kBezier ? Point{B.inX, B.inY} : p3, p3};
    return static_cast<float>(BezierY(BezierParameterAt(x, p), p));
}

} // namespace vek
