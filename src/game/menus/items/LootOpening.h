#pragma once

#include <cstdint>

namespace vek {

// How the loot menu opens an entry of a rarity kind (a RarityType, or kLootKindItem for a single item).
struct LootOpening
{
    // Packed RGBA.
    uint32_t flashColor;
    float countdownSeconds;
    const char* cue;
    // Once the countdown has run out: whether the screen shakes and flashes, for how long, or whether a
    // running shake stops.
    bool flashes;
    bool stopsShake;
    float shakeSeconds;
    float flashOnSeconds;
    float flashFadeSeconds;
};

LootOpening GetLootOpening(int32_t kind);

// An entry's size factor: half size unselected, growing to full size over the highlight time; a running
// tap bump shrinks it by up to a tenth.
float LootItemScale(float highlightSeconds, float bumpSecondsLeft);
// The icon's growth while its open flash runs: 0 at its start and end, 1 halfway.
float LootIconGrowth(float secondsLeft, float length);

} // namespace vek
