#pragma once

#include <cstdint>
#include <vector>

namespace vek {

class Actor;
class Simulator;
class World;
struct UserInput;

// What the enemies know of their targets, and their turns. A stand-in until the enemy's mind exists: it
// keeps the actors it was told the enemies now see, in order; its turn step only counts how often it ran,
// and it ends a turn at once.
class KnownTargetsSimulator
{
public:
    KnownTargetsSimulator(Simulator&, World&) {}

    void RevealToEnemies(uint32_t actorId) { revealedIds.push_back(actorId); }

    // One frame of the turn of an actor the player does not control.
    void UpdateAIActor(Actor&, float /*dt*/) { ++m_aiSteps; }
    int GetAIStepCount() const { return m_aiSteps; }
    void EndAITurn(Actor&) {}
    void HandleInput(UserInput&) {}
    void TurnTowardsNearestEnemy(Actor&) {}

    std::vector<uint32_t> revealedIds;

private:
    int m_aiSteps = 0;
};

} // namespace vek
