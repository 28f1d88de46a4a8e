#pragma once

#include "game/script/Sequence.h"

namespace vek {

class World;

// Queues the won mission's "victory" sequence and gives it back; the mission's end waits until it is done.
// Until the game objects play its banner, fanfare and music out, it is queued done.
SequencePtr QueueVictory(World& world);

} // namespace vek
