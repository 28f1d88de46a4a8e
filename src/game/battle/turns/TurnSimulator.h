#pragma once

namespace vek {

class Actor;
class Simulator;
class World;
struct UpdateInfo;
struct UserInput;

// Turns, rounds and the encounter's alarm. A stand-in until the turn rules exist: it runs no turns.
class TurnSimulator
{
public:
    TurnSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
    // Takes no input.
    bool HandleInput(UserInput&) { return false; }
    // Gives the actor a fresh turn: its actions and movement of a turn.
    void ResetActorTurn(Actor&) {}
};

} // namespace vek
