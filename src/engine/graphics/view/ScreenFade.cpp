/*
 * Blends a timed colour over a screen. Start or Restart zeroes the elapsed time, Update advances
 * it, and Draw turns the resulting progress into an alpha.
 */
#include "engine/graphics/view/ScreenFade.h"

#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/batches/CommonPrimitiveBatch.h"
#include "engine/graphics/view/Screen.h"

#include <algorithm>

namespace vek {

void ScreenFade::Start(const Color4& fadeColor, int32_t fadeDirection, float fadeDuration)
{
    color = fadeColor;
    direction = fadeDirection;
    duration = fadeDuration;
    elapsed = 0.0f;
}

void ScreenFade::Restart(int32_t fadeDirection)
{
    direction = fadeDirection;
    elapsed = 0.0f;
}

float ScreenFade::GetProgress() const
{
    // Avoids dividing by zero; a fade without a duration counts as finished at once.
    if (duration <= 0.0f)
        return 1.0f;
    return std::clamp(elapsed / duration, 0.0f, 1.0f);
}

void ScreenFade::Draw(CommonPrimitiveBatch& batch, int32_t screenIndex) const
{
    if (screen >= 0 && screen != screenIndex)
        return;
    const float progress = GetProgress();
    // With direction 0, 0.5 of 2 seconds gives progress 0.25 and alpha 0.75. A finished direction
    // 1 fade keeps covering the screen.
    const float alpha = direction == 1 ? progress : 1.0f - progress;
    if (alpha <= 0.0f)
        return;
    batch.Begin(kBlendNonPremultiplied, 0, fpMatrix4::Identity());
    batch.AddFilledRect(Screen::Get(screenIndex).visibleRect,
                        PackColor(Color4(color.r, color.g, color.b, alpha)));
    batch.End();
}

} // namespace vek
