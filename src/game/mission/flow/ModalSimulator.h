#pragma once

namespace vek {

class Simulator;
class World;

// Opens the encounter's modal dialogs. A stand-in until the mission flow exists.
class ModalSimulator
{
public:
    ModalSimulator(Simulator&, World&) {}
};

} // namespace vek
