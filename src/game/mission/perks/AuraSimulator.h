#pragma once

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// Auras around actors. A stand-in until auras exist.
class AuraSimulator
{
public:
    AuraSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
};

} // namespace vek
