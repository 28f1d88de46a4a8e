#pragma once

#include "engine/foundation/math/iVector2.h"
#include "game/world/tilemap/TileMapZone.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

class Entity;
class Simulator;
class TileMap;
class World;
struct UpdateInfo;

// The zones the party must reach: the floor tiles around a zone object or an evacuation point, kept as
// records of their tile maps. Announces the party's entry into an objective zone and, after the player's
// turn, completes the objectives of the zones the whole party stands in.
class ZoneSimulator
{
public:
    ZoneSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world) {}

    void Update(const UpdateInfo& frame);

    // The entity a tile map's name index holds under that name, in the first map that holds it; null when
    // none does or the entity is gone.
    Entity* FindZone(const std::string& name) const;
    // Appends an active record to the object's tile map and builds its tiles; nothing without the map.
    void ActivateZone(const Entity& zoneObject, ZoneType kind, const std::string& name);
    // Removes the first record of the object's tile map built around it.
    void DeactivateZone(const Entity& zoneObject);
    // The zone object of the first record of that kind, switched off or not, whose tiles hold the tile; 0
    // for none.
    int32_t IsInZone(iVector2 tile, ZoneType kind) const;
    bool IsTileInZone(iVector2 tile, ZoneType kind) const { return IsInZone(tile, kind) != 0; }
    // Whether some record of any kind, switched off or not, was built around the entity.
    bool IsInAnyZone(uint32_t entityId) const;
    // Every party member standing on the walk graph stands still on a tile of the zone; an empty party
    // always passes.
    bool IsPartyInZone(const TileMapZone& zone) const;

private:
    // In id order, so that announcements and completions follow one order.
    std::vector<TileMap*> TileMapsInOrder() const;
    // Whether the tiles hold as many tiles without cover as the encounter takes characters.
    bool HasRoomForParty(const std::vector<iVector2>& tiles) const;
    void AnnounceEntries();
    void CompleteZones();

    Simulator& m_owner;
    World& m_world;
};

} // namespace vek
