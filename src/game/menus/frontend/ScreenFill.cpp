/*
 * Fills the visible screen with one colour and computes the alpha for a fading flash; FillScreen
 * expects the alpha already packed into its colour.
 */
#include "game/menus/frontend/ScreenFill.h"

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/device/BlendMode.h"

namespace vek {

void FillScreen(DrawContext& context, uint32_t packedColor)
{
    if (!context.primitiveBatch)
        return;
    context.primitiveBatch->Begin(kBlendAlpha, 0, fpMatrix4::Identity());
    context.primitiveBatch->AddFilledRect(context.GetScreen().visibleRect, packedColor);
    context.primitiveBatch->End();
}

uint32_t FlashFadeAlpha(float progress)
{
    constexpr float kHold = 0.2f;
    if (progress < kHold)
        return 255u;
    if (progress >= 1.0f)
        return 0u;
    // Runs from -1 to 0, so the square starts at 1 and joins the hold without a jump. Progress 0.6
    // gives -0.5, squared 0.25, alpha 63.
    const float fade = (progress - kHold) / (1.0f - kHold) - 1.0f;
    return static_cast<uint32_t>(fade * fade * 255.0f);
}

} // namespace vek
