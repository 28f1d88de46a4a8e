#pragma once

#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <string>
#include <unordered_set>

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// The battle's pointers, kept in the world's pointer map by (name, target entity; 0 for a plain
// position). A requester asks again every frame it wants its pointer; one not asked for since the last
// update goes at the next.
class PointerSimulator
{
public:
    PointerSimulator(Simulator&, World& world) : m_world(world) {}

    // Makes the pointer, or refreshes its target. A pointer of another definition under the key gives way
    // only to a higher "Priority". Announced, a pointer made here plays its "Sound" at the target and zooms
    // in; otherwise it starts at full size. An unknown definition is logged once and shows nothing.
    void ShowPointer(const std::string& name, uint32_t targetId, const std::string& definition,
                     fpVector2 target, bool announce);
    // The pointer of that definition at the entity.
    void ShowEntityPointer(uint32_t entityId, fpVector2 position, const std::string& definition,
                           bool announce)
    {
        ShowPointer(definition, entityId, definition, position, announce);
    }

    // Hands every pointer the camera, advances it and drops the ones nobody asked for.
    void Update(const UpdateInfo& frame);

private:
    World& m_world;
    std::unordered_set<std::string> m_unknownDefinitions;
};

} // namespace vek
