#pragma once

namespace vek {

class Simulator;
class World;

// Wakes the enemies the crew can see. A stand-in until alerts exist: it wakes none.
class AlertSimulator
{
public:
    AlertSimulator(Simulator&, World&) {}

    void AlertActors() {}
};

} // namespace vek
