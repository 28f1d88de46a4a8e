/*
 * Evaluates curves built from lists of keys and compares each result with a worked value. Two
 * small builders make the linear and Bezier keys, and one table drives every check, from empty and
 * single-key curves to jumps, NaN and mixed key types. The interpolation code of the later key
 * decides how a segment is evaluated, as the linear-into-Bezier case shows.
 */
#include "engine/foundation/math/Curve.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vek {
namespace {

Curve::Key Linear(float x, float y)
{
    return {0, x, y, 0, 0, 0, 0};
}

// Control points are absolute positions, not offsets from the key: the straight curve below gives
// its key at (3, 6) the incoming point (2, 4).
Curve::Key Bezier(float x, float y, float inX, float inY, float outX, float outY)
{
    return {1, x, y, inX, inY, outX, outY};
}

struct CurveCase
{
    const char* name;
    std::vector<Curve::Key> keys;
    float x;
    float expected;
    // Zero demands an exact result; the Bezier cases set their own allowance.
    float tolerance = 0.0f;
};

TEST(CurveTest, Evaluates)
{
    const std::vector<Curve::Key> ramp = {Linear(0, 0), Linear(1, 10)};
    // Two keys share x = 1, which makes a jump from 10 to 20 there.
    const std::vector<Curve::Key> step = {Linear(0, 0), Linear(1, 10), Linear(1, 20), Linear(2, 20)};
    // Control points a third of the way along the straight line from (0, 0) to (3, 6).
    const std::vector<Curve::Key> straightBezier = {Bezier(0, 0, 0, 0, 1, 2), Bezier(3, 6, 2, 4, 0, 0)};
    // Ease in and out, symmetric about its middle; at x = 0.1 the parameter is about 0.0715.
    const std::vector<Curve::Key> ease = {Bezier(0, 0, 0, 0, 0.5f, 0), Bezier(1, 1, 0.5f, 1, 0, 0)};
    const CurveCase cases[] = {
        {"no keys", {}, 3, 0},
        {"one key", {Linear(5, 7)}, 100, 7},
        {"ramp middle", ramp, 0.5f, 5},
        {"ramp before the first key", ramp, -1, 0},
        {"ramp after the last key", ramp, 2, 10},
        {"not a number gives the first key", step, std::numeric_limits<float>::quiet_NaN(), 0},
        {"step at the shared x ends the earlier segment", step, 1, 10},
        {"step after the shared x", step, 1.5f, 20},
        {"straight Bezier like linear", straightBezier, 1.2f, 2.4f, 2e-4f},
        {"straight Bezier near its end", straightBezier, 2.9f, 5.8f, 2e-4f},
        {"ease in the middle", ease, 0.5f, 0.5f, 1e-4f},
        {"ease starts slowly", ease, 0.1f, 0.0146f, 1e-3f},
        // x(t) = 3t² − 2t³ and y(t) = t³, so x = 0.5 is t = 0.5.
        {"linear key into Bezier key uses its own point",
         {Linear(0, 0), Bezier(1, 1, 1, 0, 0, 0)},
         0.5f,
         0.125f,
         1e-3f},
        {"unknown interpolation", {Linear(0, 0), {2, 1, 1, 0, 0, 0, 0}}, 0.5f, 0},
    };
    for (const CurveCase& c : cases) {
        EXPECT_NEAR(Curve(c.keys).Evaluate(c.x), c.expected, c.tolerance) << c.name;
    }
}

} // namespace
} // namespace vek
