/*
 * Draws a resizable border from nine textures fetched once at construction. The border widths are
 * measured there from three corner slices, and DrawToBatch then lays out a 3x3 grid from the
 * current rect on each call, so rect, color and depth may change between draws. Draw wraps that in
 * its own batch, while DrawToBatch joins one the caller has already begun.
 */
#include "engine/graphics/textures/Frame.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/math/fpMatrix4.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/textures/TextureHandler.h"

#include <algorithm>

namespace vek {

Frame::Frame(TextureHandler& textures, const std::string& baseName, const fpRect& rect_, uint32_t color_)
    : color(color_), rect(rect_)
{
    for (int32_t i = 0; i < 9; ++i)
        m_slices[i] = textures.GetTexture(baseName + std::to_string(i + 1));
    // Slices 1, 3 and 7 set the borders for their whole row or column; the other slices are scaled
    // to fit them.
    m_left = m_slices[0].region.width;
    m_right = m_slices[2].region.width;
    m_top = m_slices[0].region.height;
    m_bottom = m_slices[6].region.height;
}

Frame::Frame(TextureHandler& textures, const std::string& baseName, const fpRect& rect_, float depth_)
    : Frame(textures, baseName, rect_, ColorWhite())
{
    depth = depth_;
}

void Frame::Draw(const DrawContext& context) const
{
    if (!enabled || context.quadBatch == nullptr)
        return;
    context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
    DrawToBatch(*context.quadBatch);
    context.quadBatch->End();
}

void Frame::DrawToBatch(QuadBatch& batch) const
{
    if (!enabled)
        return;
    // Edges of the three columns and rows; a rectangle smaller than its borders squeezes the middle to 0.
    const float middleWidth = std::max(rect.width - m_left - m_right, 0.0f);
    // With x = 10, width 100 and side borders of 16, the middle is 68 wide and the columns start
    // at 10, 26 and 94.
    const float middleHeight = std::max(rect.height - m_top - m_bottom, 0.0f);
    const float xs[3] = {rect.x, rect.x + m_left, rect.x + m_left + middleWidth};
    const float ys[3] = {rect.y, rect.y + m_top, rect.y + m_top + middleHeight};
    const float widths[3] = {m_left, middleWidth, m_right};
    const float heights[3] = {m_top, middleHeight, m_bottom};
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            const Texture& slice = GetSlice(row * 3 + column);
            const fpRect& region = slice.region;
            // Leaves a gap for a missing slice and keeps the divisions below away from zero.
            if (slice.IsEmpty() || region.width <= 0.0f || region.height <= 0.0f)
                continue;
            const fpVector2 scale(widths[column] / region.width, heights[row] / region.height);
            batch.AddTexture(slice, fpRect(0.0f, 0.0f, region.width, region.height),
                             fpVector2(xs[column], ys[row]), color, fpVector2(), scale, 0.0f, depth);
        }
    }
}

} // namespace vek
