/*
 * Keeps a stack of pixel rectangles, each already cut to the one below it, so the top alone is the
 * clip in force. Every change to the stack ends in Apply, which hands the top, or none when the
 * stack is empty, to the device.
 */
#include "engine/graphics/device/Scissor.h"

#include "engine/graphics/device/IGraphicsDevice.h"
#include "engine/graphics/view/Screen.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vek {
namespace {

std::vector<iRect>& Clips()
{
    static std::vector<iRect> clips;
    return clips;
}

int32_t ToPixel(float value)
{
    return static_cast<int32_t>(std::lround(value));
}

iRect ToPixels(const fpRect& rect, const Screen& screen)
{
    // Edges are rounded rather than sizes, so rectangles that share an edge meet without a gap. At
    // scale 1.5 with the view at 0, x from 1 to 3 gives 2 to 5, width 3.
    const float s = screen.scale;
    const int32_t left = ToPixel((rect.x - screen.visibleRect.x) * s);
    const int32_t top = ToPixel((rect.y - screen.visibleRect.y) * s);
    const int32_t right = ToPixel((rect.Right() - screen.visibleRect.x) * s);
    const int32_t bottom = ToPixel((rect.Bottom() - screen.visibleRect.y) * s);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

iRect Intersect(const iRect& a, const iRect& b)
{
    const int32_t left = std::max(a.x, b.x);
    const int32_t top = std::max(a.y, b.y);
    const int32_t right = std::min(a.x + a.width, b.x + b.width);
    const int32_t bottom = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give an empty clip, not a negative one: 0..10 and 20..30 give
    // left 20, right 10, width 0.
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

void Apply()
{
    GetGraphicsDevice().SetScissor(GetScissorPixels());
}

} // namespace

void SetScissorRect(const fpRect& rect, const Screen& screen)
{
    std::vector<iRect>& clips = Clips();
    const iRect pixels = ToPixels(rect, screen);
    clips.push_back(clips.empty() ? pixels : Intersect(clips.back(), pixels));
    Apply();
}

void DisableScissor()
{
    if (!Clips().empty())
        Clips().pop_back();
    Apply();
}

void ResetScissor()
{
    Clips().clear();
    Apply();
}

std::optional<iRect> GetScissorPixels()
{
    if (Clips().empty())
        return std::nullopt;
    return Clips().back();
}

} // namespace vek
