#pragma once

#include "engine/foundation/math/iVector2.h"
#include "game/definitions/encounters/RoomTemplate.h"
#include "game/world/tilemap/RoomType.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace vek {

// One room laid out on the compartment grid: which template, where, joined to what, and through which of
// its portals. The level generator gives each one a patch.
struct GeneratedRoom
{
    static constexpr int32_t kPlayerShipIndex = 0x7FFFFFFF;

    // A portal counts as used when it shares any slot with a connected one.
    bool IsUsed(uint64_t portalId) const { return (usedPortalBits & portalId) != 0; }
    void MarkUsed(uint64_t portalId)
    {
        usedPortalIds.insert(portalId);
        usedPortalBits |= portalId;
    }

    int32_t index = 0;   // place in the room list; kPlayerShipIndex for the player ship
    int32_t parent = -1; // the room it was attached to
    int32_t depth = 0;   // parent's depth + 1
    std::shared_ptr<const RoomTemplate> roomTemplate;
    RoomType type = RoomType::MainRoute;
    std::vector<const RoomTemplate::Portal*> portals; // into roomTemplate, in the order they are tried
    std::unordered_set<uint64_t> usedPortalIds;
    uint64_t usedPortalBits = 0;
    iVector2 position; // grid cell of the template's cell (0, 0)
};

} // namespace vek
