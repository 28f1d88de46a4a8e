#pragma once

namespace vek {

class Actor;
class Simulator;
class World;

// The actors' aim previews and aim sequences. A stand-in until aiming exists: it shows no preview, plays no
// sequence and leaves the facing alone.
class AimSimulator
{
public:
    AimSimulator(Simulator&, World&) {}

    void RemoveAimPreview(Actor&) {}
    void UpdateSequences(float /*dt*/) {}
    void UpdateFacingFromAim(Actor&) {}
};

} // namespace vek
