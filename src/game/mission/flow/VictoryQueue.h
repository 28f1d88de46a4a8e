#pragma once

#include "game/script/Sequence.h"

namespace vek {

class World;

// Queues the won mission's "victory" sequence and gives it back; the mission's end waits until it is done.
// Its fanfare, banner, music and end come after the constants' "VictoryFanfareTime", "VictoryBannerTime",
// "VictoryMusicTime" and "VictoryCompleteTime"; it starts with a camera shake and the music at full level.
SequencePtr QueueVictory(World& world);

} // namespace vek
