#pragma once

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// The perks of the actors in battle. A stand-in until the perk rules exist.
class PerkSimulator
{
public:
    PerkSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
};

} // namespace vek
