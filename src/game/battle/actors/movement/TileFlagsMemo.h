#pragma once

#include "engine/foundation/math/iVector2.h"
#include "game/battle/actors/movement/TileBox.h"

#include <cstdint>

namespace vek {

class World;

// The world's tile flags over a box of tiles, each looked up once when first asked: a walk preview asks
// about most tiles of its area several times. Outside the box every question goes to the world. The ships
// must not change in between. Main thread only.
class TileFlagsMemo
{
public:
    // Forgets what was looked up and covers the tiles from `low` to `high`, both included.
    void Reset(const World& world, iVector2 low, iVector2 high);
    // As World::GetTileFlagsAt with a fallback of 0.
    uint32_t FlagsAt(iVector2 tile)
    {
        Known* known = m_flags.At(tile);
        if (!known || !known->looked)
            return LookUp(tile, known);
        return known->flags;
    }

private:
    struct Known
    {
        uint32_t flags = 0;
        bool looked = false;
    };
    uint32_t LookUp(iVector2 tile, Known* known);

    const World* m_world = nullptr;
    TileBox<Known> m_flags;
};

} // namespace vek
