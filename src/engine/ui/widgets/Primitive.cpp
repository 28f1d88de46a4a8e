/*
 * Draws the item's screen rectangle through the primitive batch, filled or outlined. Quads and
 * primitives are gathered in separate batches, so Draw ends the quad batch before it adds the
 * rectangle and begins it again afterwards; a quad batch passed in must therefore already be
 * begun.
 */
#include "engine/ui/widgets/Primitive.h"

#include "engine/foundation/color/Color4.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"

namespace vek {

Primitive::Primitive(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node,
                     int32_t creationFlags)
    : MenuItem(context, parent, desc, node, creationFlags)
{
    // Other values, or no attribute, leave the filled default.
    if (desc.GetAttribute("mode") == "outline")
        mode = kOutline;
}

void Primitive::Draw(DrawContext& context)
{
    MenuItem::Draw(context);
    if (hidden || clipped || context.primitiveBatch == nullptr)
        return;
    if (context.quadBatch != nullptr)
        context.quadBatch->End();
    PrimitiveBatch& batch = *context.primitiveBatch;
    batch.Begin(kBlendAlpha, 0, fpMatrix4::Identity());
    const uint32_t color = Color4::ToPackedPremultiplied(GetColor());
    if (mode == kOutline)
        batch.AddRectOutline(GetScreenRect(), color);
    else
        batch.AddFilledRect(GetScreenRect(), color);
    batch.End();
    if (context.quadBatch != nullptr)
        context.quadBatch->Begin(kBlendAlpha, nullptr, fpMatrix4::Identity());
}

} // namespace vek
