#pragma once

#include "game/script/Sequence.h"

namespace vek {

class World;

// The banner the won mission shows, and the ids of its two lines.
inline constexpr const char* kVictoryBanner = "banner_victory";
inline constexpr const char* kVictoryBannerHeader = "banner_victory_header";
inline constexpr const char* kVictoryBannerText = "banner_victory_text";

// Queues the won mission's "victory" sequence and gives it back; the mission's end waits until it is done.
// Its fanfare, banner, music and end come after the constants' "VictoryFanfareTime", "VictoryBannerTime",
// "VictoryMusicTime" and "VictoryCompleteTime"; it starts with a camera shake and the music at full level.
SequencePtr QueueVictory(World& world);

} // namespace vek
