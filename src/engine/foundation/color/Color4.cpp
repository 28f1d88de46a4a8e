#include "engine/foundation/color/Color4.h"

namespace vek {
namespace {

uint32_t ChannelByte(float value)
{
    // NaN lands on 0 rather than on whatever the conversion makes of it.
    const float scaled = value * 255.0f;
    return scaled > 0.0f ? static_cast<uint32_t>(std::min(scaled, 255.0f)) : 0u;
}

uint32_t Pack(float r, float g, float b, float a)
{
    return ChannelByte(r) | ChannelByte(g) << 8 | ChannelByte(b) << 16 | ChannelByte(a) << 24;
}

} // namespace

uint32_t Color4::ToPackedPremultiplied(const Color4& color)
{
    return Pack(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
}

uint32_t PackColor(const Color4& color)
{
    return Pack(color.r, color.g, color.b, color.a);
}

} // namespace vek
