#pragma once

#include <cstdint>
#include <vector>

namespace vek {

class Actor;
class Simulator;
class World;
struct UserInput;

// What the enemies know of their targets, and their turns. A stand-in until the enemy's mind exists: it
// keeps the actors it was told the enemies now see, in order; an enemy's turn is its guard.
class KnownTargetsSimulator
{
public:
    KnownTargetsSimulator(Simulator& owner, World&) : m_owner(owner) {}

    void RevealToEnemies(uint32_t actorId) { revealedIds.push_back(actorId); }

    // One frame of the turn of an actor the player does not control: it selects and confirms "guard";
    // one that cannot guard ends its turn with nothing left.
    void UpdateAIActor(Actor& actor, float dt);
    int GetAIStepCount() const { return m_aiSteps; }
    void EndAITurn(Actor&) {}
    void HandleInput(UserInput&) {}
    void TurnTowardsNearestEnemy(Actor&) {}
    // A newcomer knows where every enemy is. A stand-in until known targets exist: it notes the actor.
    void RevealAllEnemiesTo(Actor& actor);

    std::vector<uint32_t> revealedIds;
    std::vector<uint32_t> informedIds;

private:
    Simulator& m_owner;
    int m_aiSteps = 0;
};

} // namespace vek
