#pragma once

#include <cstdint>
#include <vector>

namespace vek {

// Colour gradient over x (a particle's life, say): keys in ascending x, colours packed with red in the
// lowest byte and alpha in the highest.
class KeyframeTrack
{
public:
    struct Key
    {
        float x = 0.0f;
        uint32_t colour = 0;
    };

    KeyframeTrack() = default;
    // The keys must already be in ascending order of x.
    explicit KeyframeTrack(std::vector<Key> keys) : m_keys(std::move(keys)) {}

    // White without keys; the end colours beyond the ends; blended per channel between.
    uint32_t Evaluate(float x) const;
    // Scales r, g and b by alpha; alpha itself stays when `keepAlpha`, else becomes 0 (additive blending).
    void Premultiply(bool keepAlpha);

    const std::vector<Key>& Keys() const { return m_keys; }

private:
    std::vector<Key> m_keys;
};

} // namespace vek
