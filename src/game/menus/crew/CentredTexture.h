#pragma once

#include <cstdint>

namespace vek {

struct DrawContext;
struct Texture;
struct fpRect;

// The menus' scale of textures drawn at their natural size: the "default" menu definition's
// "UITextureScale", or that option's default before the definitions have loaded.
float GetUITextureScale();

// Draws the texture centred in a screen rectangle at its natural size times GetUITextureScale(), its corner
// on whole pixels, with a packed premultiplied colour. Nothing without a texture or a quad batch; the batch
// must be begun.
void DrawCentredTexture(DrawContext& context, const Texture& texture, const fpRect& rect, uint32_t color);
// The same at the natural size times scale.
void DrawCentredTexture(DrawContext& context, const Texture& texture, const fpRect& rect, uint32_t color,
                        float scale);

} // namespace vek
