/*
 * Draws a texture in the middle of a rectangle without stretching it to fit; the overload without
 * a scale passes on the one from the menu definition.
 */
#include "game/menus/crew/CentredTexture.h"

#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/batches/TexturedShapes.h"
#include "engine/graphics/view/Screen.h"
#include "game/definitions/presentation/MenuDefinition.h"

namespace vek {

float GetUITextureScale()
{
    // Built once, on the first call, to supply the option's default while there is no loaded
    // definition.
    static const MenuDefinition defaults;
    const MenuDefinition* options = MenuDefinition::GetDefault();
    return (options ? options : &defaults)->UITextureScale.x;
}

void DrawCentredTexture(DrawContext& context, const Texture& texture, const fpRect& rect, uint32_t color)
{
    DrawCentredTexture(context, texture, rect, color, GetUITextureScale());
}

void DrawCentredTexture(DrawContext& context, const Texture& texture, const fpRect& rect, uint32_t color,
                        float scale)
{
    if (texture.IsEmpty() || context.quadBatch == nullptr)
        return;
    const fpVector2 size = texture.GetNaturalSize() * scale;
    // A width of 40 in a rectangle at x 10, 100 wide, starts at 40. A larger texture overhangs
    // both sides equally.
    const fpVector2 corner =
        SnapToPixel({rect.x + (rect.width - size.x) / 2.0f, rect.y + (rect.height - size.y) / 2.0f});
    DrawTexturedRect(*context.quadBatch, texture, corner, color, fpVector2(), fpVector2(scale, scale));
}

} // namespace vek
