#pragma once

#include <vector>

namespace vek {

// One-dimensional animation curve over keys sorted by x, each linear or Bezier. Shared and read-only
// once made, so any thread may evaluate it.
class Curve
{
public:
    struct Key
    {
        // 0 linear, 1 Bezier; anything else makes the segments touching the key evaluate to 0.
        int interpolation = 0;
        float x = 0.0f;
        float y = 0.0f;
        // Control point shaping the segment that arrives at this key (Bezier keys only).
        float inX = 0.0f;
        float inY = 0.0f;
        // Control point shaping the segment that leaves this key (Bezier keys only).
        float outX = 0.0f;
        float outY = 0.0f;
    };

    Curve() = default;
    // The keys must already be in increasing order of x; they are not sorted here.
    explicit Curve(std::vector<Key> keys) : m_keys(std::move(keys)) {}

    float Evaluate(float x) const;
    const std::vector<Key>& Keys() const { return m_keys; }

private:
    std::vector<Key> m_keys;
};

} // namespace vek
