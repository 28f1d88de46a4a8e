#pragma once

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// Shows the tips of the message box. A stand-in until tips exist: it shows none.
class TipSimulator
{
public:
    TipSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
};

} // namespace vek
