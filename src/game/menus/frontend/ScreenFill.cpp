#include "game/menus/frontend/ScreenFill.h"

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"

namespace vek {

void FillScreen(DrawContext& context, uint32_t packedColor)
{
    if (!context.primitiveBatch)
        return;
    context.primitiveBatch->Begin(kBlendAlpha, 0, fpMatrix4::Identity());
    context.primitiveBatch->AddFilledRect(context.GetScreen().visibleRect, packedColor);
    context.primitiveBatch->End();
}

} // namespace vek
