/*
 * Maps a rarity kind to the timing, sound and flash of its opening, and turns an entry's timers
 * into size factors. The functions keep no state, so equal arguments give equal results.
 */
#include "game/menus/items/LootOpening.h"

#include "game/definitions/items/Rarity.h"

#include <algorithm>

namespace vek {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kYellow = 0xFF64FFFFu; // (255, 255, 100)
constexpr uint32_t kPink = 0xFFFF64FFu;   // (255, 100, 255)
// Equal to LootMenuItem's constants of the same names; change them together, or the curves no
// longer span the timers.
constexpr float kHighlightSeconds = 0.25f;
constexpr float kBumpSeconds = 0.08f;

// 0 at both ends, 1 in the middle of t in 0..1; 0 beyond.
float Hump(float t)
{
    if (t < 0.5f)
        return 1.0f - (2.0f * t - 1.0f) * (2.0f * t - 1.0f);
    if (t < 1.0f)
        return 1.0f - (2.0f * (t - 0.5f)) * (2.0f * (t - 0.5f));
    return 0.0f;
}

} // namespace

LootOpening GetLootOpening(int32_t kind)
{
    switch (kind) {
    case kRarityCommon:
        return {kYellow, 0.5f, "open_loot", true, false, 0.3f, 0.03f, 0.2f};
    case kRarityRare:
        return {kPink, 1.0f, "open_rare_loot", true, false, 0.6f, 0.03f, 0.5f};
    case kRarityDefault:
        return {kWhite, 0.001f, "open_bag", false, true, 0.0f, 0.0f, 0.0f};
    default:
        return {kWhite, 0.001f, "open_bag", false, false, 0.0f, 0.0f, 0.0f};
    }
}

float LootItemScale(float highlightSeconds, float bumpSecondsLeft)
{
    // Scales the time to 0..1 for a smooth ease: 0.125 seconds gives h = 0.5 and a scale of 0.75.
    const float h = 4.0f * std::clamp(highlightSeconds, 0.0f, kHighlightSeconds);
    const float scale = 0.5f + 0.5f * (3.0f * h * h - 2.0f * h * h * h);
    if (bumpSecondsLeft <= 0.0f)
        return scale;
    return scale * (1.0f - 0.1f * Hump(bumpSecondsLeft / kBumpSeconds));
}

float LootIconGrowth(float secondsLeft, float length)
{
    if (length <= 0.0f || secondsLeft <= 0.0f)
        return 0.0f;
    // Counts up from 0 as the time left runs out. At p = 0.75 the growth is 0.25, so it falls
    // quickly after the peak.
    const float p = 1.0f - secondsLeft / length;
    if (p < 0.5f)
        return 1.0f - (2.0f * p - 1.0f) * (2.0f * p - 1.0f);
    if (p < 1.0f)
        return (2.0f * (p - 0.5f) - 1.0f) * (2.0f * (p - 0.5f) - 1.0f);
    return 0.0f;
}

} // namespace vek
