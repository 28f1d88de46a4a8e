#pragma once

namespace vek {

class Actor;
class Simulator;
class World;
struct UserInput;

// What the enemies know of their targets, and their turns. A stand-in until the enemy's mind exists: its
// turn step only counts how often it ran, and it ends a turn at once.
class KnownTargetsSimulator
{
public:
    KnownTargetsSimulator(Simulator&, World&) {}

    // One frame of the turn of an actor the player does not control.
    void UpdateAIActor(Actor&, float /*dt*/) { ++m_aiSteps; }
    int GetAIStepCount() const { return m_aiSteps; }
    void EndAITurn(Actor&) {}
    void HandleInput(UserInput&) {}
    void TurnTowardsNearestEnemy(Actor&) {}

private:
    int m_aiSteps = 0;
};

} // namespace vek
