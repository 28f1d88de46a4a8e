#pragma once

#include <box2d/b2_math.h>

#include <vector>

namespace vek {

// Drops the middle point of every three consecutive points (wrapping round) that lie on one line, so
// that Box2D does not merge them into a degenerate hull.
void RemoveCollinearPoints(std::vector<b2Vec2>& points);

// Cuts a convex outline into fans of at most Box2D's polygon size: each fan after the first starts with
// the outline's first point and the last two points of the fan before. Fans that Box2D would quietly turn
// into a default box (points closer than its slop, or no area) are left out.
std::vector<std::vector<b2Vec2>> SplitConvexFans(std::vector<b2Vec2> points);

} // namespace vek
