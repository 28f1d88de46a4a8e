/*
 * Holds the one darkening overlay, which Create fills and Destroy empties. A request marks it for
 * the next Draw, which lays a rectangle over the screen's visible area and then drops the request.
 */
#include "engine/ui/menus/BlurScreen.h"

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/ui/menus/Menu.h"

#include <memory>

namespace vek {
namespace {

// The high byte is alpha: 0xdc is 220 of 255, about 86 percent black.
constexpr uint32_t kDarkness = 0xdc000000u;

std::unique_ptr<BlurScreen>& TheInstance()
{
    static std::unique_ptr<BlurScreen> instance;
    return instance;
}

} // namespace

BlurScreen& BlurScreen::Create()
{
    // A second call replaces the instance, which ends references to the earlier one.
    TheInstance() = std::make_unique<BlurScreen>();
    return *TheInstance();
}

void BlurScreen::Destroy()
{
    TheInstance().reset();
}

BlurScreen* BlurScreen::Instance()
{
    return TheInstance().get();
}

void BlurScreen::Draw(DrawContext& context, bool flush)
{
    if (m_requested && !disableDarkness) {
        if (flush && context.quadBatch) {
            context.quadBatch->End();
            context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
        }
        if (context.primitiveBatch) {
            context.primitiveBatch->Begin(kBlendAlpha, 0, fpMatrix4::Identity());
            context.primitiveBatch->AddFilledRect(GetScreenRect(context.screenIndex), kDarkness);
            context.primitiveBatch->End();
        }
    }
    // Cleared even when nothing was drawn, so the darkening must be requested again before each
    // Draw.
    m_requested = false;
}

} // namespace vek
