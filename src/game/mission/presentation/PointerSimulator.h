#pragma once

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// The pointers at the battle's goals. A stand-in until pointers exist: it shows none.
class PointerSimulator
{
public:
    PointerSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
};

} // namespace vek
