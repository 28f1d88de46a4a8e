#pragma once

#include <cstdint>

namespace vek {

class Actor;
class Simulator;
class World;

// The actors' short spoken lines. A stand-in until barks exist: it says nothing.
class BarkSimulator
{
public:
    BarkSimulator(Simulator&, World&) {}

    void Update(float /*dt*/) {}
    // The bark of a hit about to be taken.
    void BarkDamaged(Actor&, int32_t /*damage*/) {}
};

} // namespace vek
