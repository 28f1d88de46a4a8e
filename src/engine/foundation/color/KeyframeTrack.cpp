#include "engine/foundation/color/KeyframeTrack.h"

#include "engine/foundation/color/PackedColor.h"

#include <algorithm>

namespace vek {

namespace {

uint32_t Channel(uint32_t colour, int index)
{
    return (colour >> (index * 8)) & 0xFF;
}

} // namespace

uint32_t KeyframeTrack::Evaluate(float x) const
{
    if (m_keys.empty())
        return ColorWhite();
    // Written so that a NaN (a zero lifetime's 0 / 0) takes the first key instead of searching for none.
    if (m_keys.size() == 1 || !(x > m_keys.front().x))
        return m_keys.front().colour;
    if (x > m_keys.back().x)
        return m_keys.back().colour;

    const auto upper = std::lower_bound(m_keys.begin(), m_keys.end(), x,
                                        [](const Key& key, float value) { return key.x < value; });
    const Key& to = *upper;
    const Key& from = *(upper - 1);
    const float span = to.x - from.x;
    const float f = span != 0.0f ? (x - from.x) / span : 0.0f;
    const auto c = static_cast<uint32_t>(std::clamp(f * 255.0f, 0.0f, 255.0f));
    uint32_t blended = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t channel = (c * Channel(to.colour, i) + (255 - c) * Channel(from.colour, i)) / 255;
        blended |= channel << (i * 8);
    }
    return blended;
}

void KeyframeTrack::Premultiply(bool keepAlpha)
{
    for (Key& key : m_keys) {
        const uint32_t alpha = Channel(key.colour, 3);
        uint32_t colour = keepAlpha ? alpha << 24 : 0;
        for (int i = 0; i < 3; ++i)
            colour |= (alpha * Channel(key.colour, i) / 255) << (i * 8);
        key.colour = colour;
    }
}

} // namespace vek
