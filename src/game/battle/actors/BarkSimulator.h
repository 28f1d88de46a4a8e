#pragma once

namespace vek {

class Simulator;
class World;

// The actors' short spoken lines. A stand-in until barks exist: it says nothing.
class BarkSimulator
{
public:
    BarkSimulator(Simulator&, World&) {}

    void Update(float /*dt*/) {}
};

} // namespace vek
