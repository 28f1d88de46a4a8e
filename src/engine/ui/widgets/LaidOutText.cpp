/*
 * Adds a finished text layout to the quad batch under the given transform, with the tint packed as
 * a premultiplied colour; without a layout or a quad batch it draws nothing.
 */
#include "engine/ui/widgets/LaidOutText.h"

#include "engine/foundation/color/Color4.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/text/FontLayout.h"
#include "engine/ui/menus/MenuItem.h"

namespace vek {

void DrawLaidOutText(const MenuItem& item, const FontLayout* layout, const fpMatrix4& transform,
                     DrawContext& context)
{
    if (layout != nullptr && context.quadBatch != nullptr)
        FontLayout::Draw(*layout, *context.quadBatch,
                         Color4::ToPackedPremultiplied(item.GetBoundsColor(true)), transform);
}

} // namespace vek
