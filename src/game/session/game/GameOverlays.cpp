/*
 * Turns fade timers and sequence progress into overlay colours, and fills a rectangle with such a
 * colour. The colour functions keep no state and leave their result straight; DrawFill
 * premultiplies it while packing, so a caller must not do so before. The autosave spacing by level
 * sits beside them.
 */
#include "game/session/game/GameOverlays.h"

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/batches/CommonPrimitiveBatch.h"
#include "game/script/Sequence.h"

#include <algorithm>

namespace vek {

namespace {

constexpr Color4 kDefeatRed(0.9f, 0.5f, 0.5f, 1.0f);
// Of the new-game-plus sequence: white is full by 0.6 and turns to black from 0.8.
constexpr float kWhiteInEnd = 0.6f;
constexpr float kBlackInStart = 0.8f;

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// elapsed / duration; a sequence without duration is done at once.
float Progress(float elapsed, float duration)
{
    return duration > 0.0f ? elapsed / duration : 1.0f;
}

} // namespace

Color4 ColourFadeColour(float remaining, float duration)
{
    // The remaining time counts down, so progress is its complement. A duration of 0 gives p = 0
    // and so a transparent colour.
    const float p = 1.0f - Progress(remaining, duration);
    if (p < 0.5f)
        return Color4(kDefeatRed.r, kDefeatRed.g, kDefeatRed.b, Clamp01(p));
    const float t = Clamp01((p - 0.5f) * 2.0f);
    // The alpha works out to p itself, so the two halves join without a jump: p = 0.75 gives t =
    // 0.5, half the red and alpha 0.75.
    return Color4(kDefeatRed.r * (1.0f - t), kDefeatRed.g * (1.0f - t), kDefeatRed.b * (1.0f - t),
                  t + 0.5f * (1.0f - t));
}

std::optional<Color4> SequenceOverlayColour(const Sequence& sequence)
{
    const float f = Progress(sequence.Elapsed, sequence.Duration);
    if (sequence.GetTypeName() == "endGame")
        return Color4(0.0f, 0.0f, 0.0f, Clamp01(f));
    if (sequence.GetTypeName() != "newGamePlus")
        return std::nullopt;
    // f = 0.3 gives white at alpha 0.5; the clamp holds it opaque from 0.6 to 0.8.
    if (f < kBlackInStart)
        return Color4(1.0f, 1.0f, 1.0f, Clamp01(f / kWhiteInEnd));
    const float white = 1.0f - Clamp01((f - kBlackInStart) / (1.0f - kBlackInStart));
    return Color4(white, white, white, 1.0f);
}

Color4 RestartFadeColour(float remaining, float duration)
{
    return Color4(0.0f, 0.0f, 0.0f, Clamp01(1.0f - Progress(remaining, duration)));
}

void DrawFill(CommonPrimitiveBatch& batch, const fpRect& rect, const Color4& colour)
{
    batch.Begin(kBlendAlpha, 0, fpMatrix4::Identity());
    batch.AddFilledRect(rect, Color4::ToPackedPremultiplied(colour));
    batch.End();
}

std::optional<double> AutosaveInterval(int32_t level)
{
    switch (level) {
    case 1:
        return 5.0;
    case 2:
        return 1.0;
    case 3:
        // Zero is a real interval, no wait at all, unlike the empty result below.
        return 0.0;
    default:
        return std::nullopt;
    }
}

} // namespace vek
