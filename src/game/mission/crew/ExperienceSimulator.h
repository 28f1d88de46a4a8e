#pragma once

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// The crew's experience. A stand-in until experience is handed out.
class ExperienceSimulator
{
public:
    ExperienceSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
};

} // namespace vek
