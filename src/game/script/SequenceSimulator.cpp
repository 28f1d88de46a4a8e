#include "game/script/SequenceSimulator.h"

#include "game/script/Sequence.h"
#include "game/world/World.h"

#include <memory>

namespace vek {

void SequenceSimulator::QueueNewGamePlus()
{
    m_world.Sequences.push_back(std::make_shared<Sequence>("newGamePlus"));
}

void SequenceSimulator::QueueEndGame()
{
    m_world.Sequences.push_back(std::make_shared<Sequence>("endGame"));
}

} // namespace vek
