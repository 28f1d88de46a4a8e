#pragma once

namespace vek {

class Simulator;
class World;
struct UserInput;

// Wakes the enemies the crew can see. A stand-in until alerts exist: it wakes none.
class AlertSimulator
{
public:
    AlertSimulator(Simulator&, World&) {}

    void AlertActors() {}
    void Update() {}
    // Never consumes.
    void HandleInput(UserInput&) {}
    void SkipEnemyIntro() {}
};

} // namespace vek
