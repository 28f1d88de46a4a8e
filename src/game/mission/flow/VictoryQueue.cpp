#include "game/mission/flow/VictoryQueue.h"

#include "game/script/sequences/SequenceVictory.h"
#include "game/world/World.h"

namespace vek {

SequencePtr QueueVictory(World& world)
{
    auto victory = std::make_shared<SequenceVictory>();
    victory->Label = "mission won";
    victory->Done = true;
    world.Sequences.push_back(victory);
    return victory;
}

} // namespace vek
