#pragma once

namespace vek {

class World;

// Runs the world's sequence queue. Until the sequence kinds exist it only queues the campaign's ending
// steps.
class SequenceSimulator
{
public:
    explicit SequenceSimulator(World& world) : m_world(world) {}
    SequenceSimulator(const SequenceSimulator&) = delete;
    SequenceSimulator& operator=(const SequenceSimulator&) = delete;

    // An empty "newGamePlus" sequence at the end of the queue.
    void QueueNewGamePlus();
    // An empty "endGame" sequence at the end of the queue.
    void QueueEndGame();

private:
    World& m_world;
};

} // namespace vek
