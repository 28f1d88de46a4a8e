#pragma once

namespace vek {

class Simulator;
class World;
struct UpdateInfo;
struct UserInput;

// Completes a won mission: its summary, experience and reputation. A stand-in until the mission flow exists.
class MissionCompleteSimulator
{
public:
    MissionCompleteSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
    bool HandleInput(UserInput&) { return false; }
};

} // namespace vek
