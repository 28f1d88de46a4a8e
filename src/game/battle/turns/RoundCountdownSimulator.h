#pragma once

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// Fires the traps every few rounds. A stand-in until the trap rules exist: it fires none.
class RoundCountdownSimulator
{
public:
    RoundCountdownSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
};

} // namespace vek
