#pragma once

#include <cstdint>

namespace vek {

class Actor;
class Simulator;
class World;
struct UpdateInfo;
struct UserInput;

// Turns, rounds and the encounter's alarm. A stand-in until the turn rules exist: it queues the turn
// requests, answers whether an actor is done and plays no turn.
class TurnSimulator
{
public:
    TurnSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world) {}

    void Update(const UpdateInfo&) {}
    // Takes no input.
    bool HandleInput(UserInput&) { return false; }
    // Gives the actor a fresh turn: its actions and movement of a turn.
    void ResetActorTurn(Actor&) {}

    // Queues the start of the battle's turns unless it is queued.
    void StartTurns();
    // Queues a step through the turn list (+1 or -1) unless an actor change is queued.
    void NextActor(int32_t step);
    // Queues the actor at that index of the turn list, unless an actor change is queued or there is none.
    void SelectActorAt(int32_t index);
    // Queues the actor as the next current one; false, queueing nothing, for one that may not be.
    bool SelectActor(const Actor& actor);
    // The actor at that index of the turn list has an action or movement left.
    bool HasMovesAt(int32_t index) const;
    // No action or movement left and no action under way.
    static bool IsActorDone(const Actor& actor);

private:
    // A "turn" sequence of that kind waits in the queue.
    bool IsTurnQueued(int32_t kind) const;

    Simulator& m_owner;
    World& m_world;
};

} // namespace vek
