#pragma once

#include <cstdint>
#include <string_view>

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// The zones the party must reach. A stand-in until zones exist: it announces and completes none.
class ZoneSimulator
{
public:
    ZoneSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
    enum ZoneKind : int32_t
    {
        kZoneEvacuation = 0,
        kZoneObjective = 1,
    };
    // Marks the named zone or object as one the party must reach; nothing until zones exist.
    void ActivateZone(std::string_view, int32_t) {}
};

} // namespace vek
