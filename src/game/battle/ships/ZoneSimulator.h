#pragma once

#include "game/world/World.h"
#include "game/world/tilemap/TileMap.h"

#include <cstdint>

namespace vek {

class Simulator;
struct UpdateInfo;

// The zones the party must reach. A stand-in until zones exist: it announces and completes none.
class ZoneSimulator
{
public:
    ZoneSimulator(Simulator&, World& world) : m_world(world) {}

    void Update(const UpdateInfo&) {}
    // Whether some zone record of any ship has the entity as its zone object, active or not.
    bool IsInAnyZone(uint32_t entityId) const
    {
        bool found = false;
        m_world.Registry.TileMaps.ForEach([&found, entityId](const TileMap& map) {
            for (const TileMapZone& zone : map.zones)
                found = found || uint32_t(zone.entityId) == entityId;
        });
        return found;
    }

private:
    World& m_world;
};

} // namespace vek
