#pragma once

namespace vek {

class GameObject;
class Simulator;
class World;
struct UpdateInfo;

// Fires the traps every few rounds. The counters live in the traps and a pending firing in the world's
// "triggerTrap" sequence, so that the camera can show a trap a crew member is near before it fires; the
// simulator keeps nothing of its own.
class RoundCountdownSimulator
{
public:
    RoundCountdownSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world) {}

    // A new round: every trap of every ship that is out of the fog counts it.
    void OnRound();
    // Plays the head "triggerTrap" sequence.
    void Update(const UpdateInfo& frame);

    // Whether a crew member's box centre lies within the trap's "FocusRange" of the trap's (the range
    // itself counts); never for a range of 0 or less.
    bool IsPlayerNear(const GameObject& trap) const;
    // Its projectile, straight down from the trap.
    void FireTrap(const GameObject& trap);

private:
    void CountTrapRound(GameObject& trap);

    Simulator& m_owner;
    World& m_world;
};

} // namespace vek
